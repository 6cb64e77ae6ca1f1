// Filter expressions of views: "(Che:Done <> 'Y')", "Mai:ContDay < Today()".
//
// The language: bound names (a record's field labels and memo names, any case), '...'
// texts ('' inside stands for one quote), numbers, a unary minus, the comparisons = <> < >
// <= >=, AND, OR and NOT (any case), parentheses, and the functions Today(), Upper(x) and
// Lower(x). A comparison of a number with a text is made as numbers, the text read as a
// number (a blank text is 0); two texts compare byte for byte without trailing blanks.
// A comparison gives 1 or 0; a value stands for a condition when it is a non-zero number
// or a non-blank text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/decimal.h"
#include "runtime/value/record.h"

namespace rt {

class Expression {
 public:
  struct Value {
    bool isNumber = false;
    Decimal number;
    std::string text;

    static Value ofNumber(const Decimal& d) { return Value{true, d, {}}; }
    static Value ofText(std::string_view t) { return Value{false, Decimal(), std::string(t)}; }
  };

  // Supplies the names that are neither fields nor memos of the tested record (program
  // globals, saved copies of fields), matching them as it sees fit; nullopt when it does
  // not know the name. A name that nobody knows is a blank text.
  using Resolver = std::function<std::optional<Value>(std::string_view name)>;

  // nullptr, with a message in *error, when the text does not parse. A blank text is the
  // empty filter, which every record passes.
  static std::unique_ptr<Expression> parse(std::string_view text, std::string* error = nullptr);

  ~Expression();
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  // Names are bound to a layout's fields and memos once, on the first test of a record of
  // that layout; later tests only read the record.
  bool test(const Record& rec) const;
  bool test(const Record& rec, const Resolver& resolver) const;
  Value evaluate(const Record& rec, const Resolver* resolver = nullptr) const;

  const std::string& text() const;
  // The names the expression reads (fields, memos, globals), as written.
  const std::vector<std::string>& names() const;
  bool empty() const;

 private:
  struct Impl;
  explicit Expression(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
