/*
 * Runs filter expressions such as "(Che:Done <> 'Y')" against records built in memory and checks
 * the answers. The larger tests are tables: a row gives the text, a layout, the fields to set and
 * the expected result, and a loop parses the text, builds the record and calls test(). Smaller
 * tests cover memos, names supplied by a resolver, one expression used on several layouts, values
 * from evaluate(), and texts that must be refused. The clock is pinned for each test, so Today()
 * has a known value.
 */
#include "runtime/file/expression.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/value/date.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"
#include "shell/records/orders.h"
#include "shell/records/web.h"

namespace {

using rt::Expression;

// The date rows sit right around this value: 79999 is before today, 80000 is not, and 80001 is
// after.
constexpr rt::DayNumber kToday = 80000;

// Replaces the clock before each test and passes nullptr afterwards, so the fixed day does not
// outlive the test that needed it.
class ExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setClockForTesting([] { return kToday; });
  }
  void TearDown() override { rt::setClockForTesting(nullptr); }
};

using Values = std::vector<std::pair<const rt::Field*, std::string>>;

// Builds the record for one table row. Fields not named in the row stay as clear() leaves them,
// which is how the rows with {} test blank texts and zero numbers. The function returns a value,
// so it can only use EXPECT: a text the field refuses marks the test as failed, with the field's
// label, but the row still runs.
rt::Record makeRecord(const rt::Layout& layout, const Values& values) {
  rt::Record r(layout);
  r.clear();
  for (const auto& [field, text] : values) EXPECT_TRUE(r.setText(*field, text)) << field->label;
  return r;
}

// One table row. The expression is only a view, which is enough here because the rows are string
// literals; texts put together at run time need the Owned struct further down.
struct Case {
  std::string_view expression;
  const rt::Layout& layout;
  Values values;
  bool expected;
};

TEST_F(ExpressionTest, FiltersOfTheProgram) {
  using namespace rec;
  // Several filters appear more than once with values on both sides of their limit. For
  // "Mai:ContDay < Today()", 79999 < 80000 holds, 80000 < 80000 does not, and an unset day counts
  // as 0 and so passes.
  const Case cases[] = {
      // Dates are numbers.
      {"(Mai:ContDay > 0)", MAIL, {{&MAI_CONTDAY, "79000"}}, true},
      {"(Mai:ContDay > 0)", MAIL, {}, false},
      {"Mai:ContDay < Today()", MAIL, {{&MAI_CONTDAY, "79999"}}, true},
      {"Mai:ContDay < Today()", MAIL, {{&MAI_CONTDAY, "80000"}}, false},
      {"Mai:ContDay < Today()", MAIL, {}, true},
      // A number against a text compares as numbers; blank is 0.
      {"Mai:ContDay > ' '", MAIL, {{&MAI_CONTDAY, "5"}}, true},
      {"Mai:ContDay > ' '", MAIL, {}, false},
      // A text field that holds a day number.
      {"(Mai:AppointmentDate > 0)", MAIL, {}, false},
      {"(Mai:AppointmentDate > 0)", MAIL, {{&MAI_APPOINTMENTDATE, "0"}}, false},
      {"(Mai:AppointmentDate > 0)", MAIL, {{&MAI_APPOINTMENTDATE, "79000"}}, true},
      {"MAI:AppointmentDate < Today()", MAIL, {{&MAI_APPOINTMENTDATE, "79999"}}, true},
      {"MAI:AppointmentDate < Today()", MAIL, {{&MAI_APPOINTMENTDATE, "80001"}}, false},
      {"MAI:AppointmentDate < Today()", MAIL, {}, true},
      // Two texts compare as exact bytes without trailing blanks.
      {"(Mai:FromWhat = 'X')", MAIL, {{&MAI_FROMWHAT, "X"}}, true},
      {"(Mai:FromWhat = 'X')", MAIL, {{&MAI_FROMWHAT, "x"}}, false},
      {"(Mai:FromWhat = 'X')", MAIL, {}, false},
      {"(Mai:FromWhat = 'X   ')", MAIL, {{&MAI_FROMWHAT, "X"}}, true},
      {"(Mai:FromWhat = 'X')", MAIL, {{&MAI_FROMWHAT, " X"}}, false},
      {"(MAI:Level <> ' ')", MAIL, {}, false},
      {"(MAI:Level <> ' ')", MAIL, {{&MAI_LEVEL, "2"}}, true},
      {"(Mai:DraftDay > 0)", MAIL, {{&MAI_DRAFTDAY, "15"}}, true},
      {"(Che:Done <> 'Y')", CHECKS, {}, true},
      {"(Che:Done <> 'Y')", CHECKS, {{&CHE_DONE, "Y"}}, false},
      {"(che:Done = 'Y')", CHECKS, {{&CHE_DONE, "Y"}}, true},
      {"Che:Done <> 'Y'", CHECKS, {{&CHE_DONE, "N"}}, true},
      // Drafts left: a text read as a number.
      {"Che:x2 <> 0", CHECKS, {{&CHE_X2, "999"}}, true},
      {"Che:x2 <> 0", CHECKS, {{&CHE_X2, "0"}}, false},
      {"Che:x2 <> 0", CHECKS, {}, false},
      {"(Che:x2 > 0)", CHECKS, {{&CHE_X2, "1"}}, true},
      {"(Che:x2 > 0)", CHECKS, {{&CHE_X2, "-1"}}, false},
      {"(Che:x2 > 0)", CHECKS, {{&CHE_X2, " 12 left"}}, true},
      {"(Ord:Printed = ' ')", ORDERS, {}, true},
      {"Ord:Printed = ' '", ORDERS, {{&ORD_PRINTED, "Y"}}, false},
      {"(Ord:Balance > 0)", ORDERS, {}, false},
      {"(Ord:Balance > 0)", ORDERS, {{&ORD_BALANCE, "12.50"}}, true},
      {"(Ord:Balance > 0)", ORDERS, {{&ORD_BALANCE, "0.00"}}, false},
      {"(Ord:Balance > 0)", ORDERS, {{&ORD_BALANCE, "-3"}}, false},
      {"(Web:General = 'Games')", WEB, {{&WEB_GENERAL, "Games"}}, true},
      {"(Web:General = 'Games')", WEB, {{&WEB_GENERAL, "News"}}, false},
      {"(Web:General = 'Games')", WEB, {{&WEB_GENERAL, "games"}}, false},
  };
  for (const Case& c : cases) {
    // Adds the expression to any failure message, since all rows share the same assertion lines.
    SCOPED_TRACE(std::string(c.expression));
    std::string error;
    auto e = Expression::parse(c.expression, &error);
    // A refused text ends the whole test here, because the next line dereferences the result. A
    // wrong answer there only marks the row and the loop goes on.
    ASSERT_TRUE(e) << error;
    EXPECT_EQ(e->test(makeRecord(c.layout, c.values)), c.expected);
  }
}

TEST_F(ExpressionTest, OperatorsAndPrecedence) {
  using namespace rec;
  // The two rows with Done 'Y' and x2 20 differ only in parentheses. Without them the text reads
  // true OR (true AND false), which is true; with them it reads (true OR true) AND false, which is
  // false. NOT covers the whole comparison after it: "not Che:Done = 'Y'" on a record with 'Y'
  // negates a true comparison and gives false.
  const Case cases[] = {
      {"(Che:Done <> 'Y') AND (Che:x2 > 0)", CHECKS, {{&CHE_X2, "3"}}, true},
      {"(Che:Done <> 'Y') and (Che:x2 > 0)", CHECKS, {{&CHE_DONE, "Y"}, {&CHE_X2, "3"}}, false},
      {"Che:Done = 'Y' Or Che:x2 > 0", CHECKS, {{&CHE_X2, "3"}}, true},
      {"Che:Done = 'Y' OR Che:x2 > 0", CHECKS, {}, false},
      {"NOT (Che:Done = 'Y')", CHECKS, {}, true},
      {"not Che:Done = 'Y'", CHECKS, {{&CHE_DONE, "Y"}}, false},
      {"NOT NOT Che:Done = 'Y'", CHECKS, {{&CHE_DONE, "Y"}}, true},
      // AND binds tighter than OR: Y OR (x2 > 5 AND x2 < 10).
      {"Che:Done = 'Y' OR Che:x2 > 5 AND Che:x2 < 10",
       CHECKS,
       {{&CHE_DONE, "Y"}, {&CHE_X2, "20"}},
       true},
      {"(Che:Done = 'Y' OR Che:x2 > 5) AND Che:x2 < 10",
       CHECKS,
       {{&CHE_DONE, "Y"}, {&CHE_X2, "20"}},
       false},
      {"Che:x2 > 5 AND Che:x2 < 10 OR Che:Done = 'Y'", CHECKS, {{&CHE_X2, "7"}}, true},
      {"((Che:x2 >= 7) AND (Che:x2 <= 7))", CHECKS, {{&CHE_X2, "7"}}, true},
      {"Che:x2 >= 8", CHECKS, {{&CHE_X2, "7"}}, false},
      {"Che:x2 <= 6.99", CHECKS, {{&CHE_X2, "7"}}, false},
      {"Che:Amount = 12.5", CHECKS, {{&CHE_AMOUNT, "12.50"}}, true},
      {"Ord:Balance > -5", ORDERS, {{&ORD_BALANCE, "-3"}}, true},
      {"Ord:Balance < -(2)", ORDERS, {{&ORD_BALANCE, "-3"}}, true},
      {"Mai:Level = .0", MAIL, {}, true},
      // Text against text, with a quote inside a literal.
      {"'abc' < 'abd'", MAIL, {}, true},
      {"Che:LastName = 'O''Brien'", CHECKS, {{&CHE_LASTNAME, "O'Brien"}}, true},
      {"UPPER(Che:LastName) = 'SMITH'", CHECKS, {{&CHE_LASTNAME, "Smith"}}, true},
      {"Lower(Che:LastName) = 'smith'", CHECKS, {{&CHE_LASTNAME, "SMITH"}}, true},
      // A bare value is a condition: a non-zero number or a non-blank text.
      {"Che:Done", CHECKS, {{&CHE_DONE, "Y"}}, true},
      {"Che:Done", CHECKS, {}, false},
      {"Mai:Level", MAIL, {{&MAI_LEVEL, "1"}}, true},
      // A name the record does not have is a blank text.
      {"(Mai:Nothing = '')", MAIL, {}, true},
      {"(Mai:Nothing > 0)", MAIL, {}, false},
      {"(Che:Done <> 'Y')", MAIL, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression));
    std::string error;
    auto e = Expression::parse(c.expression, &error);
    ASSERT_TRUE(e) << error;
    EXPECT_EQ(e->test(makeRecord(c.layout, c.values)), c.expected);
  }
}

// An integer field against a constant is compared on the stored integer; the answers must
// be those of the comparison as numbers, whichever side the constant stands on and
// whatever form it takes (a fraction, a text, a number past 64 bits, a negative one).
TEST_F(ExpressionTest, IntegerFieldsAgainstConstants) {
  using namespace rec;
  // Like Case, but it owns its text. Some rows join strings with +, and a view of such a temporary
  // would dangle once the table is initialized.
  struct Owned {
    std::string expression;
    const rt::Layout& layout;
    Values values;
    bool expected;
  };
  // Thirty digits are beyond 64 bits but still accepted by the parser; the forty digits used in
  // the test of malformed texts are refused.
  const std::string huge = std::string(30, '9');
  // Rows with the constant on the left catch a swap of sides that forgets to turn the operator
  // round: "3 < Mai:Level" with 2 is false, while 2 < 3 would be true. Likewise "Mai:Level < 2.5"
  // with 2 is true, but cutting the constant to 2 would make it false.
  const Owned cases[] = {
      {"Mai:Level = 3", MAIL, {{&MAI_LEVEL, "3"}}, true},
      {"3 = Mai:Level", MAIL, {{&MAI_LEVEL, "3"}}, true},
      {"Mai:Level <> 3", MAIL, {{&MAI_LEVEL, "3"}}, false},
      {"Mai:Level < 3", MAIL, {{&MAI_LEVEL, "2"}}, true},
      {"3 < Mai:Level", MAIL, {{&MAI_LEVEL, "2"}}, false},
      {"3 > Mai:Level", MAIL, {{&MAI_LEVEL, "2"}}, true},
      {"Mai:Level <= 2", MAIL, {{&MAI_LEVEL, "2"}}, true},
      {"2 >= Mai:Level", MAIL, {{&MAI_LEVEL, "3"}}, false},
      {"Mai:Level >= 2", MAIL, {{&MAI_LEVEL, "-2"}}, false},
      {"Mai:Level > -3", MAIL, {{&MAI_LEVEL, "-2"}}, true},
      // Fractions compare as numbers, never cut to whole ones.
      {"Mai:Level > 2.5", MAIL, {{&MAI_LEVEL, "2"}}, false},
      {"Mai:Level < 2.5", MAIL, {{&MAI_LEVEL, "2"}}, true},
      {"2.5 < Mai:Level", MAIL, {{&MAI_LEVEL, "3"}}, true},
      {"Mai:Level = 2.0", MAIL, {{&MAI_LEVEL, "2"}}, true},
      // A text constant is read as a number: blank is 0, digits up to the first other.
      {"Mai:Level <> ' '", MAIL, {{&MAI_LEVEL, "-1"}}, true},
      {"' ' = Mai:Level", MAIL, {}, true},
      {"Mai:Level = '7 left'", MAIL, {{&MAI_LEVEL, "7"}}, true},
      {"Mai:Level < '2.5'", MAIL, {{&MAI_LEVEL, "2"}}, true},
      // Past any integer field and past 64 bits.
      {"Mai:ContDay < " + huge, MAIL, {{&MAI_CONTDAY, "2147483647"}}, true},
      {huge + " > Mai:ContDay", MAIL, {{&MAI_CONTDAY, "2147483647"}}, true},
      {"Mai:ContDay > -" + huge, MAIL, {{&MAI_CONTDAY, "-5"}}, true},
      {"Mai:ContDay > 9223372036854775807", MAIL, {{&MAI_CONTDAY, "2147483647"}}, false},
      // Inside conditions of conditions.
      {"NOT (Mai:Level = 0) AND (Mai:ContDay >= 5 OR 1 = Mai:Level)", MAIL, {{&MAI_LEVEL, "1"}}, true},
      {"NOT (Mai:Level = 0) AND (Mai:ContDay >= 5 OR 1 = Mai:Level)", MAIL, {{&MAI_LEVEL, "2"}}, false},
      // Two fields: compared as values.
      {"Mai:Level < Mai:ContDay", MAIL, {{&MAI_LEVEL, "2"}, {&MAI_CONTDAY, "3"}}, true},
  };
  for (const Owned& c : cases) {
    SCOPED_TRACE(c.expression);
    std::string error;
    auto e = Expression::parse(c.expression, &error);
    ASSERT_TRUE(e) << error;
    // Kept in a variable because test() and evaluate() must agree on the same record.
    const rt::Record r = makeRecord(c.layout, c.values);
    EXPECT_EQ(e->test(r), c.expected);
    // The value of the same comparison, as a caller that evaluates it reads it.
    EXPECT_EQ(e->evaluate(r).number, rt::Decimal(c.expected ? 1 : 0));
  }
}

// Memo names are found in either case, like field names, and a memo that was not set compares
// equal to an empty text.
TEST_F(ExpressionTest, MemosAreBoundByName) {
  rt::Record r(rec::MAIL);
  r.clear();
  r.setMemo(rec::MAI_NOTES3, "call after lunch");
  EXPECT_TRUE(Expression::parse("MAI:Notes3 = 'call after lunch'")->test(r));
  EXPECT_TRUE(Expression::parse("mai:notes3 <> ''")->test(r));
  EXPECT_FALSE(Expression::parse("MAI:ContactNotes <> ''")->test(r));
}

TEST_F(ExpressionTest, OutsideNamesComeFromTheResolver) {
  // The name with several colons has to be read as one name. CHECKS has no such field, so it goes
  // to the resolver, while Che:LastName and Che:Done come from the record.
  auto e = Expression::parse(
      "UPPER(CHE:LastName) = UPPER(Report:Save::CHE:LastName) AND (Che:Done <> 'Y')");
  ASSERT_TRUE(e);
  const rt::Record smith = makeRecord(rec::CHECKS, {{&rec::CHE_LASTNAME, "Smith"}});
  std::vector<std::string> asked;
  std::string saved = "smith";
  // Captures by reference, so changing saved between two calls changes the answer. That shows the
  // expression does not hold on to a value from an earlier test: "smith" matches "Smith" through
  // UPPER, then "Jones" does not.
  const Expression::Resolver resolver = [&](std::string_view name) {
    asked.emplace_back(name);
    return std::optional(Expression::Value::ofText(saved));
  };
  EXPECT_TRUE(e->test(smith, resolver));
  saved = "Jones";
  EXPECT_FALSE(e->test(smith, resolver));
  // Only the name the record lacks is asked for, once per test, as written.
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Report:Save::CHE:LastName", "Report:Save::CHE:LastName"}));
  // Without a resolver the outside name is blank.
  EXPECT_FALSE(e->test(smith));

  auto count = Expression::parse("Glo:Count > 2");
  const Expression::Resolver three = [](std::string_view) {
    return std::optional(Expression::Value::ofNumber(3));
  };
  EXPECT_TRUE(count->test(smith, three));
  // A resolver may also decline a name by returning an empty optional. The name then counts as
  // blank, so the comparison becomes 0 > 2.
  const Expression::Resolver nobody = [](std::string_view) {
    return std::optional<Expression::Value>();
  };
  EXPECT_FALSE(count->test(smith, nobody));
}

// The same parsed expression must find Che:Done again for each layout. CHECKS has the field, while
// MAIL does not and so compares a blank with 'Y'.
TEST_F(ExpressionTest, OneExpressionServesSeveralLayouts) {
  auto e = Expression::parse("(Che:Done <> 'Y')");
  const rt::Record done = makeRecord(rec::CHECKS, {{&rec::CHE_DONE, "Y"}});
  const rt::Record blank1 = makeRecord(rec::BLANK, {});
  const rt::Record names = makeRecord(rec::MAIL, {});
  // Repeating the sequence makes every layout follow another one, so a field position wrongly kept
  // from the previous record would show up as a wrong answer.
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(e->test(done));
    EXPECT_TRUE(e->test(names));
    EXPECT_TRUE(e->test(blank1));
  }
}

TEST_F(ExpressionTest, Evaluate) {
  const rt::Record r = makeRecord(rec::MAIL, {{&rec::MAI_FIRSTNAME, "Ann"}});
  auto v = Expression::parse("Today()")->evaluate(r);
  EXPECT_TRUE(v.isNumber);
  EXPECT_EQ(v.number, rt::Decimal(kToday));
  v = Expression::parse("upper(Mai:FirstName)")->evaluate(r);
  EXPECT_FALSE(v.isNumber);
  // A text field evaluates to its full width, and upper() keeps the padding: 3 letters and 12
  // blanks make 15 characters.
  EXPECT_EQ(v.text, std::string("ANN") + std::string(12, ' '));
  // A comparison evaluates to the number 1 when true. The padding of the field does not matter
  // here, although the literal has none.
  v = Expression::parse("Mai:FirstName = 'Ann'")->evaluate(r);
  EXPECT_EQ(v.number, rt::Decimal(1));
}

// A blank text is not an error: parse returns an expression that accepts the record, unlike the
// malformed texts below, which give null.
TEST_F(ExpressionTest, BlankTextIsTheEmptyFilter) {
  const rt::Record r = makeRecord(rec::MAIL, {});
  for (std::string_view text : {"", "   "}) {
    auto e = Expression::parse(text);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->empty());
    EXPECT_TRUE(e->test(r));
  }
  EXPECT_FALSE(Expression::parse("Mai:Level = 0")->empty());
  EXPECT_EQ(Expression::parse("Mai:Level = 0")->text(), "Mai:Level = 0");
}

TEST_F(ExpressionTest, MalformedTextsAreRefusedWithAMessage) {
  // The deep texts must be refused before recursion can exhaust the stack. Apart from this one,
  // which is never closed, they are well formed, so only their depth can be the reason for
  // refusal.
  const std::string deepParens(100000, '(');
  std::string deepNots;
  for (int i = 0; i < 100000; ++i) deepNots += "NOT ";
  deepNots += "Mai:Level";
  const std::string deepMinus = std::string(100000, '-') + "1";
  const std::string deepCalls = [] {
    std::string s;
    for (int i = 0; i < 50000; ++i) s += "UPPER(";
    return s + "'a'" + std::string(50000, ')');
  }();
  const std::string tooLongNumber = "Mai:Level = " + std::string(40, '9');

  // Besides unfinished texts, the list fixes some limits of the grammar: comparisons do not chain,
  // literals take single quotes only, Upper takes exactly one argument, and an unknown function is
  // an error although an unknown name is not.
  const std::string bad[] = {
      "(",
      ")",
      "()",
      "(Che:Done <> 'Y'",
      "Che:Done <> 'Y')",
      "Che:Done <>",
      "Che:Done = 'Y",
      "Che:Done = = 'Y'",
      "Che:Done # 'Y'",
      "Che:Done = \"Y\"",
      "a = b = c",
      "AND",
      "Che:Done = 'Y' AND",
      "OR Che:Done = 'Y'",
      "NOT",
      "-",
      "1 2",
      "12abc",
      "Today(",
      "Today(1",
      "Upper()",
      "Upper('a', 'b')",
      "Foo(1)",
      ",",
      deepParens,
      deepNots,
      deepMinus,
      deepCalls,
      tooLongNumber,
  };
  for (const std::string& text : bad) {
    // Cut to 40 characters, as some of these texts are hundreds of thousands long.
    SCOPED_TRACE(text.substr(0, 40));
    std::string error;
    EXPECT_EQ(Expression::parse(text, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Expression::parse(text), nullptr);  // no error text wanted: still no crash
  }
  // A successful parse empties the string, so a caller can reuse one error variable without seeing
  // an old message.
  std::string error = "stale";
  EXPECT_TRUE(Expression::parse("Mai:Level = 0", &error));
  EXPECT_TRUE(error.empty());
}

// Nesting is limited, length is not: 100000 conditions joined by OR must parse and run without
// using stack for each one.
TEST_F(ExpressionTest, LongFlatChainsNeedNoDeepStack) {
  std::string text = "Che:x2 = 0";
  for (int i = 1; i < 100000; ++i) text += " OR Che:x2 = " + std::to_string(i);
  auto e = Expression::parse(text);
  ASSERT_TRUE(e);
  // Only the last condition, i = 99999, matches this record, so the whole chain has to be worked
  // through. The value 100000 matches none.
  EXPECT_TRUE(e->test(makeRecord(rec::CHECKS, {{&rec::CHE_X2, "99999"}})));
  EXPECT_FALSE(e->test(makeRecord(rec::CHECKS, {{&rec::CHE_X2, "100000"}})));

  std::string nested = "Mai:Level = 0";
  // Ninety levels of parentheses must still be accepted, which sets a lower bound for the depth
  // limit.
  for (int i = 0; i < 90; ++i) nested = "(" + nested + ")";
  EXPECT_TRUE(Expression::parse(nested)->test(makeRecord(rec::MAIL, {})));
}

}  // namespace
