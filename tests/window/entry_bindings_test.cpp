// What an entry bound to a record field takes through its picture: a number picture
// without a sign takes no minus, a number too large for its field is refused, and a text
// entry stops at its picture's width or its field's size, whichever is less, so that
// nothing typed is cut unseen when it is stored.
#include <gtest/gtest.h>

#include <string>

#include "runtime/value/layout.h"
#include "runtime/value/picture.h"
#include "runtime/value/record.h"
#include "runtime/window/window.h"

namespace {

using namespace rt;

constexpr Field kCode = decimalField("TST:CODE", 0, 3, 0);       // an area code
constexpr Field kPrice = decimalField("TST:PRICE", 2, 7, 2);     // 99,999.99 at most
constexpr Field kQuantity = byteField("TST:QUANTITY", 6);         // 0 to 255
constexpr Field kName = stringField("TST:NAME", 7, 15);           // narrower than "@s30"
constexpr Field kNote = stringField("TST:NOTE", 22, 300);         // wider than any entry reads
constexpr const Field* kFields[] = {&kCode, &kPrice, &kQuantity, &kName, &kNote};
const Layout kLayout{"TST", "TST", 322, kFields, {}, {}, {}};

struct EntryCase {
  const char* picture;
  const Field* field;
  const char* typed;
  bool taken;
  const char* stored;  // the field's text after the entry; unchanged ("") when refused
  size_t limit;        // the most characters the entry takes; 0 none
};

class EntryBindings : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryBindings, TakeWhatThePictureAndTheFieldHold) {
  const EntryCase& c = GetParam();
  Record record(kLayout);
  Binding b = bindField(record, *c.field, c.picture);
  EXPECT_EQ(b.maxLength, c.limit);
  EXPECT_EQ(b.update(c.typed), c.taken);
  EXPECT_EQ(record.getText(*c.field), c.taken ? c.stored : (c.field->type == FieldType::String ? "" : "0"));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, EntryBindings,
    testing::Values(
        // Signs: only a picture with "-" takes a negative number, in any of its forms.
        EntryCase{"@n3", &kCode, "-45", false, "", 0},
        EntryCase{"@n3", &kCode, "45-", false, "", 0},
        EntryCase{"@n3", &kCode, "(45)", false, "", 0},
        EntryCase{"@n3", &kCode, "45", true, "45", 0},
        EntryCase{"@n3", &kCode, "-0", true, "0", 0},
        EntryCase{"@n-3", &kCode, "-45", true, "-45", 0},
        EntryCase{"@n$10.2", &kPrice, "-$1.50", false, "", 0},
        EntryCase{"@n-10.2", &kPrice, "-1.50", true, "-1.5", 0},
        EntryCase{"@n$-10.2", &kPrice, "($1.50)", true, "-1.5", 0},
        // Sizes: a number the field cannot hold is refused, never stored cut.
        EntryCase{"@n3", &kQuantity, "256", false, "", 0},
        EntryCase{"@n3", &kQuantity, "255", true, "255", 0},
        EntryCase{"@n-10.2", &kPrice, "100000", false, "", 0},
        EntryCase{"@n-10.2", &kPrice, "99999.994", true, "99999.99", 0},
        // Text entries stop at the picture's width, or at the field's size when that is less,
        // or at the most an entry reads.
        EntryCase{"@s10", &kName, "Anderson", true, "Anderson", 10},
        EntryCase{"@s30", &kName, "Smith", true, "Smith", 15},
        EntryCase{"", &kName, "Smith", true, "Smith", 15},
        EntryCase{"@s300", &kNote, "Note", true, "Note", kMaxDeformatLength},
        // Dates and patterns take the forms they know, whatever their display width.
        EntryCase{"@P###-###-####P", &kNote, "518-555-0101", true, "5185550101", 0}));

}  // namespace
