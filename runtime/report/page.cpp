/*
 * Turns a page into a text file of records and back, and overwrites the page-number placeholder in
 * a finished file. Writer and Cursor are two halves of one format: a header line with magic word,
 * version, width, height and item count, then one record per item, opened by a tag letter and
 * closed by a newline. writePageFile sends the items through WriteItem to Writer; readPageFile
 * loads the file with readWhole and has parse drive a Cursor over it. patchPageNumber uses the
 * same parse to learn byte offsets, so a change of format has to reach both halves.
 */
#include "runtime/report/page.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace rt::report {
namespace {

constexpr std::string_view kMagic = "ZRPAGE";
constexpr int kVersion = 1;
constexpr size_t kMaxPayload = 256u * 1024 * 1024;

// These bits are stored in the files, so their values are part of the format: the first three go
// into a text record's flags, kStretched into an image record's.
enum Flags { kBold = 1, kItalic = 2, kUnderline = 4, kStretched = 8 };

// --- writing --------------------------------------------------------------------------

class Writer {
 public:
  Writer() { out_.reserve(16384); }
  Writer& tag(char t) { out_ += t; return *this; }
  // Written straight into the page's text: a page holds thousands of numbers.
  Writer& num(long long n) {
    char digits[24] = {' '};
    // The array's first character is the blank that Cursor::space demands before a number, so 42
    // is appended as " 42". The longest long long takes 20 characters with its sign, which fits in
    // the 23 left.
    out_.append(digits, std::to_chars(digits + 1, digits + sizeof digits, n).ptr);
    return *this;
  }
  Writer& bytes(std::string_view s) {
    num(static_cast<long long>(s.size()));
    out_ += ':';
    out_.append(s);
    return *this;
  }
  Writer& clip(const std::optional<Box>& c) {
    // An absent clip still takes five numbers, so a record has the same fields either way and the
    // first number alone tells the cases apart.
    if (!c) return num(0).num(0).num(0).num(0).num(0);
    return num(1).num(c->x).num(c->y).num(c->w).num(c->h);
  }
  void end() { out_ += '\n'; }
  const std::string& text() const { return out_; }

 private:
  std::string out_;
};

// The order of fields in each overload must match the order in which parse reads them under the
// same tag; nothing in the record names a field.
struct WriteItem {
  Writer& w;
  void operator()(const TextRun& t) const {
    const int flags = (t.font.bold ? kBold : 0) | (t.font.italic ? kItalic : 0) | (t.font.underline ? kUnderline : 0);
    w.tag('T').num(t.x).num(t.y).num(t.font.size).num(flags).num(t.colour).clip(t.clip).bytes(t.font.face).bytes(t.text);
    w.end();
  }
  void operator()(const LineItem& l) const {
    w.tag('L').num(l.x1).num(l.y1).num(l.x2).num(l.y2).num(l.width).num(l.colour).clip(l.clip);
    w.end();
  }
  void operator()(const BoxItem& b) const {
    w.tag('B').num(b.at.x).num(b.at.y).num(b.at.w).num(b.at.h).num(b.outline).num(b.fill).num(b.radius).num(b.width).clip(b.clip);
    w.end();
  }
  void operator()(const ImageItem& i) const {
    w.tag('I').num(i.at.x).num(i.at.y).num(i.at.w).num(i.at.h).num(i.stretched ? kStretched : 0).clip(i.clip).bytes(i.bytes);
    w.end();
  }
};

// --- reading --------------------------------------------------------------------------

class Cursor {
 public:
  // Keeps references to both strings, so they must outlive the cursor.
  Cursor(const std::string& data, const std::string& path) : d_(data), path_(path) {}
  [[noreturn]] void fail() const {
    throw PageFileError(path_ + ": damaged page file at byte " + std::to_string(pos_));
  }
  bool atEnd() const { return pos_ >= d_.size(); }
  char tag() {
    if (atEnd()) fail();
    return d_[pos_++];
  }
  long long num() {
    space();
    long long n = 0;
    // Stops at the first character that is no digit, such as the ':' after a payload's length; a
    // value too large for long long is reported as an error and fails too.
    auto [p, ec] = std::from_chars(d_.data() + pos_, d_.data() + d_.size(), n);
    if (ec != std::errc()) fail();
    pos_ = static_cast<size_t>(p - d_.data());
    return n;
  }
  int i32() {
    const long long n = num();
    // The limit also leaves room for adding two values in an int, as Box::right does: 1000000000 +
    // 1000000000 is still below 2147483647.
    if (n < -1000000000LL || n > 1000000000LL) fail();
    return static_cast<int>(n);
  }
  // Returns the payload and where it starts in the file.
  std::string bytes(size_t* at = nullptr) {
    const long long n = num();
    // The sign is tested first because a negative length cast to size_t would turn into a huge
    // one.
    if (n < 0 || static_cast<size_t>(n) > kMaxPayload || pos_ >= d_.size() || d_[pos_] != ':') fail();
    ++pos_;
    // Compares with the bytes that remain instead of adding n to pos_, and so rejects a cut-off
    // payload before substr could quietly return a shorter one.
    if (d_.size() - pos_ < static_cast<size_t>(n)) fail();
    if (at) *at = pos_;
    std::string s = d_.substr(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return s;
  }
  std::optional<Box> clip() {
    const int has = i32();
    // Braces make the four reads run from left to right; as arguments in parentheses their order
    // would be unspecified. The boxes in parse rely on this too.
    Box b{i32(), i32(), i32(), i32()};
    if (has != 0 && has != 1) fail();
    return has ? std::optional<Box>(b) : std::nullopt;
  }
  void end() {
    if (atEnd() || d_[pos_] != '\n') fail();
    ++pos_;
  }
  void word(std::string_view w) {
    if (d_.compare(pos_, w.size(), w) != 0) fail();
    pos_ += w.size();
  }

 private:
  void space() {
    if (pos_ >= d_.size() || d_[pos_] != ' ') fail();
    ++pos_;
  }
  const std::string& d_;
  const std::string& path_;
  size_t pos_ = 0;
};

std::string readWhole(const std::string& path) {
  // Opened at its end, so that tellg gives the size to allocate.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) throw PageFileError(path + ": cannot be read");
  std::string data(static_cast<size_t>(size), '\0');
  if (!in.seekg(0) || !in.read(data.data(), size)) throw PageFileError(path + ": cannot be read");
  return data;
}

// Parses the file; `textAt` receives where each text run's characters start.
Page parse(const std::string& data, const std::string& path, std::vector<size_t>* textAt = nullptr) {
  Cursor c(data, path);
  c.word(kMagic);
  if (c.i32() != kVersion) c.fail();
  Page page;
  page.width = c.i32();
  page.height = c.i32();
  const long long count = c.num();
  c.end();
  if (page.width <= 0 || page.height <= 0 || count < 0) c.fail();
  // The count comes from the file, so the reservation is capped by the file's size: a damaged
  // count of a billion in an 800-byte file reserves 100 items, and the loop then fails when the
  // data runs out.
  page.items.reserve(static_cast<size_t>(std::min<long long>(count, static_cast<long long>(data.size() / 8))));
  for (long long n = 0; n < count; ++n) {
    switch (c.tag()) {
      case 'T': {
        TextRun t;
        t.x = c.i32();
        t.y = c.i32();
        t.font.size = c.i32();
        const int flags = c.i32();
        t.font.bold = flags & kBold;
        t.font.italic = flags & kItalic;
        t.font.underline = flags & kUnderline;
        t.colour = c.i32();
        t.clip = c.clip();
        t.font.face = c.bytes();
        size_t at = 0;
        t.text = c.bytes(&at);
        // One offset per text run, in item order; patchPageNumber pairs them with the runs by
        // counting.
        if (textAt) textAt->push_back(at);
        page.items.emplace_back(std::move(t));
        break;
      }
      case 'L': {
        LineItem l;
        l.x1 = c.i32(); l.y1 = c.i32(); l.x2 = c.i32(); l.y2 = c.i32();
        l.width = c.i32();
        l.colour = c.i32();
        l.clip = c.clip();
        page.items.emplace_back(l);
        break;
      }
      case 'B': {
        BoxItem b;
        b.at = Box{c.i32(), c.i32(), c.i32(), c.i32()};
        b.outline = c.i32();
        b.fill = c.i32();
        b.radius = c.i32();
        b.width = c.i32();
        b.clip = c.clip();
        page.items.emplace_back(b);
        break;
      }
      case 'I': {
        ImageItem i;
        i.at = Box{c.i32(), c.i32(), c.i32(), c.i32()};
        i.stretched = c.i32() & kStretched;
        i.clip = c.clip();
        i.bytes = c.bytes();
        page.items.emplace_back(std::move(i));
        break;
      }
      default:
        c.fail();
    }
    c.end();
  }
  // Bytes left over after the counted items mean the header and the records disagree.
  if (!c.atEnd()) c.fail();
  return page;
}

std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  // A text of blanks alone becomes empty, so Page::findText with an empty string matches such a
  // run.
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

}  // namespace

Box Box::intersected(const Box& o) const {
  const int l = std::max(x, o.x), t = std::max(y, o.y);
  const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
  // Boxes that do not meet give a zero width or height instead of a negative one: spans 0 to 10
  // and 20 to 30 give l = 20, r = 10 and width 0.
  return Box{l, t, std::max(0, r - l), std::max(0, b - t)};
}

std::vector<const TextRun*> Page::texts() const {
  std::vector<const TextRun*> out;
  for (const auto& item : items)
    if (const auto* t = std::get_if<TextRun>(&item)) out.push_back(t);
  return out;
}

const TextRun* Page::findText(const std::string& text) const {
  for (const auto* t : texts())
    if (trimmed(t->text) == text) return t;
  return nullptr;
}

void writePageFile(const Page& page, const std::string& path) {
  Writer w;
  std::string head = std::string(kMagic) + " " + std::to_string(kVersion) + " " + std::to_string(page.width) + " " +
                     std::to_string(page.height) + " " + std::to_string(page.items.size()) + "\n";
  for (const auto& item : page.items) std::visit(WriteItem{w}, item);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << head << w.text();
  // Closed before the test, so that an error in writing out the last buffered bytes is noticed as
  // well.
  out.close();
  if (!out) throw PageFileError(path + ": cannot be written");
}

Page readPageFile(const std::string& path) { return parse(readWhole(path), path); }

std::optional<Box> pageFileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int version = 0, w = 0, h = 0;
  // Checks the header alone; a file whose items are damaged still yields its size.
  if (!(in >> magic >> version >> w >> h) || magic != kMagic || version != kVersion || w <= 0 || h <= 0)
    return std::nullopt;
  return Box{0, 0, w, h};
}

std::string pageNumberText(int page, int count) {
  // Keeps the leading digits, 123456 becoming "12345", so the longest text, "Page 12345 of 12345",
  // has exactly the placeholder's 19 characters.
  auto number = [](int n) { return std::to_string(n).substr(0, 5); };
  std::string text = "Page " + number(page) + " of " + number(count);
  const size_t width = kPagePlaceholder.size();
  if (text.size() > width) text.resize(width);
  const size_t pad = width - text.size();
  // "Page 3 of 12" has 12 characters, which leaves 7 blanks: 4 go on the left and 3 on the right.
  const size_t left = (pad + 1) / 2;
  return std::string(left, ' ') + text + std::string(pad - left, ' ');
}

bool patchPageNumber(const std::string& path, int page, int count) {
  std::string data;
  std::vector<size_t> textAt;
  Page parsed;
  try {
    data = readWhole(path);
    // Parsing, rather than searching the raw bytes, keeps the match within the text of runs, so an
    // image or a face name that holds the same characters is not touched.
    parsed = parse(data, path, &textAt);
  } catch (const PageFileError&) {
    return false;
  }
  size_t k = 0;
  for (const auto& item : parsed.items) {
    const auto* t = std::get_if<TextRun>(&item);
    if (!t) continue;
    // Advances for every text run, with or without a placeholder, to stay in step with the
    // offsets.
    const size_t at = textAt[k++];
    const auto hit = t->text.find(kPagePlaceholder);
    if (hit == std::string::npos) continue;
    // Opening for both reading and writing keeps the existing content; output mode alone would
    // truncate the file.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) return false;
    const std::string text = pageNumberText(page, count);
    // The new text is as long as the placeholder, so the run's length prefix and all later offsets
    // stay valid. The placeholder is then gone, and a second call returns false unless the page
    // holds another one.
    f.seekp(static_cast<std::streamoff>(at + hit));
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(f.flush());
  }
  return false;
}

}  // namespace rt::report
