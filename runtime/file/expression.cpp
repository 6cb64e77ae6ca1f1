/*
 * Turns the text of a filter into a tree of nodes and tests records against it. Text becomes
 * tokens, then nodes; trouble in either pass is thrown as ParseError, which parse turns into a
 * null result and a message. Nodes lie in one vector, refer to each other by index and are only
 * read after parsing. The first record of a layout has the names looked up in that layout, and the
 * result is kept for later records. Evaluation walks down from the root, with holdsAt for
 * conditions and eval for values, each calling the other.
 */
#include "runtime/file/expression.h"

#include <atomic>
#include <cctype>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/value/codepage.h"
#include "runtime/value/date.h"
#include "runtime/value/text.h"
#include "runtime/value/gcc_restrict.h"

namespace rt {

namespace {

// Deep enough for any filter a person writes, shallow enough that parsing and evaluating
// never come near the end of the stack.
constexpr int kMaxDepth = 100;

enum class Op : uint8_t { Number, Text, Name, Today, Upper, Lower, Negate, Not, And, Or, Compare };
enum class Cmp : uint8_t { Eq, Ne, Lt, Gt, Le, Ge };

struct Function {
  std::string_view name;  // upper case
  int arity;
  Op op;
};
constexpr Function kFunctions[] = {
    {"TODAY", 0, Op::Today},
    {"UPPER", 1, Op::Upper},
    {"LOWER", 1, Op::Lower},
};

// Operands are indexes into the node vector, not pointers, because the vector moves its elements
// as it grows during parsing. Which members count depends on op; -1 means no operand.
struct Node {
  Op op = Op::Number;
  Cmp cmp = Cmp::Eq;
  int a = -1, b = -1;     // operands of Compare, operand of Not, Negate, Upper, Lower
  std::vector<int> list;  // operands of And, Or
  int name = -1;          // index into the names
  Decimal number;
  std::string text;
};

// ---- Tokens

enum class Tok : uint8_t {
  Number,
  Text,
  Name,
  LParen,
  RParen,
  Comma,
  Compare,
  And,
  Or,
  Not,
  Minus,
  End
};

// For a Text token, text holds the contents without the outer quotes and with doubled quotes
// already reduced to one.
struct Token {
  Tok kind = Tok::End;
  size_t pos = 0;  // 1-based, for messages
  std::string text;
  Cmp cmp = Cmp::Eq;
};

struct ParseError {
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw ParseError{std::move(message)}; }

std::string at(size_t pos) { return " at position " + std::to_string(pos); }

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// A colon may follow the first character, so "Mai:ContDay" is read as a single name.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Operator {
  std::string_view spelling;
  Tok kind;
  Cmp cmp;
};
// Longest spellings first, so that "<=" is not read as "<" then "=".
constexpr Operator kOperators[] = {
    {"<>", Tok::Compare, Cmp::Ne}, {"<=", Tok::Compare, Cmp::Le}, {">=", Tok::Compare, Cmp::Ge},
    {"=", Tok::Compare, Cmp::Eq},  {"<", Tok::Compare, Cmp::Lt},  {">", Tok::Compare, Cmp::Gt},
    {"(", Tok::LParen, Cmp::Eq},   {")", Tok::RParen, Cmp::Eq},   {",", Tok::Comma, Cmp::Eq},
    {"-", Tok::Minus, Cmp::Eq},
};

struct Keyword {
  std::string_view upper;
  Tok kind;
};
constexpr Keyword kKeywords[] = {{"AND", Tok::And}, {"OR", Tok::Or}, {"NOT", Tok::Not}};

// Cuts the text into tokens and throws ParseError on the first thing it cannot read. The result
// ends with an End token even for a blank text, so it is not empty; the parser relies on that.
ZR_GCC12_RESTRICT_QUIET_BEGIN
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    Token t;
    t.pos = i + 1;
    if (i == s.size()) {
      out.push_back(t);
      return out;
    }
    const char c = s[i];
    if (c == '\'') {
      t.kind = Tok::Text;
      // Starts just past the opening quote. Two quotes in a row add one quote and go on, a lone
      // one ends the text: 'it''s' yields it's.
      for (++i;; ++i) {
        if (i == s.size()) fail("Unterminated text" + at(t.pos));
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            t.text += '\'';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        t.text += s[i];
      }
    } else if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(s[i + 1]))) {
      t.kind = Tok::Number;
      const size_t start = i;
      while (i < s.size() && isDigit(s[i])) ++i;
      // The fraction may be empty, so "12." is accepted. A number starting with the point gets a
      // zero in front below: ".5" becomes "0.5".
      if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
      }
      t.text = std::string(s.substr(start, i - start));
      if (t.text.front() == '.') t.text.insert(0, "0");
      // Without this "12ab" would split into the number 12 and the name ab, and the message would
      // come later and be less clear.
      if (i < s.size() && isNameChar(s[i])) fail("Malformed number" + at(t.pos));
      if (t.text.size() > static_cast<size_t>(Decimal::kMaxDigits) + 1)
        fail("Number too long" + at(t.pos));
    } else if (isNameStart(c)) {
      t.kind = Tok::Name;
      const size_t start = i;
      while (i < s.size() && isNameChar(s[i])) ++i;
      t.text = std::string(s.substr(start, i - start));
      // Keywords are compared with the whole name, after all its characters are taken, so "Order"
      // stays a name although it begins with OR.
      const std::string up = upper(t.text);
      for (const Keyword& k : kKeywords)
        if (up == k.upper) t.kind = k.kind;
    } else {
      bool matched = false;
      for (const Operator& op : kOperators) {
        if (s.substr(i).starts_with(op.spelling)) {
          t.kind = op.kind;
          t.cmp = op.cmp;
          t.text = std::string(op.spelling);
          i += op.spelling.size();
          matched = true;
          break;
        }
      }
      if (!matched) fail(std::string("Unexpected character '") + c + "'" + at(t.pos));
    }
    out.push_back(std::move(t));
  }
}
ZR_GCC12_RESTRICT_QUIET_END

// ---- Parser: or := and {OR and}; and := not {AND not}; not := NOT not | comparison;
// comparison := primary [op primary]; primary := number | text | name | function | -primary
// | ( or ).

class Parser {
 public:
  // Keeps references only: the tokens must outlive the parser, and nodes and names are filled in
  // place.
  Parser(const std::vector<Token>& tokens, std::vector<Node>& nodes,
         std::vector<std::string>& names)
      : tokens_(tokens), nodes_(nodes), names_(names) {}

  // Tokens left after a complete expression are an error, so "1 2" is refused at the 2 and not cut
  // short.
  int parseAll() {
    const int root = parseOr();
    if (peek().kind != Tok::End) unexpected();
    return root;
  }

 private:
  // Counts the nesting for as long as a parse method is on the stack. When the constructor throws,
  // the destructor does not run and the count stays raised, which does not matter because the
  // whole parse is given up.
  struct Depth {
    explicit Depth(int& d) : d_(d) {
      if (++d_ > kMaxDepth) fail("Expression nested too deeply");
    }
    ~Depth() { --d_; }
    int& d_;
  };

  const Token& peek() const { return tokens_[i_]; }
  // Stays on the End token once it is reached, so peek has a valid token however often take is
  // called.
  const Token& take() { return tokens_[i_ < tokens_.size() - 1 ? i_++ : i_]; }

  [[noreturn]] void unexpected() const {
    const Token& t = peek();
    if (t.kind == Tok::End) fail("Unexpected end of expression");
    fail("Unexpected '" + t.text + "'" + at(t.pos));
  }

  // Callers add operands before the node that uses them, so a node's operands have smaller indexes
  // than the node itself.
  int add(Node n) {
    nodes_.push_back(std::move(n));
    return static_cast<int>(nodes_.size() - 1);
  }

  // A single operand is returned as it is, with no And or Or node around it. "a AND b AND c"
  // becomes one node with three entries, so a long chain adds no depth to the tree.
  int parseList(Tok separator, Op op, int (Parser::*operand)()) {
    const int first = (this->*operand)();
    if (peek().kind != separator) return first;
    Node n;
    n.op = op;
    n.list.push_back(first);
    while (peek().kind == separator) {
      take();
      n.list.push_back((this->*operand)());
    }
    return add(std::move(n));
  }

  int parseOr() { return parseList(Tok::Or, Op::Or, &Parser::parseAnd); }
  int parseAnd() { return parseList(Tok::And, Op::And, &Parser::parseNot); }

  // Takes a whole comparison as its operand, so "NOT a = b" means NOT (a = b). It recurses
  // directly for "NOT NOT a", hence its own depth count.
  int parseNot() {
    if (peek().kind != Tok::Not) return parseComparison();
    Depth depth(depth_);
    take();
    Node n;
    n.op = Op::Not;
    n.a = parseNot();
    return add(std::move(n));
  }

  // Takes at most one operator. In "a < b < c" the second "<" is left over, and the caller reports
  // it as unexpected.
  int parseComparison() {
    const int left = parsePrimary();
    if (peek().kind != Tok::Compare) return left;
    Node n;
    n.op = Op::Compare;
    n.cmp = take().cmp;
    n.a = left;
    n.b = parsePrimary();
    return add(std::move(n));
  }

  int parsePrimary() {
    // Brackets, minus signs and function arguments all recurse through here, so this count bounds
    // them. With a limit of 100, a number inside 99 pairs of brackets parses and one inside 100
    // fails.
    Depth depth(depth_);
    if (peek().kind == Tok::End) unexpected();
    // The reference stays good while more tokens are taken, since the token vector does not change
    // during parsing.
    const Token& t = take();
    Node n;
    switch (t.kind) {
      case Tok::Number:
        n.op = Op::Number;
        n.number = Decimal::read(t.text);
        return add(std::move(n));
      case Tok::Text:
        n.op = Op::Text;
        n.text = t.text;
        return add(std::move(n));
      // The minus applies to the next primary alone, so "-a < b" compares the negated a with b.
      case Tok::Minus:
        n.op = Op::Negate;
        n.a = parsePrimary();
        return add(std::move(n));
      case Tok::LParen: {
        const int inner = parseOr();
        expect(Tok::RParen, "')'");
        // Brackets leave no node of their own; the shape of the tree already holds the grouping.
        return inner;
      }
      case Tok::Name:
        // Only a following bracket makes a name a function, so a field labelled Today can still be
        // read by writing it without brackets.
        if (peek().kind == Tok::LParen) return parseCall(t);
        n.op = Op::Name;
        n.name = nameIndex(t.text);
        return add(std::move(n));
      default:
        fail("Unexpected '" + t.text + "'" + at(t.pos));
    }
  }

  int parseCall(const Token& nameToken) {
    const std::string up = upper(nameToken.text);
    const Function* fn = nullptr;
    for (const Function& f : kFunctions)
      if (f.name == up) fn = &f;
    if (!fn) fail("Unknown function '" + nameToken.text + "'" + at(nameToken.pos));
    take();  // (
    Node n;
    n.op = fn->op;
    // The argument is a full expression, so Upper(a = b) parses too. With arity 0 the closing
    // bracket must come at once.
    if (fn->arity == 1) n.a = parseOr();
    expect(Tok::RParen, "')' after the argument of " + nameToken.text);
    return add(std::move(n));
  }

  void expect(Tok kind, const std::string& what) {
    if (peek().kind != kind) {
      if (peek().kind == Tok::End) fail("Expected " + what + " at the end of the expression");
      fail("Expected " + what + at(peek().pos) + ", found '" + peek().text + "'");
    }
    take();
  }

  // Gives each distinct name one index, ignoring case, so "Mai:Level" and "MAI:Level" share a
  // binding. The spelling met first is the one kept, and the one a resolver is handed.
  int nameIndex(const std::string& name) {
    for (size_t k = 0; k < names_.size(); ++k)
      if (compareNoCase(names_[k], name) == 0) return static_cast<int>(k);
    names_.push_back(name);
    return static_cast<int>(names_.size() - 1);
  }

  const std::vector<Token>& tokens_;
  std::vector<Node>& nodes_;
  std::vector<std::string>& names_;
  size_t i_ = 0;
  int depth_ = 0;
};

// ---- Evaluation

enum class Source : uint8_t { Field, Memo, Outside };

// At most one of the two pointers is set, matching source. With Outside both are null and the name
// is left to the resolver.
struct Binding {
  Source source = Source::Outside;
  const Field* field = nullptr;
  const Memo* memo = nullptr;
};

// A comparison of an integer field with a whole number, the commonest filter of all
// ("Mai:ContDay > 0", "MAI:Level <> ' '"): made on the stored integer, the constant read
// as a number once when the names are bound.
struct WholeCompare {
  const Field* field = nullptr;
  int64_t constant = 0;
  bool constantFirst = false;
};

struct BindingSet {
  const Layout* layout;
  std::vector<Binding> bindings;  // one per name
  std::vector<int> wholeAt;       // per node, an index into `wholes` or -1; empty when none
  std::vector<WholeCompare> wholes;

  const WholeCompare* whole(int node) const {
    if (wholeAt.empty() || wholeAt[static_cast<size_t>(node)] < 0) return nullptr;
    return &wholes[static_cast<size_t>(wholeAt[static_cast<size_t>(node)])];
  }
};

// A value during evaluation. Texts of the record are borrowed, not copied: a filter runs
// over every row of a scan.
struct Val {
  bool isNumber = false;
  Decimal number;
  std::string_view borrowed;
  std::string owned;
  bool isOwned = false;

  // For an owned text the view points into this very Val, so the Val must be kept alive while the
  // view is in use.
  std::string_view text() const { return isOwned ? std::string_view(owned) : borrowed; }

  static Val num(const Decimal& d) { return Val{true, d, {}, {}, false}; }
  static Val view(std::string_view s) { return Val{false, Decimal(), s, {}, false}; }
  static Val own(std::string s) { return Val{false, Decimal(), {}, std::move(s), true}; }
};

Decimal asNumber(const Val& v) { return v.isNumber ? v.number : Decimal::read(v.text()); }

std::string asText(const Val& v) { return v.isNumber ? v.number.plain() : std::string(v.text()); }

bool truth(const Val& v) { return v.isNumber ? !v.number.isZero() : !isBlank(v.text()); }

// One number is enough to compare both sides as numbers: '10' against 9 gives 1. Two texts compare
// as texts, so '10' against '9' gives -1.
int order(const Val& x, const Val& y) {
  if (x.isNumber || y.isNumber) {
    const auto c = asNumber(x) <=> asNumber(y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return compareClipped(x.text(), y.text());
}

// The whole number a constant operand stands for in a comparison with a number, as
// asNumber would read it; nullopt for any other operand or a number with a fraction or
// past 64 bits.
std::optional<int64_t> wholeConstant(const Node& n) {
  // A blank text reads as 0, so "Level <> ' '" can be tested as Level <> 0. A constant such as 2.5
  // has no whole value, and its comparison stays on the general path.
  if (n.op != Op::Number && n.op != Op::Text) return std::nullopt;
  const Decimal d = n.op == Op::Number ? n.number : Decimal::read(n.text);
  if (d.truncated() != d) return std::nullopt;
  return d.toInt64();
}

// Takes the sign of a three-way comparison, left against right: with c = -1, Lt, Le and Ne hold.
bool holds(Cmp cmp, int c) {
  switch (cmp) {
    case Cmp::Eq:
      return c == 0;
    case Cmp::Ne:
      return c != 0;
    case Cmp::Lt:
      return c < 0;
    case Cmp::Gt:
      return c > 0;
    case Cmp::Le:
      return c <= 0;
    case Cmp::Ge:
      return c >= 0;
  }
  return false;
}

}  // namespace

struct Expression::Impl {
  std::string text;
  std::vector<Node> nodes;
  std::vector<std::string> names;
  int root = -1;

  // Bindings per layout, made on first use and kept for the expression's life; the last
  // one used is found without a lock.
  mutable std::mutex bindMutex;
  // Each set is held by pointer so that its address survives growth of the vector; lastBinding and
  // the references given out depend on that.
  mutable std::vector<std::unique_ptr<BindingSet>> bindingSets;
  mutable std::atomic<const BindingSet*> lastBinding{nullptr};

  // Layouts are told apart by address alone, so a layout must stay in place for as long as records
  // of it are tested here.
  const BindingSet& bindingsFor(const Layout& layout) const {
    // Pairs with the release stores below: a thread that sees the pointer also sees the finished
    // set behind it.
    const BindingSet* last = lastBinding.load(std::memory_order_acquire);
    if (last && last->layout == &layout) return *last;
    std::lock_guard<std::mutex> lock(bindMutex);
    for (const auto& set : bindingSets) {
      if (set->layout == &layout) {
        lastBinding.store(set.get(), std::memory_order_release);
        return *set;
      }
    }
    auto set = std::make_unique<BindingSet>(BindingSet{&layout, {}});
    for (const std::string& name : names) {
      Binding b;
      // Fields are looked up first, so a field hides a memo of the same name. A name found in
      // neither keeps the source Outside.
      if ((b.field = findField(layout, name))) {
        b.source = Source::Field;
      } else if ((b.memo = findMemo(layout, name))) {
        b.source = Source::Memo;
      }
      // One entry is pushed for every name, found or not, because a Name node uses the same index
      // for names and bindings.
      set->bindings.push_back(b);
    }
    // Needs all the bindings in place, and must finish before the set is published, since readers
    // on the path without a lock do not wait.
    bindWholeCompares(*set);
    bindingSets.push_back(std::move(set));
    lastBinding.store(bindingSets.back().get(), std::memory_order_release);
    return *bindingSets.back();
  }

  // Finds the comparisons that can skip Decimal. Each Compare node is tried with the name on the
  // left, then on the right, so "0 < Mai:ContDay" qualifies as well, with constantFirst set.
  void bindWholeCompares(BindingSet& set) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Node& n = nodes[i];
      if (n.op != Op::Compare) continue;
      for (const bool constantFirst : {false, true}) {
        const Node& named = nodes[static_cast<size_t>(constantFirst ? n.b : n.a)];
        const Node& other = nodes[static_cast<size_t>(constantFirst ? n.a : n.b)];
        if (named.op != Op::Name) continue;
        const Binding& b = set.bindings[static_cast<size_t>(named.name)];
        if (b.source != Source::Field || !isIntegerField(*b.field)) continue;
        const std::optional<int64_t> constant = wholeConstant(other);
        if (!constant) continue;
        // The table is made at the first match only; a filter without such comparisons keeps it
        // empty, and whole() then answers at once.
        if (set.wholeAt.empty()) set.wholeAt.assign(nodes.size(), -1);
        set.wholeAt[i] = static_cast<int>(set.wholes.size());
        set.wholes.push_back({b.field, *constant, constantFirst});
        break;
      }
    }
  }

  static bool isIntegerField(const Field& f) {
    return f.type == FieldType::Long || f.type == FieldType::Short || f.type == FieldType::Byte;
  }

  struct Context {
    const Record& rec;
    const BindingSet& binding;
    const Resolver* resolver;
  };

  Val name(const Context& cx, int index) const {
    const Binding& b = cx.binding.bindings[index];
    switch (b.source) {
      case Source::Field:
        if (b.field->type == FieldType::String) {
          // A field reaching past the end of the record's bytes reads as a blank text instead of
          // reading outside the buffer. The sum is made in size_t so that it cannot wrap in a
          // narrower type.
          if (size_t{b.field->offset} + b.field->size > cx.rec.size()) return Val::view({});
          return Val::view(
              {reinterpret_cast<const char*>(cx.rec.bytes()) + b.field->offset, b.field->size});
        }
        return Val::num(cx.rec.getNumber(*b.field));
      case Source::Memo:
        return Val::view(cx.rec.memo(*b.memo));
      case Source::Outside:
        break;
    }
    // Both tests are needed: the pointer is null when the caller gave no resolver, and calling an
    // empty std::function throws.
    if (cx.resolver && *cx.resolver) {
      // Asked each time the name is evaluated; nothing is remembered between rows or between two
      // uses in one expression.
      if (std::optional<Value> v = (*cx.resolver)(names[index]))
        return v->isNumber ? Val::num(v->number) : Val::own(std::move(v->text));
    }
    return Val::view({});
  }

  // Gives the value of a node. Views in the result point into the record, its memo or the node's
  // text, so they must not be used after the record changes.
  Val eval(const Context& cx, int index) const {
    const Node& n = nodes[index];
    switch (n.op) {
      case Op::Number:
        return Val::num(n.number);
      case Op::Text:
        return Val::view(n.text);
      case Op::Name:
        return name(cx, n.name);
      case Op::Today:
        // The date is asked for at each evaluation, so a stored expression follows the calendar.
        return Val::num(Decimal(static_cast<int64_t>(today())));
      case Op::Upper:
        // A number is turned into text first, so the result is a text even for Upper(5).
        return Val::own(upper(asText(eval(cx, n.a))));
      case Op::Lower:
        return Val::own(lower(asText(eval(cx, n.a))));
      case Op::Negate:
        return Val::num(-asNumber(eval(cx, n.a)));
      case Op::Not:
      case Op::And:
      case Op::Or:
      case Op::Compare:
        // A condition used as a value becomes 1 or 0, which lets "(a = b) = 1" work.
        return Val::num(holdsAt(cx, index) ? 1 : 0);
    }
    return Val::num(0);
  }

  // Whether the node stands for a true condition; conditions are worked out without
  // building the values of their results, as a filter tests every row it reads.
  bool holdsAt(const Context& cx, int index) const {
    const Node& n = nodes[index];
    switch (n.op) {
      case Op::Not:
        return !holdsAt(cx, n.a);
      case Op::And:
        // Stops at the first false operand, as Or stops at the first true one. Operands after it
        // are not evaluated, so a resolver is not asked for their names.
        for (int k : n.list)
          if (!holdsAt(cx, k)) return false;
        return true;
      case Op::Or:
        for (int k : n.list)
          if (holdsAt(cx, k)) return true;
        return false;
      case Op::Compare: {
        if (const WholeCompare* w = cx.binding.whole(index)) {
          const int64_t v = cx.rec.getInt(*w->field);
          const int c = v < w->constant ? -1 : v > w->constant ? 1 : 0;
          // c compares field with constant, so it is turned round when the constant is written
          // first. For "5 > F" with F = 3, c is -1, -c is 1, and Gt holds.
          return holds(n.cmp, w->constantFirst ? -c : c);
        }
        const Val left = eval(cx, n.a);
        const Val right = eval(cx, n.b);
        return holds(n.cmp, order(left, right));
      }
      // Kinds listed above must not reach this branch: eval sends them back here, and the two
      // would call each other without end.
      default:
        return truth(eval(cx, index));
    }
  }

  bool test(const Record& rec, const Resolver* resolver) const {
    if (root < 0) return true;
    const Context cx{rec, bindingsFor(rec.layout()), resolver};
    return holdsAt(cx, root);
  }

  // The empty filter yields 1, a true value, in agreement with test.
  Val run(const Record& rec, const Resolver* resolver) const {
    if (root < 0) return Val::num(1);
    const Context cx{rec, bindingsFor(rec.layout()), resolver};
    return eval(cx, root);
  }
};

Expression::Expression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Expression::~Expression() = default;

ZR_GCC12_RESTRICT_QUIET_BEGIN
std::unique_ptr<Expression> Expression::parse(std::string_view text, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->text = std::string(text);
  try {
    const std::vector<Token> tokens = tokenize(text);
    // Only a blank text starts with End. The parser is then skipped and root stays -1, which marks
    // the empty filter.
    if (tokens.front().kind != Tok::End) {
      // Nodes and names go straight into impl. If parsing throws, the half-filled impl is dropped
      // with them.
      Parser parser(tokens, impl->nodes, impl->names);
      impl->root = parser.parseAll();
    }
  } catch (const ParseError& e) {
    if (error) *error = e.message;
    return nullptr;
  }
  if (error) error->clear();
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<Expression>(new Expression(std::move(impl)));
}
ZR_GCC12_RESTRICT_QUIET_END

bool Expression::test(const Record& rec) const { return impl_->test(rec, nullptr); }

const std::vector<std::string>& Expression::names() const { return impl_->names; }

bool Expression::test(const Record& rec, const Resolver& resolver) const {
  return impl_->test(rec, &resolver);
}

// The text is copied into the result, which therefore stays valid after the record moves on.
Expression::Value Expression::evaluate(const Record& rec, const Resolver* resolver) const {
  const Val v = impl_->run(rec, resolver);
  return v.isNumber ? Value::ofNumber(v.number) : Value::ofText(v.text());
}

const std::string& Expression::text() const { return impl_->text; }
bool Expression::empty() const { return impl_->root < 0; }

}  // namespace rt
