// Every label, card and envelope layout filled to the last position of every field with
// the widest capital: each text stays inside its own label or card, no two texts overlap,
// and no background drawn after a text covers it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include <QFontMetricsF>

#include "runtime/report/metrics.h"
#include "runtime/report/qt_font.h"
#include "runtime/report/render.h"
#include "runtime/report/report.h"
#include "runtime/value/picture.h"
#include "runtime/window/definition.h"

namespace {

using rt::report::Box;
using rt::report::BoxItem;
using rt::report::Page;
using rt::report::TextRun;

// The longest value each field holds, in capitals.
std::map<std::string, std::string> longestValues(const rt::report::ReportDef& def) {
  std::map<std::string, std::string> values;
  for (const auto& band : def.details)
    for (const auto& c : band.controls)
      if (c.kind == rt::report::ControlKind::Field && !c.use.empty())
        values[c.use] = std::string(static_cast<size_t>(rt::Picture::parse(c.picture).width()), 'W');
  return values;
}

// A text's line as far as it is drawn: its advance and the font's line, cut to its clip.
Box drawnLine(const TextRun& t) {
  const Box whole{t.x, t.y, static_cast<int>(std::ceil(rt::report::textWidth(t.font, t.text))),
                  static_cast<int>(std::ceil(rt::report::lineMetrics(t.font).height))};
  return t.clip ? whole.intersected(*t.clip) : whole;
}

// A text's ink as far as it is drawn: the letters' own outline, cut to its clip. Lines of
// a larger font may stand closer than the font's line height, as the layouts place them;
// their letters still must not touch.
Box drawnInk(const TextRun& t) {
  const QRectF r = QFontMetricsF(rt::report::measuringFont(t.font)).tightBoundingRect(QString::fromStdString(t.text));
  const double k = rt::report::runScale(t.font);
  const double baseline = t.y + rt::report::lineMetrics(t.font).ascent;
  const int left = static_cast<int>(std::floor(t.x + r.left() * k));
  const int top = static_cast<int>(std::floor(baseline + r.top() * k));
  const Box whole{left, top, static_cast<int>(std::ceil(t.x + r.right() * k)) - left,
                  static_cast<int>(std::ceil(baseline + r.bottom() * k)) - top};
  return t.clip ? whole.intersected(*t.clip) : whole;
}

struct Sheet {
  const char* procedure;
  const char* what;
  int across, down;  // labels or cards on a page
};

class LabelCells : public ::testing::TestWithParam<Sheet> {};

TEST_P(LabelCells, EveryTextStaysInItsCellAndClearOfTheOthers) {
  const Sheet& sheet = GetParam();
  const auto def = rt::report::findReportDefinition(rt::definitionFolder(), sheet.procedure, "P1$REPORT");
  ASSERT_TRUE(def);
  const auto& band = *def->detail("detail");
  const auto values = longestValues(*def);
  rt::report::Report report(def, [&](const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  });
  report.open();
  for (int i = 0; i < sheet.across * sheet.down; ++i) report.print();
  report.finish();
  ASSERT_EQ(report.queue().size(), 1u) << "one sheet";
  const Page page = rt::report::readPageFile(report.queue().at(1));
  report.close();
  // ZR_KEEP_RENDERS naming a folder keeps the sheet there as a picture, to look at.
  if (const char* keep = std::getenv("ZR_KEEP_RENDERS"))
    rt::report::writePng(page, (std::filesystem::path(keep) / (std::string(sheet.what) + ".png")).string(), 100);

  std::vector<Box> cells;
  for (int row = 0; row < sheet.down; ++row)
    for (int col = 0; col < sheet.across; ++col)
      cells.push_back(Box{def->area.x + col * band.at.w, def->area.y + row * band.at.h, band.at.w, band.at.h});
  auto cellOf = [&](const Box& b) {
    for (size_t k = 0; k < cells.size(); ++k)
      if (cells[k].intersects(Box{b.x, b.y, 1, 1})) return static_cast<int>(k);
    return -1;
  };

  std::vector<std::pair<Box, std::string>> drawn;  // in painting order
  size_t texts = 0;
  for (const auto& item : page.items) {
    if (const auto* t = std::get_if<TextRun>(&item)) {
      const Box line = drawnLine(*t), ink = drawnInk(*t);
      const int k = cellOf(line);
      ASSERT_GE(k, 0) << '"' << t->text << "\" starts outside every cell";
      EXPECT_TRUE(cells[static_cast<size_t>(k)].contains(line))
          << '"' << t->text << "\" runs out of its cell " << k << ": " << line.x << ", " << line.y << " to "
          << line.right() << ", " << line.bottom();
      for (const auto& [other, text] : drawn)
        EXPECT_FALSE(other.intersects(ink)) << '"' << t->text << "\" at " << ink.x << ", " << ink.y << " overlaps \""
                                            << text << "\" at " << other.x << ", " << other.y;
      drawn.emplace_back(ink, t->text);
      ++texts;
    } else if (const auto* b = std::get_if<BoxItem>(&item)) {
      if (b->fill == rt::report::kNone) continue;
      const Box fill = b->clip ? b->at.intersected(*b->clip) : b->at;
      for (const auto& [ink, text] : drawn)
        EXPECT_FALSE(fill.intersects(ink)) << "a background painted after \"" << text << "\" covers it";
    }
  }
  EXPECT_GE(texts, cells.size() * 3) << "every cell filled";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LabelCells,
    ::testing::Values(Sheet{"VORNA031", "MailingLabels", 3, 10}, Sheet{"VORNA103", "ShippingLabels", 3, 3},
                      Sheet{"VORNA052", "InvoiceShippingLabels", 3, 3}, Sheet{"VORNA073", "Envelope", 1, 1},
                      Sheet{"VORNA114", "ReturnAddressLabels", 3, 10}, Sheet{"VORNA109", "CardStyle1", 2, 5},
                      Sheet{"VORNA112", "CardStyle2", 2, 5}, Sheet{"VORNA113", "CardStyle3", 2, 5},
                      Sheet{"VORNA115", "CardStyle4", 2, 5}, Sheet{"VORNA116", "CardStyle5", 2, 5},
                      Sheet{"VORNA117", "CardStyle6", 2, 5}, Sheet{"VORNA118", "CardStyle7", 2, 5}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
