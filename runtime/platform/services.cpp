// The installed set of services; program code reaches them through the free functions.
#include <mutex>

#include "runtime/platform/platform.h"
#include "runtime/window/program.h"

namespace rt::platform {
namespace {

std::mutex gMutex;

Services& installed() {
  static Services s = linuxServices();
  return s;
}

}  // namespace

void install(Services services) {
  std::lock_guard lock(gMutex);
  installed() = std::move(services);
}

void useLinux() { install(linuxServices()); }
void useRecording() { install(recordingServices()); }

// The call runs without the lock: a stand-in reports through the presenter, and a
// program thread must not hold a lock of ours while it does.
void playSound(const std::string& file) {
  Sound* s;
  {
    std::lock_guard lock(gMutex);
    s = installed().sound.get();
  }
  s->play(file);
}

bool startProgram(const std::string& commandLine) {
  Programs* p;
  {
    std::lock_guard lock(gMutex);
    p = installed().programs.get();
  }
  return p->start(commandLine);
}

bool openAddress(const std::string& address) {
  const auto first = address.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  Opener* o;
  {
    std::lock_guard lock(gMutex);
    o = installed().opener.get();
  }
  if (o->open(address)) return true;
  const std::string shown = address.substr(first, address.find_last_not_of(" \t\r\n") - first + 1);
  message("This address cannot be opened: " + shown + "\nOnly web and e-mail addresses are opened.", "Open Address",
          MessageIcon::Exclamation);
  return false;
}

bool dialNumber(const DialRequest& request) {
  Telephony* t;
  {
    std::lock_guard lock(gMutex);
    t = installed().telephony.get();
  }
  return t->dial(request);
}

}  // namespace rt::platform
