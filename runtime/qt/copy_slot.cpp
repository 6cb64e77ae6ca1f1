#include "runtime/qt/copy_slot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace rt::qt {
namespace {

constexpr int kMostCopies = 16;

// FNV-1a: the same folder gives the same name in every build of the program.
std::string hashed(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i, h >>= 4) out += digits[h & 15];
  return out;
}

// The lock files' common start: in the user's runtime folder, else in /tmp under the
// user's number. Copies on another display are on another screen: they count apart.
std::string lockStem(const std::string& dataFolder) {
  std::error_code ec;
  std::string folder = std::filesystem::weakly_canonical(dataFolder, ec).lexically_normal().string();
  if (ec) folder = dataFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string key = hashed(folder + "\n" + (display ? display : "") + "\n" + (wayland ? wayland : ""));
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/zandrel-" + key + "-";
  return "/tmp/zandrel-" + std::to_string(getuid()) + "-" + key + "-";
}

}  // namespace

CopySlot::CopySlot(const std::string& dataFolder) {
  const std::string stem = lockStem(dataFolder);
  for (int n = 0; n < kMostCopies; ++n) {
    const std::string path = stem + std::to_string(n) + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;  // no lock can be taken here: count as the first
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      number_ = n;
      return;
    }
    close(fd);
  }
}

CopySlot::~CopySlot() {
  if (fd_ >= 0) close(fd_);
}

CopySlot::CopySlot(CopySlot&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), number_(std::exchange(other.number_, 0)) {}

CopySlot& CopySlot::operator=(CopySlot&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    number_ = std::exchange(other.number_, 0);
  }
  return *this;
}

}  // namespace rt::qt
