/*
 * Compares the record layouts that rec::allLayouts() hands out with expected tables kept here, so
 * that a changed size, offset or key shows up as a failure. kShapes holds one row per file with
 * its counts, kSpots pins the place of chosen fields, and the key test spells out chosen keys
 * component by component. Two more tests walk the layouts themselves for general rules, such as
 * fields not overlapping and keys using fields of their own file. The tests share only constant
 * data, so their order does not matter, and SCOPED_TRACE adds the label at hand to a failure's
 * message.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/records/records.h"

namespace {

using rt::FieldType;

// Rows are filled in by position, so the members must stay in the order of the table's columns.
// Two counts swapped in a row would still compile.
struct FileShape {
  std::string_view label;
  uint16_t size;
  uint16_t declaredBytes;  // size less the reserved bytes
  // optionalKeys and uniqueKeys count within keys and may overlap: HELP has a single key that is
  // counted in all three, while MAIL has 19 keys of which 13 are optional.
  size_t fields, keys, optionalKeys, uniqueKeys, memos, blobs;
  bool reusesDeletedSpace;
};

// clang-format off
constexpr FileShape kShapes[] = {
    // label      size  decl  fld key opt uni memo blob reuse
    {"MAIL",      1412, 1400, 95, 19, 13, 0,  6,   1,   true},
    {"CHECKS",    760,  760,  39, 11, 7,  1,  0,   0,   true},
    {"BLANK",     720,  720,  39, 11, 7,  1,  0,   1,   true},
    {"PAYEE",     190,  190,  8,  1,  0,  0,  0,   0,   true},
    {"ORDERS",    762,  762,  77, 5,  2,  1,  1,   0,   true},
    {"COMPANY",   206,  206,  11, 1,  1,  0,  0,   0,   true},
    {"INVENTOR",  132,  132,  8,  2,  1,  1,  0,   0,   true},
    {"ZIP",       31,   31,   4,  4,  0,  0,  0,   0,   false},
    {"AREACODE",  44,   44,   4,  3,  0,  0,  0,   0,   false},
    {"WEB",       410,  410,  17, 1,  0,  0,  0,   0,   false},
    {"CARDS",     271,  271,  10, 2,  0,  0,  0,   1,   false},
    {"INFORMAT",  40,   40,   1,  1,  1,  1,  1,   0,   true},
    {"HELP",      40,   40,   1,  1,  1,  1,  1,   0,   true},
    {"DYNALBLS",  108,  108,  12, 2,  2,  0,  0,   0,   false},
    {"PLF",       704,  40,   1,  0,  0,  0,  1,   0,   false},
    {"CONFIG",    5,    5,    2,  0,  0,  0,  0,   0,   true},
    {"TagFile_",  20,   20,   4,  2,  2,  1,  0,   0,   true},
};
// clang-format on

TEST(Layouts, EveryFileHasItsShape) {
  // Ends the test on a mismatch, since the loop uses one index for both lists. Row i must describe
  // layout i, so a new file's row goes at the same position as in allLayouts().
  ASSERT_EQ(rec::allLayouts().size(), std::size(kShapes));
  for (size_t i = 0; i < std::size(kShapes); ++i) {
    const FileShape& want = kShapes[i];
    const rt::Layout& l = *rec::allLayouts()[i];
    SCOPED_TRACE(std::string(want.label));
    EXPECT_EQ(l.label, want.label);
    EXPECT_EQ(l.recordSize, want.size);
    EXPECT_EQ(l.fields.size(), want.fields);
    EXPECT_EQ(l.keys.size(), want.keys);
    EXPECT_EQ(l.memos.size(), want.memos);
    EXPECT_EQ(l.blobs.size(), want.blobs);
    EXPECT_EQ(l.reusesDeletedSpace, want.reusesDeletedSpace);
    size_t optional = 0, unique = 0;
    for (const rt::Key* k : l.keys) {
      // The flags are added as 0 or 1, which makes each sum a count of the keys that carry the
      // flag.
      optional += k->optional;
      unique += k->unique;
    }
    EXPECT_EQ(optional, want.optionalKeys);
    EXPECT_EQ(unique, want.uniqueKeys);
  }
}

TEST(Layouts, FieldsLieInRecordOrderWithoutOverlap) {
  for (const rt::Layout* l : rec::allLayouts()) {
    SCOPED_TRACE(std::string(l->label));
    const std::string prefix = std::string(l->prefix) + ":";
    std::set<std::string_view> labels;
    unsigned end = 0, declared = 0;
    for (const rt::Field* f : l->fields) {
      SCOPED_TRACE(std::string(f->label));
      // The end of one field is the lowest offset allowed for the next. In TagFile_, TBL at 4 with
      // 2 bytes gives 6, where PTR starts; its 4 bytes give 10, where VAL starts; its 10 bytes
      // give 20, the record size. A larger offset passes, as gaps are allowed.
      EXPECT_GE(f->offset, end) << "overlaps or is out of order";
      end = f->offset + f->size;
      // Because gaps pass the order check, the sizes are summed as well: MAIL's fields add up to
      // 1400 of its 1412 bytes, PLF's single field to 40 of 704.
      declared += f->size;
      EXPECT_LE(end, l->recordSize);
      EXPECT_TRUE(f->label.starts_with(prefix));
      EXPECT_TRUE(labels.insert(f->label).second) << "label declared twice";
      // Packed decimals put two digits in a byte and give one half byte to the sign, so n full
      // bytes hold 2n - 1 digits: 4 bytes hold 7.
      if (f->type == FieldType::Decimal) {
        EXPECT_EQ(f->digits % 2, 1) << "packed decimals have an odd digit count";
        EXPECT_LE(f->places, f->digits);
      }
      if (f->date) {
        EXPECT_EQ(f->type, FieldType::Long);
      }
    }
    // The row is looked up by label here, not by position. A layout without a row gets no sum
    // check in this loop; the label comparison in EveryFileHasItsShape is what reports it.
    for (const FileShape& s : kShapes) {
      if (s.label == l->label) {
        EXPECT_EQ(declared, s.declaredBytes);
      }
    }
  }
}

TEST(Layouts, KeysMemosAndBlobsBelongToTheirFile) {
  for (const rt::Layout* l : rec::allLayouts()) {
    SCOPED_TRACE(std::string(l->label));
    // Holds addresses, not labels, so a key built on another file's field fails even if that field
    // looks just the same.
    const std::set<const rt::Field*> own(l->fields.begin(), l->fields.end());
    const std::string prefix = std::string(l->prefix) + ":";
    for (const rt::Key* k : l->keys) {
      SCOPED_TRACE(std::string(k->label));
      EXPECT_TRUE(k->label.starts_with(prefix));
      // A key without components would pass the loop below unchecked, so the count is asserted
      // first.
      ASSERT_GT(k->count, 0);
      for (const rt::KeyComponent& c : k->parts()) EXPECT_TRUE(own.count(c.field));
    }
    // A memo's index must equal its position in the layout's own list, so adding or moving one
    // means renumbering those after it.
    for (size_t i = 0; i < l->memos.size(); ++i) {
      EXPECT_EQ(l->memos[i]->index, i);
      EXPECT_TRUE(l->memos[i]->label.starts_with(prefix));
      EXPECT_GT(l->memos[i]->maxLength, 0);
    }
    // Blobs are numbered apart from memos and start at 0 again: MAIL has memos 0 to 5 and a blob
    // 0.
    for (size_t i = 0; i < l->blobs.size(); ++i) EXPECT_EQ(l->blobs[i]->index, i);
  }
}

// The order check accepts a field that has slid into a gap; these fixed offsets do not. Some rows
// also pin the end of the record: MAI_L10 at 1409 with 3 bytes ends at 1412, MAIL's size.
struct Spot {
  const rt::Field& field;
  FieldType type;
  uint16_t offset, size;
  // Set by the field's declaration, not its name: MAI_CHECKDATE is a Short and MAI_APPOINTMENTDATE
  // a String, and neither is flagged.
  bool date;
};

// clang-format off
const Spot kSpots[] = {
    {rec::MAI_FIRSTNAME,        FieldType::String,  0,    15, false},
    {rec::MAI_AMOUNT,           FieldType::Decimal, 72,   4,  false},
    {rec::MAI_CHECKDATE,        FieldType::Short,   331,  2,  false},
    {rec::MAI_DATE,             FieldType::Long,    514,  4,  true},
    {rec::MAI_CONTDAY,          FieldType::Long,    875,  4,  true},
    {rec::MAI_APPOINTMENTDATE,  FieldType::String,  1029, 20, false},
    {rec::MAI_LEVEL,            FieldType::Short,   1126, 2,  false},
    {rec::MAI_DRAFTDAY,         FieldType::Decimal, 1128, 2,  false},
    {rec::MAI_X1,               FieldType::String,  1142, 20, false},
    {rec::MAI_L10,              FieldType::Decimal, 1409, 3,  false},
    {rec::CHE_CHECKID,          FieldType::Decimal, 15,   4,  false},
    {rec::CHE_CHECKNAME,        FieldType::String,  68,   31, false},
    {rec::CHE_CHECKDATE,        FieldType::Long,    342,  4,  true},
    {rec::CHE_DONE,             FieldType::String,  415,  1,  false},
    {rec::CHE_X2,               FieldType::String,  580,  20, false},
    {rec::CHE_X10,              FieldType::String,  740,  20, false},
    {rec::CHE1_BANKADDRESS,     FieldType::String,  188,  30, false},
    {rec::CHE1_CHECKDATE,       FieldType::Long,    312,  4,  true},
    {rec::CHE1_CKCITYSTATEADDRESS, FieldType::String, 460, 30, false},
    {rec::CHE1_X10,             FieldType::String,  700,  20, false},
    {rec::PAY_X5,               FieldType::String,  170,  20, false},
    {rec::ORD_ORDERDATE,        FieldType::Long,    112,  4,  true},
    {rec::ORD_DISC10,           FieldType::String,  376,  20, false},
    {rec::ORD_Q10,              FieldType::Byte,    405,  1,  false},
    {rec::ORD_T8,               FieldType::Decimal, 474,  4,  false},
    {rec::ORD_TAX,              FieldType::Decimal, 509,  3,  false},
    {rec::ORD_INVOICENUMBER,    FieldType::Long,    515,  4,  false},
    {rec::ORD_BALANCE,          FieldType::String,  582,  20, false},
    {rec::ORD_X3,               FieldType::String,  602,  20, false},
    {rec::COM_PHONE,            FieldType::Decimal, 90,   6,  false},
    {rec::COM_SALESTAX,         FieldType::Decimal, 102,  4,  false},
    {rec::INV_PRICE,            FieldType::Decimal, 28,   4,  false},
    {rec::ZIP_POPULATION,       FieldType::Decimal, 27,   4,  false},
    {rec::ARE_AREACODE,         FieldType::Decimal, 0,    2,  false},
    {rec::ARE_TIMEZONE,         FieldType::String,  34,   10, false},
    {rec::WEB_AUDIOVIDEO,       FieldType::String,  390,  20, false},
    {rec::CAR_WEBSITE,          FieldType::String,  241,  30, false},
    {rec::DYN_LABELTYPE,        FieldType::Byte,    33,   1,  false},
    {rec::DYN_YPRINTADJ,        FieldType::Decimal, 105,  3,  false},
    {rec::CON_DIALTIME,         FieldType::Byte,    4,    1,  false},
    {rec::TF__TBL,              FieldType::Short,   4,    2,  false},
    {rec::TF__PTR,              FieldType::Long,    6,    4,  false},
    {rec::TF__VAL,              FieldType::String,  10,   10, false},
};
// clang-format on

TEST(Layouts, SpotOffsetsAndTypes) {
  for (const Spot& s : kSpots) {
    SCOPED_TRACE(std::string(s.field.label));
    EXPECT_EQ(s.field.type, s.type);
    EXPECT_EQ(s.field.offset, s.offset);
    EXPECT_EQ(s.field.size, s.size);
    EXPECT_EQ(s.field.date, s.date);
  }
}

TEST(Layouts, KeyComponentsAndAttributes) {
  // fields and descending run in parallel, one entry per component in key order, so they must have
  // the same length.
  struct Case {
    const rt::Key& key;
    std::vector<const rt::Field*> fields;
    std::vector<bool> descending;
    bool unique, optional;
  };
  const Case cases[] = {
      {rec::MAI_KEYCONTACT,
       {&rec::MAI_CONTDATE, &rec::MAI_CONTDAY, &rec::MAI_FIRSTNAME, &rec::MAI_FOLLOWUP},
       {false, false, false, false},
       false,
       true},
      {rec::MAI_KEYLEVEL,
       {&rec::MAI_LEVEL, &rec::MAI_SPONSOR, &rec::MAI_DATE},
       {false, false, false},
       false,
       true},
      {rec::MAI_KEYFIRSTNAME, {&rec::MAI_FIRSTNAME}, {false}, false, false},
      {rec::CHE_KEYCHECKID, {&rec::CHE_CHECKID}, {false}, true, true},
      {rec::CHE_KEYCHECKNUMBER, {&rec::CHE_CHECKNUMBER}, {false}, false, true},
      {rec::CHE1_KEYCHECKNUMBER, {&rec::CHE1_CHECKNUMBER}, {true}, false, true},
      {rec::ORD_KEYINVOICENUMBER, {&rec::ORD_INVOICENUMBER}, {false}, true, true},
      {rec::INV_KEYITEM, {&rec::INV_ITEM}, {false}, true, true},
      {rec::DYN_LABELTYPENAMEKEY,
       {&rec::DYN_LABELTYPE, &rec::DYN_PAPERNAME},
       {false, false},
       false,
       true},
      {rec::TF__PTRKEY,
       {&rec::TF__USR, &rec::TF__TBL, &rec::TF__PTR},
       {false, false, false},
       true,
       true},
      {rec::TF__VALKEY,
       {&rec::TF__USR, &rec::TF__TBL, &rec::TF__VAL},
       {false, false, false},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.label));
    // Guards the indexing below, which reads as many components as the case lists.
    ASSERT_EQ(c.key.count, c.fields.size());
    for (size_t i = 0; i < c.fields.size(); ++i) {
      EXPECT_EQ(c.key.components[i].field, c.fields[i]);
      // CHE1_KEYCHECKNUMBER is the one case here that descends; its counterpart CHE_KEYCHECKNUMBER
      // ascends.
      EXPECT_EQ(c.key.components[i].descending, c.descending[i]);
    }
    EXPECT_EQ(c.key.unique, c.unique);
    EXPECT_EQ(c.key.optional, c.optional);
  }
}

TEST(Layouts, NamesForExpressionsAndDisk) {
  EXPECT_EQ(rec::MAI_NOTES3.boundAs, "MAI:Notes3");
  EXPECT_EQ(rec::MAI_APPOINTMENTNOTES.maxLength, 1000);
  EXPECT_EQ(rec::MAI_CONTACTLETTER.maxLength, 2000);
  EXPECT_EQ(rec::INF_INFO.maxLength, 6000);
  EXPECT_EQ(rec::HEL_HELPINFO.boundAs, "HEL:HelpInfo");
  EXPECT_EQ(rec::PLF_NEED.boundAs, "PLF:Need");
  EXPECT_EQ(rec::TagFile_.diskName, rec::TagFileName);
  EXPECT_EQ(rec::TagFileName, "TagFile_.KVD");
  EXPECT_EQ(rec::TagFileAccessMode, 0x42);
  EXPECT_TRUE(rec::MAIL.diskName.empty());

  // The lookup ignores case in both directions: lower case finds MAIL, and upper case finds the
  // mixed-case TagFile_.
  EXPECT_EQ(rec::findLayout("mail"), &rec::MAIL);
  EXPECT_EQ(rec::findLayout("TAGFILE_"), &rec::TagFile_);
  // The whole label has to match. "MAI" begins "MAIL" and is the prefix of its fields, yet finds
  // nothing.
  EXPECT_EQ(rec::findLayout("MAI"), nullptr);
  EXPECT_EQ(rec::findLayout(""), nullptr);
}

}  // namespace
