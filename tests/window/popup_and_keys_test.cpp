#include <gtest/gtest.h>

#include "runtime/window/event.h"
#include "runtime/window/popup.h"

namespace zt {
namespace {

// Item as written in the test table: "-" separator, otherwise flags then text.
std::string show(const rt::PopupItem& i) {
  if (i.separator) return "-";
  std::string s;
  if (i.disabled) s += "~";
  if (i.checkable) s += i.checked ? "[x]" : "[ ]";
  return s + i.text;
}

TEST(Popup, ParsesItemsSeparatorsAndMarkers) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"", {}},
      {"&Select", {"&Select"}},
      {"a|b|c", {"a", "b", "c"}},
      {"a|-|b", {"a", "-", "b"}},
      {"+Tagged|-Untagged", {"[x]Tagged", "[ ]Untagged"}},
      {"~Gone|~+Both|+~Both", {"~Gone", "~[x]Both", "~[x]Both"}},
      {"-", {"-"}},
      {"--x", {"[ ]-x"}},             // only the first "-" is a marker
      {"100%% done", {"100%% done"}},  // "%%" is kept as written
      {"a||b", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& i : rt::parsePopup(c.text)) got.push_back(show(i));
    EXPECT_EQ(got, c.items) << c.text;
  }
}

TEST(Popup, ChoiceNumbersSkipSeparators) {
  const auto items = rt::parsePopup("a|-|b|-|c");
  const int want[] = {1, 0, 2, 0, 3};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(rt::popupChoice(items, i), want[i]) << i;
  EXPECT_EQ(rt::popupChoice(items, 9), 0);
}

TEST(Keys, NamesAndCodesRoundTrip) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"Enter", rt::key::Enter},
      {"ctrl+pgdn", rt::key::Ctrl | rt::key::PgDn},
      {"Shift+Up", rt::key::Shift | rt::key::Up},
      {"Ctrl+Shift+Home", rt::key::Ctrl | rt::key::Shift | rt::key::Home},
      {"MouseRight", rt::key::MouseRight},
      {"MouseLeft2", rt::key::MouseLeft2},
      {"a", 'a'},
      {"Shift+A", (rt::key::Base + 'A') | rt::key::Shift},
      {"Shift+a", (rt::key::Base + 'A') | rt::key::Shift},
      {"Ctrl+'", (rt::key::Base + '\'') | rt::key::Ctrl},
      {"Ctrl++", (rt::key::Base + '+') | rt::key::Ctrl},
      {"F5", rt::key::F1 + 4},
      {"\xC3\xA9", 0xE9},      // e acute, written in UTF-8: its code-page byte
      {"\xE2\x82\xAC", 0x80},  // the euro sign sits below 0xA0 in the code page
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::key::parse(c.name), c.code) << c.name;
    EXPECT_EQ(rt::key::parse(rt::key::name(c.code)), c.code) << c.name << " -> " << rt::key::name(c.code);
  }
  for (const char* bad : {"", "Ctrl+", "Hyper+X", "Ctrl+MouseLeft", "Enterprise", "\xD0\x96" /* not in the code page */})
    EXPECT_FALSE(rt::key::parse(bad)) << bad;
}

}  // namespace
}  // namespace zt
