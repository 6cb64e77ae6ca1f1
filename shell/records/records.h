// Every data file of the program: its record layout, keys, memos and blobs.
#pragma once

#include <span>
#include <string_view>

#include "runtime/value/layout.h"
#include "shell/records/areacode.h"
#include "shell/records/cards.h"
#include "shell/records/checks.h"
#include "shell/records/company.h"
#include "shell/records/config.h"
#include "shell/records/dynalbls.h"
#include "shell/records/help.h"
#include "shell/records/informat.h"
#include "shell/records/inventor.h"
#include "shell/records/mail.h"
#include "shell/records/orders.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"
#include "shell/records/web.h"
#include "shell/records/zip.h"

namespace rec {

// The 17 data files, names file first and the tag file last.
std::span<const rt::Layout* const> allLayouts();

// The data file with this label, ignoring case ("mail", "TagFile_"); nullptr when none.
const rt::Layout* findLayout(std::string_view label);

}  // namespace rec
