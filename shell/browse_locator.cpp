// The browse's locators (typing on the list, the step locator, the entry on the tab) and
// its scroll thumb (stops between the first and the last key, and dragging the thumb).
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "runtime/value/codepage.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/browse.h"
#include "shell/thumb_stops.h"

namespace shell {
namespace {

constexpr size_t kLocatorLength = 30;

bool isText(const rt::Field& f) { return f.type == rt::FieldType::String; }

// The largest value a numeric field holds, or the lowest when `negative`.
rt::Decimal limitOf(const rt::Field& f, bool negative) {
  int64_t high = 0, low = 0;
  switch (f.type) {
    case rt::FieldType::Short:
      high = std::numeric_limits<int16_t>::max();
      low = std::numeric_limits<int16_t>::min();
      break;
    case rt::FieldType::Long:
      high = std::numeric_limits<int32_t>::max();
      low = std::numeric_limits<int32_t>::min();
      break;
    case rt::FieldType::Byte:
      high = 255;
      break;
    case rt::FieldType::Decimal: {
      std::string nines = "0";
      nines.append(static_cast<size_t>(f.digits - f.places), '9');
      nines += '.';
      nines.append(static_cast<size_t>(f.places), '9');
      const rt::Decimal d = rt::Decimal::read(nines);
      return negative ? -d : d;
    }
    default:
      return rt::Decimal();
  }
  return negative ? rt::Decimal(low) : rt::Decimal(high);
}

// A number into a numeric field, clamped to what the field holds ("99999" in a SHORT
// locates at its highest value rather than at nothing).
void setClamped(rt::Record& r, const rt::Field& f, const rt::Decimal& value) {
  if (f.type == rt::FieldType::Real) return r.setReal(f, value.toDouble());
  if (!r.setNumber(f, value)) r.setNumber(f, limitOf(f, value.isNegative()));
}

void blank(rt::Record& r, const rt::Field& f) {
  if (isText(f)) r.setString(f, "");
  else if (f.type == rt::FieldType::Real) r.setReal(f, 0);
  else r.setNumber(f, rt::Decimal());
}

unsigned char firstChar(const std::vector<unsigned char>& image, const rt::Field& f) {
  return f.offset < image.size() ? image[f.offset] : ' ';
}

// The first of `stops` that is not `below` the key: by halves where the stops ascend,
// otherwise one by one from the first.
template <typename Stop, typename Below>
size_t firstNotBelow(const std::vector<Stop>& stops, bool ascending, Below below) {
  if (ascending) return static_cast<size_t>(std::partition_point(stops.begin(), stops.end(), below) - stops.begin());
  size_t k = 0;
  while (k < stops.size() && below(stops[k])) ++k;
  return k;
}

}  // namespace

const rt::Field* Browse::locatorField() const {
  const SortOrder& o = order();
  if (o.parts.field) return o.parts.field;
  return o.key && o.key->count > 0 ? o.key->components[0].field : nullptr;
}

// A locator positions by its own field: the key's other components start from their
// lowest values, not from whatever record was highlighted.
void Browse::clearOtherComponents() {
  const SortOrder& o = order();
  if (!o.key) return;
  for (const rt::KeyComponent& c : o.key->parts())
    if (c.field != locatorField()) blank(file().rec, *c.field);
}

void Browse::locatorIntoField() {
  if (order_ == 0) return;
  const rt::Field* f = locatorField();
  const Locator kind = order().parts.locator;
  if (!f || kind == Locator::None || kind == Locator::Step) return;
  const std::string& text = orders_[static_cast<size_t>(order_ - 1)].locator;
  if (isText(*f)) file().rec.setString(*f, text);
  else setClamped(file().rec, *f, rt::Decimal::read(text));
}

void Browse::typed(int key) {
  const Locator kind = order().parts.locator;
  if (kind == Locator::None || !locatorField()) return;
  int c = 0;
  if (key == rt::key::Space) c = ' ';
  else if (key == rt::key::Backspace) c = -1;
  else if (rt::key::isCharacter(key)) c = key;
  if (c == 0) return;  // a key that gives no character
  if (kind == Locator::Step) {
    // A blank walks nowhere: no key field starts with one.
    if (c > 0 && c != ' ') stepLocator(static_cast<unsigned char>(c));
    return;
  }
  std::string& text = orders_[static_cast<size_t>(order_ - 1)].locator;
  if (c < 0) {
    if (text.empty()) return;
    text.pop_back();
  } else {
    if (text.size() >= kLocatorLength) return;
    text += static_cast<char>(c);
  }
  locatorIntoField();
  clearOtherComponents();
  resetAtKeyValues();
}

// The same letter again and again walks through the records whose key field starts with
// it, then starts over at the first of them.
void Browse::stepLocator(unsigned char c) {
  const rt::Field& f = *locatorField();
  const auto starts = [&] {
    return !rows_.empty() &&
           rt::upperChar(firstChar(rows_[static_cast<size_t>(selected_ - 1)].image, f)) == rt::upperChar(c);
  };
  if (starts()) {
    scroll(rt::EventKind::ScrollDown);
    if (starts()) return;
  }
  file().rec.setString(f, std::string(1, static_cast<char>(c)));
  clearOtherComponents();
  resetAtKeyValues();
}

void Browse::entryAccepted() {
  const rt::Field* f = locatorField();
  if (!f || order().parts.locator == Locator::None) return;
  const rt::Record& r = file().rec;
  std::string text = isText(*f) ? std::string(rt::clip(r.getString(*f))) : r.getNumber(*f).plain();
  if (isText(*f) ? rt::isBlank(text) : r.getNumber(*f).isZero()) return;
  text.resize(std::min(text.size(), kLocatorLength));
  orders_[static_cast<size_t>(order_ - 1)].locator = text;
  clearOtherComponents();
  resetAtKeyValues();
  window().select(list_);
}

// 100 stops between the key values of the first and the last record the list can show.
// While nobody changed the file since they were made for the same order and tags, the
// ends are where they were (a list regaining the focus, a tag set), and are not read again.
void Browse::prepareStops() {
  const StopsMade made{file().changeMark(), order_, showTagged_ ? knownTags_ : nullptr};
  const bool unchanged = made == stopsMade_ && made.mark.others >= 0;
  if (unchanged && (!textStops_.empty() || !numberStops_.empty())) return;
  if (stopsKept(made)) return;
  textStops_.clear();
  numberStops_.clear();
  stopsMade_ = StopsMade{};
  const Stops kind = order().parts.stops;
  const rt::Field* f = locatorField();
  if (kind == Stops::None || !f || failed_) return;
  const auto edge = [&](int dir, std::string& text, rt::Decimal& number) {
    view_.setToStart();
    while (read(dir))
      if (passes(tagged())) {
        text = file().rec.getString(*f);
        number = file().rec.getNumber(*f);
        return true;
      }
    return false;
  };
  std::string lowText, highText;
  rt::Decimal low, high;
  // One record at each end; a filter may pass over many before the first or last one it
  // lets through, so the reads grow from one row while it refuses.
  file().readAhead(1);
  const bool any = edge(+1, lowText, low) && edge(-1, highText, high);
  file().readAhead(0);
  copyRow();  // the reads went through the buffer
  if (!any || failed_) return;
  stopsMade_ = made;
  if (kind == Stops::Text) {
    TextStops gen;
    SetupTextStops(gen, f->size, kStopUpper, 0, lowText, highText);
    for (int k = 1; k <= kStopCount; ++k) textStops_.push_back(NextTextStop(gen));
  } else {
    NumericStops gen;
    SetupNumericStops(gen, low, high);
    for (int k = 1; k <= kStopCount; ++k) numberStops_.push_back(NextNumericStop(gen));
  }
  stopsChanged();
}

// The stops leave with their order, kept for when it is chosen again.
void Browse::keepStops() {
  const int order = stopsMade_.order;
  if (order >= 1 && (!textStops_.empty() || !numberStops_.empty())) {
    if (keptStops_.size() < static_cast<size_t>(order)) keptStops_.resize(static_cast<size_t>(order));
    KeptStops& kept = keptStops_[static_cast<size_t>(order - 1)];
    kept.made = std::move(stopsMade_);
    kept.text.swap(textStops_);
    kept.number.swap(numberStops_);
  }
  textStops_.clear();
  numberStops_.clear();
  stopsMade_ = StopsMade{};
}

// The stops kept for the order now shown, when they were made from what `made` says.
bool Browse::stopsKept(const StopsMade& made) {
  if (made.mark.others < 0 || made.order < 1 || keptStops_.size() < static_cast<size_t>(made.order)) return false;
  KeptStops& kept = keptStops_[static_cast<size_t>(made.order - 1)];
  if (!(kept.made == made) || (kept.text.empty() && kept.number.empty())) return false;
  textStops_.swap(kept.text);
  numberStops_.swap(kept.number);
  kept.text.clear();
  kept.number.clear();
  kept.made = StopsMade{};
  stopsMade_ = made;
  stopsChanged();
  return true;
}

// Stops made between a first and a last key ascend, but a key's characters outside the
// stops' alphabet can leave its end stop out of line: the thumb's search goes by halves
// only over stops seen to ascend.
void Browse::stopsChanged() {
  if (!textStops_.empty())
    stopsAscend_ = std::is_sorted(textStops_.begin(), textStops_.end(),
                                  [](const std::string& a, const std::string& b) { return rt::compareClipped(a, b) < 0; });
  else stopsAscend_ = std::is_sorted(numberStops_.begin(), numberStops_.end());
}

// The thumb stands at the first stop that is not below the highlighted key.
void Browse::stopsThumb() {
  const rt::Field* f = locatorField();
  if (!f) return;
  size_t k = 0;
  if (!textStops_.empty()) {
    const std::string key = rt::upper(rt::clip(file().rec.stringView(*f)));
    k = firstNotBelow(textStops_, stopsAscend_, [&](const std::string& s) { return rt::compareClipped(s, key) < 0; });
  } else if (!numberStops_.empty()) {
    const rt::Decimal key = file().rec.getNumber(*f);
    k = firstNotBelow(numberStops_, stopsAscend_, [&](const rt::Decimal& s) { return s < key; });
  } else {
    return;
  }
  const int stop = static_cast<int>(k) + 1;
  thumb_ = stop <= 1 ? 0 : std::min(stop, 100);
}

void Browse::drag(int position) {
  if (rows_.empty()) return;
  if (position <= 1) return window().post(rt::EventKind::ScrollTop, list_);
  if (position >= 100) return window().post(rt::EventKind::ScrollBottom, list_);
  const rt::Field* f = locatorField();
  const size_t k = static_cast<size_t>(position - 1);
  if (!f || (textStops_.empty() && numberStops_.empty())) return;
  if (!textStops_.empty()) file().rec.setString(*f, textStops_[k]);
  else setClamped(file().rec, *f, numberStops_[k]);
  clearOtherComponents();
  resetAtKeyValues();
}

}  // namespace shell
