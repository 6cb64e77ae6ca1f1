#include "runtime/report/shaping.h"

#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>

#include "runtime/report/qt_font.h"

namespace rt::report {
namespace {

// --- the toolkit's shaping ---------------------------------------------------------

// Advances and kerning in 64ths of a pixel, the toolkit's own unit, so that sums are exact.
std::optional<int32_t> in64ths(double pixels) {
  const double n = pixels * 64;
  if (n != std::nearbyint(n) || std::fabs(n) > INT32_MAX / 4) return std::nullopt;
  return static_cast<int32_t>(n);
}

// --- the characters shaped here ------------------------------------------------------

// The characters the stored code page holds beyond Latin-1 and Latin Extended-A and B.
constexpr std::array<char16_t, 19> kPunctuation = {0x02C6, 0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A,
                                                   0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022, 0x2026,
                                                   0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};
constexpr int kPrintable = 0x7F - 0x20;
constexpr int kLatin = 0x250 - 0xA0;
constexpr int kCharacters = kPrintable + kLatin + static_cast<int>(kPunctuation.size());

// The character's place in a face's tables; -1 for one left to the toolkit (controls,
// the soft hyphen, which the toolkit hides, and everything outside the code page).
int slotOf(char16_t c) {
  if (c >= 0x20 && c < 0x7F) return c - 0x20;
  if (c >= 0xA0 && c < 0x250) return c == 0xAD ? -1 : kPrintable + (c - 0xA0);
  for (size_t i = 0; i < kPunctuation.size(); ++i)
    if (kPunctuation[i] == c) return kPrintable + kLatin + static_cast<int>(i);
  return -1;
}

constexpr int32_t kUnknown = INT32_MIN;
constexpr int32_t kToolkit = INT32_MIN + 1;

struct Glyph {
  int32_t advance = kUnknown;  // kToolkit: the character is shaped by the toolkit
  quint32 index = 0;
};

RunFont plain(RunFont font) {
  font.underline = false;
  return font;
}

// What the toolkit said of a face's characters and pairs, shared by the threads of the
// process: each report runs in a thread of its own, and asking the toolkit again about
// every character and pair was most of a short report's time. Asked under the lock, told
// outside it (the toolkit is slow to answer).
struct Learned {
  std::mutex m;
  std::vector<Glyph> glyphs = std::vector<Glyph>(kCharacters);
  std::vector<int32_t> printablePairs = std::vector<int32_t>(kPrintable * kPrintable, kUnknown);
  std::unordered_map<uint32_t, int32_t> otherPairs;

  std::optional<Glyph> glyph(int slot) {
    std::lock_guard lock(m);
    const Glyph& g = glyphs[static_cast<size_t>(slot)];
    return g.advance == kUnknown ? std::nullopt : std::optional<Glyph>(g);
  }
  void setGlyph(int slot, const Glyph& g) {
    std::lock_guard lock(m);
    glyphs[static_cast<size_t>(slot)] = g;
  }
  int32_t* pair(int slotA, int slotB) {
    if (slotA < kPrintable && slotB < kPrintable) return &printablePairs[static_cast<size_t>(slotA * kPrintable + slotB)];
    return &otherPairs.try_emplace(static_cast<uint32_t>(slotA) << 16 | static_cast<uint32_t>(slotB), kUnknown).first->second;
  }
  int32_t kerning(int slotA, int slotB) {
    std::lock_guard lock(m);
    return *pair(slotA, slotB);
  }
  void setKerning(int slotA, int slotB, int32_t k) {
    std::lock_guard lock(m);
    *pair(slotA, slotB) = k;
  }
};

// The face's shared tables, found by the font file the toolkit chose, not by the name
// asked for alone: a face that resolves otherwise shares nothing. Never freed, since a
// thread's faces may go after the process's statics.
Learned* learnedOf(const QRawFont& raw, const RunFont& font) {
  if (!raw.isValid()) return nullptr;
  static std::mutex m;
  static auto* all = new std::map<std::string, std::unique_ptr<Learned>>;
  const std::string id = font.face + '\n' + (font.bold ? "b" : "") + (font.italic ? "i" : "") + '\n' +
                         raw.familyName().toStdString() + '\n' + raw.styleName().toStdString() + '\n' +
                         std::to_string(raw.weight()) + ' ' + std::to_string(static_cast<int>(raw.style()));
  std::lock_guard lock(m);
  std::unique_ptr<Learned>& learned = (*all)[id];
  if (!learned) learned = std::make_unique<Learned>();
  return learned.get();
}

std::atomic<int64_t> shapings{0};

using FaceKey = std::tuple<std::string, bool, bool>;

// Which shared tables a face asked for by name has, once a thread of the process has
// asked the toolkit: another thread then reads the tables without loading the face, which
// the toolkit does afresh in every thread (a report runs in a thread of its own).
struct Named {
  std::mutex m;
  std::map<FaceKey, Learned*> tables;
};
Named& named() {
  static auto* n = new Named;
  return *n;
}
std::optional<Learned*> namedTables(const FaceKey& key) {
  Named& n = named();
  std::lock_guard lock(n.m);
  const auto it = n.tables.find(key);
  return it == n.tables.end() ? std::nullopt : std::optional<Learned*>(it->second);
}
void nameTables(const FaceKey& key, Learned* learned) {
  Named& n = named();
  std::lock_guard lock(n.m);
  n.tables.emplace(key, learned);
}

// One face at the measuring size on this thread, with what the toolkit said of its
// characters and pairs, asked the first time each is met in the process. The toolkit's
// font is loaded only when something must be asked of it.
class Face {
 public:
  explicit Face(const RunFont& font) : font_(plain(font)) {
    const FaceKey key{font_.face, font_.bold, font_.italic};
    if (const auto known = namedTables(key)) {
      learned_ = *known;
    } else {
      ready();
      nameTables(key, learned_);
    }
    glyphs_.resize(kCharacters);
    printablePairs_.assign(kPrintable * kPrintable, kUnknown);
  }

  const QFont& font() { return ready().qfont; }
  const QFontMetricsF& metrics() { return ready().metrics; }
  const QRawFont& raw() { return ready().raw; }

  const Glyph& glyph(char16_t c, int slot) {
    Glyph& g = glyphs_[slot];
    if (g.advance != kUnknown) return g;
    if (const auto known = learned_ ? learned_->glyph(slot) : std::nullopt) return g = *known;
    g = learnGlyph(c);
    if (learned_) learned_->setGlyph(slot, g);
    return g;
  }

  // The widths of the texts this thread measured last: a band measures a text for its
  // box and again for its run, and pages repeat their captions.
  const double* measured(std::string_view utf8) const {
    const auto it = widths_.find(utf8);
    return it == widths_.end() ? nullptr : &it->second;
  }
  double measure(std::string_view utf8, double width) {
    constexpr size_t kMost = 4096;
    if (widths_.size() >= kMost) widths_.clear();
    widths_.emplace(std::string(utf8), width);
    return width;
  }

  // The kerning between two characters that are shaped here, or kToolkit.
  int32_t kerning(char16_t a, int slotA, char16_t b, int slotB) {
    int32_t* k;
    if (slotA < kPrintable && slotB < kPrintable) {
      k = &printablePairs_[slotA * kPrintable + slotB];
    } else {
      k = &otherPairs_.try_emplace(static_cast<uint32_t>(slotA) << 16 | static_cast<uint32_t>(slotB), kUnknown)
               .first->second;
    }
    if (*k != kUnknown) return *k;
    if (learned_ && (*k = learned_->kerning(slotA, slotB)) != kUnknown) return *k;
    *k = learnKerning(a, slotA, b, slotB);
    if (learned_) learned_->setKerning(slotA, slotB, *k);
    return *k;
  }

 private:
  struct Toolkit {
    explicit Toolkit(const RunFont& font) : qfont(measuringFont(font)), metrics(qfont) {
      const QList<QGlyphRun> zero = toolkitRuns(qfont, QStringLiteral("0"));
      if (!zero.isEmpty()) raw = zero.front().rawFont();
    }
    QFont qfont;
    QFontMetricsF metrics;
    QRawFont raw;
  };

  Toolkit& ready() {
    if (!toolkit_) {
      toolkit_ = std::make_unique<Toolkit>(font_);
      if (!learned_) learned_ = learnedOf(toolkit_->raw, font_);
    }
    return *toolkit_;
  }

  bool ours(const QGlyphRun& run) {
    const QRawFont& r = raw();
    return r.isValid() && run.rawFont() == r;
  }

  Glyph learnGlyph(char16_t c) {
    const QString text(QChar{c});
    const QList<QGlyphRun> runs = toolkitRuns(font(), text);
    const std::optional<int32_t> advance = in64ths(metrics().horizontalAdvance(text));
    if (runs.size() != 1 || !ours(runs[0]) || runs[0].glyphIndexes().size() != 1 || !advance ||
        runs[0].glyphIndexes()[0] == 0 || runs[0].positions()[0] != QPointF(0, 0))
      return Glyph{kToolkit, 0};
    return Glyph{*advance, runs[0].glyphIndexes()[0]};
  }

  // Kerning moves the second glyph along the line and nothing else: anything more the
  // toolkit does with the pair (a ligature, a mark placed, another face) leaves it to the
  // toolkit wherever the pair stands.
  int32_t learnKerning(char16_t a, int slotA, char16_t b, int slotB) {
    const Glyph ga = glyph(a, slotA), gb = glyph(b, slotB);
    if (ga.advance == kToolkit || gb.advance == kToolkit) return kToolkit;
    const QString text = QString(QChar{a}) + QChar{b};
    const QList<QGlyphRun> runs = toolkitRuns(font(), text);
    if (runs.size() != 1 || !ours(runs[0])) return kToolkit;
    const QList<quint32> indexes = runs[0].glyphIndexes();
    const QList<QPointF> at = runs[0].positions();
    if (indexes != QList<quint32>{ga.index, gb.index} || at.size() != 2 || at[0] != QPointF(0, 0) || at[1].y() != 0)
      return kToolkit;
    const std::optional<int32_t> second = in64ths(at[1].x());
    const std::optional<int32_t> width = in64ths(metrics().horizontalAdvance(text));
    if (!second || !width || *width != *second + gb.advance) return kToolkit;
    return *second - ga.advance;
  }

  RunFont font_;
  std::unique_ptr<Toolkit> toolkit_;
  Learned* learned_ = nullptr;
  std::vector<Glyph> glyphs_;
  std::vector<int32_t> printablePairs_;
  std::unordered_map<uint32_t, int32_t> otherPairs_;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, double, Hash, std::equal_to<>> widths_;
};

Face& faceOf(const RunFont& font) {
  using Key = FaceKey;
  thread_local std::map<Key, std::unique_ptr<Face>> faces;
  // A page's runs come mostly in the face of the run before.
  thread_local const Key* lastKey = nullptr;
  thread_local Face* last = nullptr;
  if (last && std::get<1>(*lastKey) == font.bold && std::get<2>(*lastKey) == font.italic &&
      std::get<0>(*lastKey) == font.face)
    return *last;
  Key key{font.face, font.bold, font.italic};
  auto it = faces.find(key);
  if (it == faces.end()) it = faces.emplace(key, std::make_unique<Face>(font)).first;
  lastKey = &it->first;
  last = it->second.get();
  return *last;
}

// The glyphs of a text shaped here and their positions in 64ths.
struct Line {
  QList<quint32> glyphs;
  QList<int32_t> at;
};

// The width in 64ths of a text shaped here, and its glyphs into `line` when given (a
// text only measured needs none); nothing when any of its characters or pairs is the
// toolkit's.
std::optional<int32_t> shapeHere(Face& face, const QString& text, Line* line = nullptr) {
  int32_t width = 0;
  if (line) {
    line->glyphs.reserve(text.size());
    line->at.reserve(text.size());
  }
  char16_t previous = 0;
  int previousSlot = -1;
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    const int slot = slotOf(c);
    if (slot < 0) return std::nullopt;
    const Glyph& g = face.glyph(c, slot);
    if (g.advance == kToolkit) return std::nullopt;
    if (previousSlot >= 0) {
      const int32_t k = face.kerning(previous, previousSlot, c, slot);
      if (k == kToolkit) return std::nullopt;
      width += k;
    }
    if (line) {
      line->glyphs.push_back(g.index);
      line->at.push_back(width);
    }
    width += g.advance;
    previous = c;
    previousSlot = slot;
  }
  return width;
}

// What the toolkit shaped of texts it is left: pages repeat captions and values. Emptied
// when large, so that a long report's values do not pile up.
template <typename T>
class Recent {
 public:
  const T* find(const RunFont& font, std::string_view utf8) const {
    const auto it = kept_.find(Key{font.face, font.bold, font.italic, std::string(utf8)});
    return it == kept_.end() ? nullptr : &it->second;
  }
  const T& put(const RunFont& font, std::string_view utf8, T value) {
    constexpr size_t kMost = 20000;
    if (kept_.size() >= kMost) kept_.clear();
    return kept_.insert_or_assign(Key{font.face, font.bold, font.italic, std::string(utf8)}, std::move(value))
        .first->second;
  }
  template <typename Make>
  const T& get(const RunFont& font, std::string_view utf8, Make make) {
    if (const T* kept = find(font, utf8)) return *kept;
    return put(font, utf8, make());
  }

 private:
  using Key = std::tuple<std::string, bool, bool, std::string>;
  std::map<Key, T> kept_;
};

// A width the toolkit gave is the same in every thread, so the process keeps one set: a
// report's thread then finds the widths of the texts printed before (asked outside the
// lock, as the toolkit is slow to answer). Glyph runs hold the thread's fonts and stay
// with it.
double toolkitWidth(Face& face, const RunFont& font, std::string_view utf8, const QString& text) {
  static std::mutex m;
  static auto* widths = new Recent<double>;
  {
    std::lock_guard lock(m);
    if (const double* kept = widths->find(font, utf8)) return *kept;
  }
  const double width = face.metrics().horizontalAdvance(text);
  std::lock_guard lock(m);
  return widths->put(font, utf8, width);
}

}  // namespace

double shapedWidth(const RunFont& font, std::string_view utf8) {
  Face& face = faceOf(font);
  if (const double* known = face.measured(utf8)) return *known;
  const QString text = runText(font, utf8);
  const std::optional<int32_t> here = shapeHere(face, text);
  return face.measure(utf8, here ? *here / 64.0 : toolkitWidth(face, font, utf8, text));
}

QList<QGlyphRun> shapedRuns(const RunFont& font, std::string_view utf8) {
  Face& face = faceOf(font);
  const QString text = runText(font, utf8);
  Line line;
  if (shapeHere(face, text, &line)) {
    if (line.glyphs.isEmpty()) return {};
    QList<QPointF> at;
    at.reserve(line.at.size());
    for (const int32_t x : line.at) at.push_back(QPointF(x / 64.0, 0));
    QGlyphRun run;
    run.setRawFont(face.raw());
    run.setGlyphIndexes(line.glyphs);
    run.setPositions(at);
    return {run};
  }
  thread_local Recent<QList<QGlyphRun>> runs;
  return runs.get(font, utf8, [&] { return toolkitRuns(face.font(), text); });
}

int64_t toolkitShapings() { return shapings.load(std::memory_order_relaxed); }

QList<QGlyphRun> toolkitRuns(const QFont& font, const QString& text) {
  shapings.fetch_add(1, std::memory_order_relaxed);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  QList<QGlyphRun> runs;
  if (!line.isValid()) return runs;
  const QPointF toBaseline(-line.position().x(), -(line.position().y() + line.ascent()));
  for (QGlyphRun run : line.glyphRuns()) {
    QList<QPointF> at = run.positions();
    for (QPointF& p : at) p += toBaseline;
    run.setPositions(at);
    runs.push_back(run);
  }
  return runs;
}

}  // namespace rt::report
