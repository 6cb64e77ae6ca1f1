/*
 * Copies a file to a new, time-stamped name in the same folder. copyAside() picks a free name,
 * copyBytes() fills it and syncs it, and the name is returned only after both succeeded.
 */
#include "runtime/file/copy_aside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "runtime/file/fd.h"
#include "runtime/value/date.h"

namespace rt::files {

namespace {

// Copies every byte of `from` into `to` and writes it through; 0 or an errno.
int copyBytes(int from, int to) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    // write() may take fewer bytes than asked, so the rest is offered again until the block is
    // out.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(to, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      done += w;
    }
  }
  return ::fsync(to) == 0 ? 0 : errno;
}

}  // namespace

std::string stampNow() {
  const YearMonthDay d = splitDate(today());
  const int s = secondsOfDay();
  char text[32];
  // With s = 50580, s / 3600 gives 14 and s / 60 % 60 gives 843 % 60 = 3, so the time reads
  // "1403".
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d", d.year, d.month, d.day, s / 3600, s / 60 % 60);
  return text;
}

std::string copyAside(const std::string& path, const std::string& why, int* err) {
  *err = 0;
  Fd from{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (from.fd < 0) {
    *err = errno;
    return {};
  }
  struct stat st {};
  if (::fstat(from.fd, &st) != 0) {
    *err = errno;
    return {};
  }
  const std::string base = path + "." + why + "-" + stampNow();
  for (int n = 1; n < 1000; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    // O_EXCL makes the test for a free name and its creation one step, so an existing copy is not
    // overwritten; a taken name leads on to "-2", "-3" and so forth up to "-999".
    Fd to{::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0666)};
    if (to.fd < 0 && errno == EEXIST) continue;
    if (to.fd < 0) {
      *err = errno;
      return {};
    }
    // A partial copy is removed, lest it be taken for a whole one.
    if ((*err = copyBytes(from.fd, to.fd)) != 0) {
      ::unlink(name.c_str());
      return {};
    }
    return name;
  }
  *err = EEXIST;
  return {};
}

}  // namespace rt::files
