#include "shell/main/places.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Runs a program and waits for it; its exit status, or -1 when it could not run.
int runAndWait(const std::string& program, std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The branding tool: installed beside the program, or in the build tree's tools/.
std::string brandingTool(const std::string& programFolder) {
  for (const char* place : {"plfwrite", "tools/plfwrite"}) {
    const fs::path p = fs::path(programFolder) / place;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

}  // namespace

std::string programFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

std::optional<std::string> installedDefinitions(const std::string& programFolder) {
  const fs::path windows = fs::path(programFolder).parent_path() / "share" / "zandrel" / "windows";
  std::error_code ec;
  if (fs::is_directory(windows, ec)) return windows.string();
  return std::nullopt;
}

std::string userDataFolder() {
  if (const char* data = std::getenv("ZANDREL_DATA"); data && *data) return data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return (fs::path(xdg) / "zandrel").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".local" / "share" / "zandrel").string();
}

std::string enterDataFolder(const std::string& folder, const std::string& programFolder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "The data folder " + folder + " cannot be created: " + ec.message() + ".";
  fs::current_path(folder, ec);
  if (ec) return "The data folder " + folder + " cannot be opened: " + ec.message() + ".";
  // The branding file is the one data file the program never creates; its own tool does,
  // once, on the first start.
  if (fs::exists("PLF.KVD", ec)) return {};
  const std::string tool = brandingTool(programFolder);
  if (tool.empty()) return "The branding tool plfwrite is not installed beside the program.";
  if (runAndWait(tool, {"--name", "Zandrel", "PLF.KVD"}) != 0)
    return "The branding tool could not write PLF.KVD in " + folder + ".";
  return {};
}

}  // namespace zandrel
