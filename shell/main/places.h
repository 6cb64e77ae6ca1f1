// Where the program finds its own files once installed, and where its data lives when it
// is started from the desktop's menu.
#pragma once

#include <optional>
#include <string>

namespace zandrel {

// The folder of the running program's executable.
std::string programFolder();

// The stored window definitions installed beside the program (PREFIX/share/zandrel/windows
// for PREFIX/bin/zandrel), when there are; otherwise the source tree's stay in use.
std::optional<std::string> installedDefinitions(const std::string& programFolder);

// The user's data folder: $ZANDREL_DATA when set, else zandrel/ in the XDG data home
// ($XDG_DATA_HOME, by default ~/.local/share).
std::string userDataFolder();

// Creates `folder` when missing and, when it has no branding file, has the branding tool
// beside the program write one named "Zandrel"; then makes it the current folder. An
// empty result means success; otherwise what went wrong, for the user.
std::string enterDataFolder(const std::string& folder, const std::string& programFolder);

}  // namespace zandrel
