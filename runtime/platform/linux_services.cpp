// The Linux services: programs are started with posix_spawn (never through a shell),
// detached from this process's input and output, and reaped in the background.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/platform/platform.h"

extern char** environ;

namespace rt::platform {

std::string findProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    const std::string full = (dir.empty() ? "." : dir) + "/" + name;
    struct stat st {};
    if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0) return full;
    start = end + 1;
  }
  return {};
}

namespace {

// Starts argv[0] (a full path) with the rest as its arguments; does not wait for it.
bool spawnDetached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// Done when one of the candidates started, NoProgram when none is installed (or none
// could be started).
Outcome startFirst(const std::vector<std::vector<std::string>>& candidates) {
  for (const auto& c : candidates) {
    const std::string full = findProgram(c.front());
    if (full.empty()) continue;
    if (spawnDetached(full, {c.begin() + 1, c.end()})) return Outcome::Done;
  }
  return Outcome::NoProgram;
}

std::string dataFolder() {
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : here.string();
}

class LinuxSound : public Sound {
 public:
  void play(const std::string& file) override {
    for (const auto& path : soundCandidates(file, dataFolder())) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      std::vector<std::vector<std::string>> players{{"paplay", path}, {"pw-play", path}};
      if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0) players.push_back({"aplay", "-q", path});
      startFirst(players);
      return;
    }
  }
};

class LinuxPrograms : public Programs {
 public:
  // A document it names is a file of the data folder in any letter case; when it is not
  // there nothing starts.
  Outcome start(const std::string& commandLine) override {
    const std::string folder = dataFolder();
    const DocumentLookup inFolder = [&](const std::string& name) { return findDocument(name, folder); };
    if (!missingDocument(commandLine, inFolder).empty()) return Outcome::NoDocument;
    return startFirst(programCandidates(commandLine, folder, inFolder));
  }
};

class LinuxOpener : public Opener {
 public:
  Outcome open(const std::string& address) override {
    const auto url = webAddress(address);
    if (!url) return Outcome::Refused;
    return startFirst({{"xdg-open", *url}});
  }
};

class LinuxTelephony : public Telephony {
 public:
  // The desktop's handler of tel: addresses dials; the texts naming the call have no
  // place in such an address.
  Outcome dial(const DialRequest& request) override {
    const auto tel = telAddress(request.destination);
    if (!tel) return Outcome::Refused;
    return startFirst({{"xdg-open", *tel}});
  }
};

}  // namespace

Services linuxServices() {
  Services s;
  s.sound = std::make_unique<LinuxSound>();
  s.programs = std::make_unique<LinuxPrograms>();
  s.opener = std::make_unique<LinuxOpener>();
  s.telephony = std::make_unique<LinuxTelephony>();
  return s;
}

}  // namespace rt::platform
