// A print service that takes every connection and never answers, as a daemon that was
// stopped or a hung print server does: a socket listening where nobody accepts.
// CUPS_SERVER names it while it lives; a thread that asked the print service's library
// before must read the variable again (cupsSetServer(nullptr)).
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace testing_printing {

class SilentService {
 public:
  explicit SilentService(const std::string& path) {
    if (const char* before = std::getenv("CUPS_SERVER")) kept_ = before;
    had_ = std::getenv("CUPS_SERVER") != nullptr;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, path.c_str(), sizeof(at.sun_path) - 1);
    ::unlink(path.c_str());
    listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0 && ::listen(fd_, 128) == 0;
    ::setenv("CUPS_SERVER", path.c_str(), 1);
  }
  ~SilentService() {
    if (fd_ >= 0) ::close(fd_);
    if (had_) ::setenv("CUPS_SERVER", kept_.c_str(), 1);
    else ::unsetenv("CUPS_SERVER");
  }
  SilentService(const SilentService&) = delete;
  SilentService& operator=(const SilentService&) = delete;
  bool listening() const { return listening_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
  bool had_ = false;
  std::string kept_;
};

}  // namespace testing_printing
