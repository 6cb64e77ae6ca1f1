// Start-up of the real program, from the process starting to the main menu accepting
// input. Each run starts the zandrel binary beside this one on a scenario that clicks the
// splash away at once (so its three seconds do not count), waits for the main menu and
// closes it. The scenario runner writes "> expect active ..." only once the program
// rests in the main menu's accept loop; the program writes to a pseudo terminal, so that
// line arrives the moment it is written, and its arrival is the time measured.
//
//   bench_startup [--benchmark_filter=...]
//
// Headless: the scripted presenter alone. QtOffscreen: the same run with every window
// also drawn by the Qt presenter on the offscreen platform; that run saves a picture of
// each window as it opens, so it includes encoding two PNG files. Counter to_exit_ms:
// the time until the process has ended.
//
// Desktop: the program as a user starts it, on a virtual screen (Xvfb, started by the
// benchmark; skipped where it is not installed), with no scenario: the time from the
// process starting to the splash's first paint, plus the time from the program closing
// the splash to the main menu's first paint, both as the program writes them into its
// paint log (ZANDREL_PAINT_LOG, runtime/qt/paint_log.h). The splash's own three seconds
// on screen are the one part left out, and with them what the program does while the
// splash is up: it makes the main menu's icons, cursors and fonts and builds and draws
// the menu once off screen then (a click on the splash the moment it shows waits for it).
// Counters to_splash_ms and splash_to_menu_ms.
//
// DesktopBare: its bare side, bare_window (one Qt Widgets window with a label, linked
// against Qt alone), started and timed the same way from the process starting to its
// window's first paint: what Qt itself needs on this machine before anything of the
// program's runs.
//
// The data folder is one of this run under TMPDIR; ZANDREL_BIN, PLFWRITE_BIN and
// BARE_WINDOW_BIN name other binaries.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/program_bench.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kData = program_bench::dataRoot("startup");
const char* const kScenario =
    "click\n"
    "expect active \"Zandrel  Version 5.55b\"\n"
    "close\n"
    "expect exit 0\n";
const std::string kMenuReady = "> expect active";

fs::path gHere;  // the folder of this binary

fs::path binary(const char* variable, const fs::path& besideUs) {
  if (const char* v = std::getenv(variable); v && *v) return v;
  return gHere / besideUs;
}

struct Timing {
  double toMenu = -1;  // seconds; negative when the menu never became ready
  double toExit = 0;
  bool passed = false;
  std::string transcript;
};

// Starts the program in the data folder on a pseudo terminal and reads what it writes.
Timing runOnce(const std::vector<std::string>& args, bool offscreen) {
  const fs::path zandrel = binary("ZANDREL_BIN", "../zandrel");
  std::vector<char*> argv{const_cast<char*>(zandrel.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  Timing t;
  const auto start = Clock::now();
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) return t;
  if (pid == 0) {
    if (chdir(kData.c_str()) != 0) _exit(126);
    if (offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the program has ended (EIO once the terminal's other side closed)
    t.transcript.append(buffer, static_cast<size_t>(n));
    if (t.toMenu < 0 && t.transcript.find(kMenuReady) != std::string::npos)
      t.toMenu = std::chrono::duration<double>(Clock::now() - start).count();
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  t.toExit = std::chrono::duration<double>(Clock::now() - start).count();
  close(terminal);
  t.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && t.transcript.find("passed") != std::string::npos;
  return t;
}

// The data folder with its branding file and the scenario, prepared once. The first run
// creates CONFIG; every timed run then starts as a user's does, on files that exist.
bool prepare(benchmark::State& state) {
  static bool ready = false;
  if (ready) return true;
  fs::remove_all(kData);
  fs::create_directories(kData);
  std::ofstream(kData / "start.scn") << kScenario;
  const fs::path plfwrite = binary("PLFWRITE_BIN", "../tools/plfwrite");
  const std::string command = "cd '" + kData.string() + "' && '" + plfwrite.string() + "' --name 'Acme Builder' PLF.KVD";
  if (std::system(command.c_str()) != 0) {
    state.SkipWithError(("cannot write PLF.KVD with " + plfwrite.string()).c_str());
    return false;
  }
  if (!runOnce({"--scenario", "start.scn"}, false).passed) {
    state.SkipWithError("the start scenario fails; run the program on it by hand to see why");
    return false;
  }
  ready = true;
  return true;
}

void measure(benchmark::State& state, const std::vector<std::string>& args, bool offscreen) {
  if (!prepare(state)) return;
  double exits = 0;
  for (auto _ : state) {
    fs::remove_all(kData / "shots");
    const Timing t = runOnce(args, offscreen);
    if (!t.passed || t.toMenu < 0) {
      state.SkipWithError(("the run failed:\n" + t.transcript).c_str());
      return;
    }
    state.SetIterationTime(t.toMenu);
    exits += t.toExit;
  }
  state.counters["to_exit_ms"] = benchmark::Counter(exits * 1000, benchmark::Counter::kAvgIterations);
}

// ---- On a virtual screen ----

// Whether `tool` is a program on the PATH.
bool onPath(const std::string& tool) {
  return std::system(("command -v '" + tool + "' >/dev/null 2>&1").c_str()) == 0;
}

// A virtual screen of this run, started on a display number it picks itself and ended
// with the benchmark.
class VirtualScreen {
 public:
  VirtualScreen() {
    int fds[2];
    if (!onPath("Xvfb") || pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    // The server writes its display number once it accepts clients.
    while (pid_ > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualScreen() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;
  const std::string& display() const { return display_; }  // empty: none

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Paints {
  double toSplash = -1, splashToMenu = -1;  // seconds
};

// One start of `program` on `display` up to its first paint, and for the program (not
// `bare`) on to the main menu's first paint; then it is ended. The times from its paint
// log; negative when that paint did not come in time.
Paints desktopRun(const std::string& display, const fs::path& program, bool bare) {
  const fs::path log = kData / "paint.log";
  fs::remove(log);
  Paints t;
  const int64_t start = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  const pid_t pid = fork();
  if (pid < 0) return t;
  if (pid == 0) {
    if (chdir(kData.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("ZANDREL_PAINT_LOG", log.c_str(), 1);
    // No session bus: an address that leads nowhere fails at once instead of starting one.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (kData / "no-session-bus").string()).c_str(), 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Lines "<ns> paint <window> <title>" and "<ns> close <window>": the first window
  // painted is the splash, the next one painted after the splash closed the main menu.
  int64_t splashPaint = 0, splashClose = 0, menuPaint = 0;
  int splash = 0;
  const auto done = [&] { return bare ? splashPaint != 0 : menuPaint != 0; };
  for (int polls = 0; polls < 30000 && !done(); ++polls) {
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line) && !done()) {
      std::istringstream words(line);
      long long ns = 0;
      std::string what;
      int window = 0;
      if (!(words >> ns >> what >> window)) break;  // a line still being written
      if (what == "paint" && !splash) {
        splash = window;
        splashPaint = ns;
      } else if (what == "close" && window == splash) {
        splashClose = ns;
      } else if (what == "paint" && splashClose && window != splash) {
        menuPaint = ns;
      }
    }
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (waitpid(pid, nullptr, WNOHANG) == pid) return t;  // it ended on its own
  }
  kill(pid, SIGTERM);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (!done()) return t;
  t.toSplash = static_cast<double>(splashPaint - start) / 1e9;
  t.splashToMenu = bare ? 0 : static_cast<double>(menuPaint - splashClose) / 1e9;
  return t;
}

// The virtual screen every desktop run shares; empty when there is none.
const std::string& screen() {
  static VirtualScreen screen;
  return screen.display();
}

void Desktop(benchmark::State& state) {
  if (!prepare(state)) return;
  if (screen().empty()) {
    state.SkipWithError("no virtual screen: Xvfb is not installed or did not start");
    return;
  }
  double toSplash = 0, toMenu = 0;
  for (auto _ : state) {
    const Paints p = desktopRun(screen(), binary("ZANDREL_BIN", "../zandrel"), false);
    if (p.splashToMenu < 0) {
      state.SkipWithError("the main menu was not painted within 30 seconds of the start");
      return;
    }
    state.SetIterationTime(p.toSplash + p.splashToMenu);
    toSplash += p.toSplash;
    toMenu += p.splashToMenu;
  }
  state.counters["to_splash_ms"] = benchmark::Counter(toSplash * 1000, benchmark::Counter::kAvgIterations);
  state.counters["splash_to_menu_ms"] = benchmark::Counter(toMenu * 1000, benchmark::Counter::kAvgIterations);
}

void DesktopBare(benchmark::State& state) {
  if (!prepare(state)) return;
  if (screen().empty()) {
    state.SkipWithError("no virtual screen: Xvfb is not installed or did not start");
    return;
  }
  for (auto _ : state) {
    const Paints p = desktopRun(screen(), binary("BARE_WINDOW_BIN", "bare_window"), true);
    if (p.toSplash < 0) {
      state.SkipWithError("the bare window was not painted within 30 seconds of the start");
      return;
    }
    state.SetIterationTime(p.toSplash);
  }
}

void Headless(benchmark::State& state) { measure(state, {"--scenario", "start.scn"}, false); }
void QtOffscreen(benchmark::State& state) {
  measure(state, {"--scenario", "start.scn", "--screenshots", (kData / "shots").string()}, true);
}

BENCHMARK(Headless)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(QtOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Each run shows the splash for its three seconds: a few runs only.
BENCHMARK(Desktop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(DesktopBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void ratios(program_bench::RatioReporter& r) {
  r.ratio("Desktop/iterations:4/manual_time", "DesktopBare/iterations:8/manual_time",
          "Desktop: start to the splash's first paint plus its close to the main menu's first paint, over a bare "
          "Qt window's start to its first paint");
}

}  // namespace

int main(int argc, char** argv) {
  gHere = fs::absolute(fs::path(argv[0])).parent_path();
  return program_bench::run(argc, argv, {.ratios = ratios});
}
