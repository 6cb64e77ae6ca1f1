// Query by example: what every search form shares. A search form shows the fields of a
// record; the user types a value into the fields of interest and picks, per field, how
// the field must compare with it (a match type). This module has the match types and
// their marks, the windows that pick a match type, ask for the upper limit of a range
// and ask what to do with the matches, the three evaluators that test a field against
// its criterion, and the positioning of a key for the scan. The walk that search forms
// run over these pieces is in shell/qbe_search.h.
//
// Nothing here keeps state between calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/file/data_file.h"
#include "runtime/value/decimal.h"
#include "runtime/window/definition.h"

namespace rt {
class Window;
}

namespace shell {

// ---- Match types ----
// The names are the radio equates of the match type window without their "?"; a name
// becomes an identifier by turning each ":" into "_".
constexpr int LOC_MATCHTYPE_IGNOREFIELD = 0;
constexpr int LOC_MATCHTYPE_EQUALS = 1;
constexpr int LOC_MATCHTYPE_NOTEQUALS = 2;
constexpr int LOC_MATCHTYPE_MORETHAN = 3;
constexpr int LOC_MATCHTYPE_LESSTHAN = 4;
constexpr int LOC_MATCHTYPE_MOREOREQUAL = 5;
constexpr int LOC_MATCHTYPE_LESSOREQUAL = 6;
constexpr int LOC_MATCHTYPE_INSIDERANGE = 7;
constexpr int LOC_MATCHTYPE_OUTSIDERANGE = 8;
constexpr int LOC_MATCHTYPE_BEGINSWITH = 9;
constexpr int LOC_MATCHTYPE_ENDSWITH = 10;
constexpr int LOC_MATCHTYPE_CONTAINS = 11;
constexpr int LOC_MATCHTYPE_NOTCONTAINS = 12;
constexpr int LOC_MATCHTYPE_EQMTH = 13;
constexpr int LOC_MATCHTYPE_EQDAY = 14;
constexpr int LOC_MATCHTYPE_EQYEAR = 15;
constexpr int LOC_MATCHTYPE_EQMTHDAY = 16;
constexpr int LOC_MATCHTYPE_EQYRMTH = 17;
constexpr int kMatchTypes = 18;

// "LOC:MATCHTYPE:EQUALS" for 1; empty outside 0..17.
std::string_view MatchTypeName(int type);
// True for the ranges (7, 8), whose criterion has an upper limit.
bool IsRangeType(int type);

// The mark shown beside a search field: one byte of the symbol code set ("=" for 1,
// 0xB9 the not-equal sign for 2, ..., "m" for 13), empty for 0 and for anything else.
std::string MatchTypeCaption(int type);
// The font a mark is drawn in: "Symbol" for the signs, "System" for the letters of the
// date parts (13 to 17), in which they read as letters.
rt::FontDef MatchMarkFont(int type);

// ---- Field kinds: what a search field holds, which decides the types offered ----
enum FieldKind : int {
  kKindString = 1,   // 0 to 12
  kKindNumber = 2,   // 0 to 8
  kKindPicture = 3,  // 0 to 10
  kKindDate = 4,     // 0 to 8, 13 to 17
  kKindText = 5,     // 0, 1, 2, 9 to 12 (memos)
  kKindCheck = 6,    // 0 to 2
  kKindOption = 7,   // 0 to 2
};
// A kind outside 1..7 is offered every type.
bool MatchTypeOffered(int kind, int type);

// ---- Windows ----
// The match type window for a field of `kind`, with `current` chosen. The type chosen,
// or -1 when the user cancels or closes the window.
int PickMatchType(int kind, int current);

// The "Enter Upper Limit" window: the lower limit is shown, the upper limit edited, both
// through the field's picture. Values are texts as the field stores them (numbers in
// plain form, dates as day numbers). They compare as numbers when both read as numbers
// on opening, otherwise as texts in capitals; an upper limit below the lower starts
// equal to it, and one typed not above it is refused with a beep. 1 after OK with
// `upper` written; 0 after Cancel or closing, `upper` untouched.
int EnterLimits(const std::string& lower, std::string& upper, const std::string& picture);

// What to do with the matches: the "Begin Search" window. 1 Edit, 2 Select, 3 Unselect,
// 0 Cancel (also when closed). Unselect is offered only when `firstTag` is not 0 (callers
// pass FirstTag of the table). Tag table 0 gives 1 at once, without a window. The two
// flags are not used; callers pass 0.
constexpr int kQbeCancel = 0, kQbeEdit = 1, kQbeSelect = 2, kQbeUnselect = 3;
int AskQbeAction(int16_t table, int32_t firstTag, int flag1, int flag2);

// ---- Evaluators ----
// None changes what it is given. Text in the stored code page.

// A text field: the field, the criterion and the upper limit are all taken in capitals,
// so the comparison ignores case. Trailing blanks never count.
bool MatchText(int type, std::string_view field, std::string_view criterion, std::string_view upper);
// A number or a date (as its day number). Exact decimals; division by zero gives 0.
bool MatchNumber(int type, const rt::Decimal& field, const rt::Decimal& criterion, const rt::Decimal& upper);
// A memo: equals, begins, ends, contains; both sides in capitals.
bool MatchOther(int type, std::string_view field, std::string_view criterion);

// The comparison of numbers that types 1 and 2 use: equal when the difference is 0 or
// more than 50 binary orders of magnitude below the larger of the two (0 counting as 1).
bool NearlyEqual(const rt::Decimal& a, const rt::Decimal& b);

// ---- Positioning ----
// Positions `file` on `key`, whose first component is `field`, for a scan from the
// criterion that stands in the record buffer's `field`, according to the match type:
//   1, 7, 9   from the criterion; the field is the stop field
//   3, 5      from the criterion; no stop field (0)
//   4, 6      from the start of the key; the field is the stop field
//   15, 17    from 1 January of the criterion's year / the 1st of its month; the field
//             is set to that date, and with `keepCriterion` takes back the criterion
//             the form shows after the positioning; the field is the stop field
// The stop field is recorded as `control`, the form's control that shows the field.
// Any other type: false, nothing positioned, `stop` unchanged.
bool PositionSearchKey(rt::DataFile& file, const rt::Key& key, const rt::Field& field, int type, int control,
                       int& stop, bool keepCriterion = true);

}  // namespace shell
