/*
 * Keeps one table of pointers to the constant layouts; allLayouts returns a view of it without
 * copying, and findLayout searches it from the front.
 */
#include "shell/records/records.h"

#include "runtime/value/text.h"

namespace rec {

namespace {

constexpr const rt::Layout* kLayouts[] = {
    &MAIL, &CHECKS, &BLANK,    &PAYEE, &ORDERS,   &COMPANY, &INVENTOR, &ZIP,      &AREACODE,
    &WEB,  &CARDS,  &INFORMAT, &HELP,  &DYNALBLS, &PLF,     &CONFIG,   &TagFile_,
};

}  // namespace

std::span<const rt::Layout* const> allLayouts() { return kLayouts; }

const rt::Layout* findLayout(std::string_view label) {
  // The first match wins, so labels must differ by more than case.
  for (const rt::Layout* layout : kLayouts)
    if (rt::compareNoCase(layout->label, label) == 0) return layout;
  return nullptr;
}

}  // namespace rec
