// Match types, their marks and the kinds that offer them, the three evaluators, and the
// starting point each type gives a keyed scan.
#include <algorithm>
#include <array>
#include <limits>

#include "runtime/value/codepage.h"
#include "runtime/value/date.h"
#include "runtime/value/text.h"
#include "shell/qbe.h"

namespace shell {
namespace {

struct MatchType {
  std::string_view name;
  const char* mark;  // symbol code set
};

// clang-format off
constexpr std::array<MatchType, kMatchTypes> kTypes{{
    {"LOC:MATCHTYPE:IGNOREFIELD", ""},
    {"LOC:MATCHTYPE:EQUALS", "="},
    {"LOC:MATCHTYPE:NOTEQUALS", "\xB9"},      // not equal
    {"LOC:MATCHTYPE:MORETHAN", ">"},
    {"LOC:MATCHTYPE:LESSTHAN", "<"},
    {"LOC:MATCHTYPE:MOREOREQUAL", "\xB3"},    // greater or equal
    {"LOC:MATCHTYPE:LESSOREQUAL", "\xA3"},    // less or equal
    {"LOC:MATCHTYPE:INSIDERANGE", "\xAB"},    // double arrow
    {"LOC:MATCHTYPE:OUTSIDERANGE", "\xE0"},   // lozenge
    {"LOC:MATCHTYPE:BEGINSWITH", "\xAE"},     // right arrow
    {"LOC:MATCHTYPE:ENDSWITH", "\xAC"},       // left arrow
    {"LOC:MATCHTYPE:CONTAINS", "\xD9"},       // logical and
    {"LOC:MATCHTYPE:NOTCONTAINS", "\xDA"},    // logical or
    {"LOC:MATCHTYPE:EQMTH", "m"},
    {"LOC:MATCHTYPE:EQDAY", "d"},
    {"LOC:MATCHTYPE:EQYEAR", "y"},
    {"LOC:MATCHTYPE:EQMTHDAY", "M"},
    {"LOC:MATCHTYPE:EQYRMTH", "Y"},
}};
// clang-format on

constexpr uint32_t types(int first, int last) {
  uint32_t bits = 0;
  for (int t = first; t <= last; ++t) bits |= 1u << t;
  return bits;
}

// The types each kind offers, kinds 1 to 7.
constexpr std::array<uint32_t, 8> kOffered{
    types(0, kMatchTypes - 1),
    types(0, 12),                                   // string
    types(0, 8),                                    // number
    types(0, 10),                                   // picture
    types(0, 8) | types(13, 17),                    // date
    types(0, 2) | types(9, 12),                     // text
    types(0, 2),                                    // check
    types(0, 2),                                    // option
};

bool known(int type) { return type >= 0 && type < kMatchTypes; }

// ---- Texts ----

// F with its leading blanks removed, cut to the length of `limit` without trailing blanks.
std::string_view headOf(std::string_view field, std::string_view limit) {
  return rt::leftTrim(field).substr(0, rt::clip(limit).size());
}

bool same(std::string_view a, std::string_view b) { return rt::compareClipped(a, b) == 0; }

bool endsWith(std::string_view field, std::string_view criterion) {
  const std::string_view f = rt::clip(field);
  const size_t n = rt::clip(criterion).size();
  return same(f.substr(f.size() - std::min(n, f.size())), criterion);
}

bool occurs(std::string_view field, std::string_view criterion) {
  return field.find(rt::clip(criterion)) != std::string_view::npos;
}

// ---- Numbers ----

rt::Decimal absolute(const rt::Decimal& v) { return v.isNegative() ? -v : v; }

rt::DayNumber dayOf(const rt::Decimal& v) {
  const auto whole = v.truncated().toInt64();
  if (!whole || *whole <= 0 || *whole > std::numeric_limits<rt::DayNumber>::max()) return 0;
  return static_cast<rt::DayNumber>(*whole);
}

// The last k characters of F written as text, read as a number, against C, k being the
// length of C written as text.
bool endsWithNumber(const rt::Decimal& field, const rt::Decimal& criterion) {
  const std::string f = field.plain();
  const size_t k = criterion.plain().size();
  return rt::Decimal::read(std::string_view(f).substr(f.size() - std::min(k, f.size()))) == criterion;
}

bool sameDatePart(int type, const rt::Decimal& field, const rt::Decimal& criterion) {
  const rt::YearMonthDay f = rt::splitDate(dayOf(field)), c = rt::splitDate(dayOf(criterion));
  switch (type) {
    case LOC_MATCHTYPE_EQMTH: return f.month == c.month;
    case LOC_MATCHTYPE_EQDAY: return f.day == c.day;
    case LOC_MATCHTYPE_EQYEAR: return f.year == c.year;
    case LOC_MATCHTYPE_EQMTHDAY: return f.month == c.month && f.day == c.day;
    case LOC_MATCHTYPE_EQYRMTH: return f.year == c.year && f.month == c.month;
    default: return true;
  }
}

}  // namespace

std::string_view MatchTypeName(int type) { return known(type) ? kTypes[static_cast<size_t>(type)].name : ""; }

bool IsRangeType(int type) { return type == LOC_MATCHTYPE_INSIDERANGE || type == LOC_MATCHTYPE_OUTSIDERANGE; }

std::string MatchTypeCaption(int type) { return known(type) ? kTypes[static_cast<size_t>(type)].mark : ""; }

rt::FontDef MatchMarkFont(int type) {
  rt::FontDef f;
  f.name = type >= LOC_MATCHTYPE_EQMTH && type <= LOC_MATCHTYPE_EQYRMTH ? "System" : "Symbol";
  return f;
}

bool MatchTypeOffered(int kind, int type) {
  if (!known(type)) return false;
  const uint32_t offered = kind >= kKindString && kind <= kKindOption ? kOffered[static_cast<size_t>(kind)] : kOffered[0];
  return (offered >> type) & 1u;
}

bool MatchText(int type, std::string_view field, std::string_view criterion, std::string_view upper) {
  // Capitals on every side: the forms keep their criteria in capitals, but an upper
  // limit is typed into its own window as the user likes.
  const std::string f = rt::upper(field), c = rt::upper(criterion), u = rt::upper(upper);
  switch (type) {
    case LOC_MATCHTYPE_EQUALS: return same(rt::leftTrim(f), c);
    // The exact negation of equals, so that no field is both equal and unequal.
    case LOC_MATCHTYPE_NOTEQUALS: return !same(rt::leftTrim(f), c);
    case LOC_MATCHTYPE_MORETHAN: return rt::compareClipped(f, c) > 0;
    case LOC_MATCHTYPE_LESSTHAN: return rt::compareClipped(f, c) < 0;
    case LOC_MATCHTYPE_MOREOREQUAL: return rt::compareClipped(f, c) >= 0;
    case LOC_MATCHTYPE_LESSOREQUAL: return rt::compareClipped(f, c) <= 0;
    case LOC_MATCHTYPE_INSIDERANGE:
      return rt::compareClipped(headOf(f, c), c) >= 0 && rt::compareClipped(headOf(f, u), u) <= 0;
    case LOC_MATCHTYPE_OUTSIDERANGE:
      return rt::compareClipped(headOf(f, c), c) < 0 || rt::compareClipped(headOf(f, u), u) > 0;
    case LOC_MATCHTYPE_BEGINSWITH: return same(headOf(f, c), c);
    case LOC_MATCHTYPE_ENDSWITH: return endsWith(f, c);
    case LOC_MATCHTYPE_CONTAINS: return occurs(f, c);
    case LOC_MATCHTYPE_NOTCONTAINS: return !occurs(f, c);
    default: return true;
  }
}

bool NearlyEqual(const rt::Decimal& a, const rt::Decimal& b) {
  const rt::Decimal difference = absolute(a - b);
  if (difference.isZero()) return true;
  const rt::Decimal one(1);
  const rt::Decimal larger = std::max(a.isZero() ? one : absolute(a), b.isZero() ? one : absolute(b));
  return difference * rt::Decimal(int64_t{1} << 50) < larger;
}

bool MatchNumber(int type, const rt::Decimal& field, const rt::Decimal& criterion, const rt::Decimal& upper) {
  const rt::Decimal& f = field;
  const rt::Decimal& c = criterion;
  switch (type) {
    case LOC_MATCHTYPE_EQUALS: return NearlyEqual(f, c);
    case LOC_MATCHTYPE_NOTEQUALS: return !NearlyEqual(f, c);
    case LOC_MATCHTYPE_MORETHAN: return f > c;
    case LOC_MATCHTYPE_LESSTHAN: return f < c;
    case LOC_MATCHTYPE_MOREOREQUAL: return f >= c;
    case LOC_MATCHTYPE_LESSOREQUAL: return f <= c;
    case LOC_MATCHTYPE_INSIDERANGE: return c <= f && f <= upper;
    case LOC_MATCHTYPE_OUTSIDERANGE: return f < c || f > upper;
    // The upper limit is the scale of a leading part; without one (0) both sides divide
    // to 0, and every field matches.
    case LOC_MATCHTYPE_BEGINSWITH: return (f / upper).truncated() == (c / upper).truncated();
    case LOC_MATCHTYPE_ENDSWITH: return endsWithNumber(f, c);
    case LOC_MATCHTYPE_EQMTH:
    case LOC_MATCHTYPE_EQDAY:
    case LOC_MATCHTYPE_EQYEAR:
    case LOC_MATCHTYPE_EQMTHDAY:
    case LOC_MATCHTYPE_EQYRMTH:
      return sameDatePart(type, f, c);
    default: return true;
  }
}

bool MatchOther(int type, std::string_view field, std::string_view criterion) {
  const std::string f = rt::upper(field), c = rt::upper(criterion);
  switch (type) {
    case LOC_MATCHTYPE_EQUALS: return same(f, c);
    case LOC_MATCHTYPE_NOTEQUALS: return !same(f, c);
    case LOC_MATCHTYPE_BEGINSWITH: return same(std::string_view(f).substr(0, rt::clip(c).size()), c);
    case LOC_MATCHTYPE_ENDSWITH: return endsWith(f, c);
    case LOC_MATCHTYPE_CONTAINS: return occurs(f, c);
    case LOC_MATCHTYPE_NOTCONTAINS: return !occurs(f, c);
    default: return true;
  }
}

bool PositionSearchKey(rt::DataFile& file, const rt::Key& key, const rt::Field& field, int type, int control,
                       int& stop, bool keepCriterion) {
  switch (type) {
    case LOC_MATCHTYPE_EQUALS:
    case LOC_MATCHTYPE_INSIDERANGE:
    case LOC_MATCHTYPE_BEGINSWITH:
      file.setKeyValues(key);
      stop = control;
      return true;
    case LOC_MATCHTYPE_MORETHAN:
    case LOC_MATCHTYPE_MOREOREQUAL:
      file.setKeyValues(key);
      stop = 0;  // the matches run to the end of the key
      return true;
    case LOC_MATCHTYPE_LESSTHAN:
    case LOC_MATCHTYPE_LESSOREQUAL:
      file.setKey(key);
      stop = control;
      return true;
    case LOC_MATCHTYPE_EQYEAR:
    case LOC_MATCHTYPE_EQYRMTH: {
      // The scan starts at the first day of the year or month; unless the caller moves
      // the criterion there, the field keeps the one the form shows.
      rt::Record& r = file.rec;
      const rt::Decimal criterion = r.getNumber(field);
      const rt::YearMonthDay d = rt::splitDate(dayOf(criterion));
      r.setNumber(field, rt::makeDate(type == LOC_MATCHTYPE_EQYEAR ? 1 : d.month, 1, d.year));
      file.setKeyValues(key);
      if (keepCriterion) r.setNumber(field, criterion);
      stop = control;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace shell
