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
// the time until the process has ended. The data folder is one of this run under TMPDIR;
// ZANDREL_BIN and PLFWRITE_BIN name other binaries.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

void Headless(benchmark::State& state) { measure(state, {"--scenario", "start.scn"}, false); }
void QtOffscreen(benchmark::State& state) {
  measure(state, {"--scenario", "start.scn", "--screenshots", (kData / "shots").string()}, true);
}

BENCHMARK(Headless)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(QtOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  gHere = fs::absolute(fs::path(argv[0])).parent_path();
  return program_bench::run(argc, argv, {});
}
