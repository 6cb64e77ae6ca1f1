// A desktop that has the programs the services look for on PATH (an opener, a calculator,
// a word processor), as stand-ins that do nothing: with the recording services a test
// then hears of no missing program unless it takes one away.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_platform {

class StandInDesktop {
 public:
  StandInDesktop() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zr_desktop_XXXXXX").string();
    bin_ = mkdtemp(pattern.data());
    for (const char* name : {"xdg-open", "gnome-calculator", "lowriter"}) {
      const std::filesystem::path script = bin_ / name;
      std::ofstream(script) << "#!/bin/sh\nexit 0\n";
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    if (const char* p = std::getenv("PATH")) path_ = p;
    ::setenv("PATH", (bin_.string() + ":" + path_).c_str(), 1);
  }
  ~StandInDesktop() {
    ::setenv("PATH", path_.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(bin_, ec);
  }
  StandInDesktop(const StandInDesktop&) = delete;
  StandInDesktop& operator=(const StandInDesktop&) = delete;

 private:
  std::filesystem::path bin_;
  std::string path_;
};

}  // namespace testing_platform
