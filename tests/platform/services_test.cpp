// The services themselves: the recording stand-ins show each request in a scenario's
// transcript; the Linux ones start the first installed stand-in, with every address as
// one argument and no shell in between (checked with little fake programs on PATH).
#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "runtime/headless/scenario.h"
#include "runtime/platform/platform.h"

namespace rt::platform {
namespace {

namespace fs = std::filesystem;

// A folder of fake programs that each append their name and arguments, one per line, to
// calls.txt; PATH holds only that folder while it lives.
class FakeDesktop {
 public:
  explicit FakeDesktop(std::initializer_list<const char*> programs) {
    root_ = fs::temp_directory_path() / ("zandrel-desktop-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "data");
    for (const char* name : programs) {
      const fs::path script = root_ / "bin" / name;
      // One printf: one write, so the lines of two programs running at once do not mix.
      std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >> '" << (root_ / "calls.txt").string()
                            << "'\n";
      fs::permissions(script, fs::perms::owner_all);
    }
    if (const char* p = std::getenv("PATH")) path_ = p;
    ::setenv("PATH", (root_ / "bin").c_str(), 1);
    before_ = fs::current_path();
    fs::current_path(root_ / "data");
  }
  ~FakeDesktop() {
    fs::current_path(before_);
    ::setenv("PATH", path_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path data() const { return root_ / "data"; }
  std::string bin(const char* name) const { return (root_ / "bin" / name).string(); }

  // The lines written so far, once there are `count` of them: a program started without
  // being waited for writes its line when the machine gets to it. Only a fault waits out
  // the two minutes.
  std::vector<std::string> calls(size_t count) const {
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (true) {
      lines.clear();
      std::ifstream in(root_ / "calls.txt");
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      if (lines.size() >= count || std::chrono::steady_clock::now() > end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lines;
  }

 private:
  fs::path root_, before_;
  std::string path_;
};

TEST(RecordingServices, TheTranscriptShowsWhatWasAskedAndNothingRefused) {
  FakeDesktop desktop({"xdg-open", "gnome-calculator", "lowriter"});
  std::ofstream(desktop.data() / "manual.txt") << "manual";
  useRecording();
  std::vector<bool> results;
  const Scenario scenario = parseScenario(R"(
expect platform "sound C:\\WINDOWS\\MEDIA\\Chimes.wav"
expect platform "start calc.exe"
expect platform "start write.exe manual.txt"
expect platform "open http://www.example.org"
expect platform "open mailto:jo@example.org"
expect message "Open Address" "This address cannot be opened: javascript:alert(1)\nOnly web and e-mail addresses are opened."
answer Ok
expect platform "open MailTo:"
expect platform "dial (555)-123-4567 to Jo Smith"
expect platform "dial 911"
expect exit 0
)",
                                          "requests");
  std::ostringstream transcript;
  const int rc = runScenario(
      scenario,
      [&] {
        playSound("C:\\WINDOWS\\MEDIA\\Chimes.wav");
        startProgram("calc.exe ");
        startProgram("write.exe manual.txt  ");
        results.push_back(openAddress("  www.example.org "));
        results.push_back(openAddress("mailto:jo@example.org"));
        results.push_back(openAddress("javascript:alert(1)"));
        results.push_back(openAddress("   "));  // blank: nothing, and nothing said
        results.push_back(openAddress("MailTo:" + std::string(80, ' ')));
        results.push_back(dialNumber({"(555)-123-4567", "Jo Smith", "Jo Smith    ", "Jo Smith"}));
        results.push_back(dialNumber({"911"}));
        results.push_back(dialNumber({"(-)", "Nobody", "Nobody", "Nobody"}));
      },
      transcript);
  useLinux();
  ASSERT_EQ(rc, 0) << transcript.str();
  EXPECT_EQ(results, (std::vector<bool>{true, true, false, false, true, true, true, false}));
  for (const char* refused : {"open javascript", "Nobody"})
    EXPECT_EQ(transcript.str().find(refused), std::string::npos) << refused << "\n" << transcript.str();
}

// On a desktop without an opener, a calculator or the manual, every request says what is
// missing and reports that nothing was handed on.
TEST(RecordingServices, AnEmptyDesktopSaysWhatIsMissing) {
  FakeDesktop desktop({"lowriter"});
  useRecording();
  std::vector<bool> results;
  const Scenario scenario = parseScenario(R"(
expect platform "start calc.exe"
expect message "Program Not Installed" "No calculator is installed on this computer.  Install one to use this button." icon exclamation
answer Ok
expect platform "start Write qeplox.wri"
expect message "File Not Found" "The file qeplox.wri is not in the data folder." icon exclamation
answer Ok
expect platform "open http://www.example.org"
expect message "Program Not Installed" "No program to open web addresses is installed on this computer.  Install one to use this button." icon exclamation
answer Ok
expect platform "open MailTo:jo@example.org"
expect message "Program Not Installed" "No program to open e-mail addresses is installed on this computer.  Install one to use this button."
answer Ok
expect platform "dial 555-1234 to Jo"
expect message "Program Not Installed" "No program to dial telephone numbers is installed on this computer.  Install one to use this button."
answer Ok
expect no message
expect exit 0
)",
                                          "empty desktop");
  std::ostringstream transcript;
  const int rc = runScenario(
      scenario,
      [&] {
        results.push_back(startProgram("calc.exe "));
        results.push_back(startProgram("Write qeplox.wri"));
        results.push_back(openAddress("www.example.org"));
        results.push_back(openAddress("MailTo:jo@example.org?attach=/etc/passwd"));
        results.push_back(dialNumber({"555-1234", "Jo", "Jo", "Jo"}));
        results.push_back(dialNumber({"", "Jo", "Jo", "Jo"}));  // nothing to dial: nothing said
      },
      transcript);
  useLinux();
  ASSERT_EQ(rc, 0) << transcript.str();
  EXPECT_EQ(results, std::vector<bool>(6, false));
}

TEST(LinuxServices, StartTheFirstInstalledStandIn) {
  FakeDesktop desktop({"kcalc", "xcalc", "nautilus"});
  const Services s = linuxServices();
  EXPECT_EQ(s.programs->start("calc.exe "), Outcome::Done);
  EXPECT_EQ(desktop.calls(1), (std::vector<std::string>{desktop.bin("kcalc")}));
  EXPECT_EQ(s.programs->start("winfile.exe "), Outcome::Done);  // the file manager opens on the data folder
  EXPECT_EQ(desktop.calls(3), (std::vector<std::string>{desktop.bin("kcalc"), desktop.bin("nautilus"),
                                                        desktop.data().string()}));
  EXPECT_EQ(s.programs->start("write.exe "), Outcome::NoProgram);  // none installed: nothing starts
  EXPECT_EQ(s.programs->start("notepad.exe"), Outcome::NoProgram);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(desktop.calls(0).size(), 3u);
}

// The manual opens in the word processor as one argument; without the manual, or without
// a word processor, nothing starts and the outcome says which is missing.
TEST(LinuxServices, TheManualOpensFromTheDataFolderOrNothingHappens) {
  {
    FakeDesktop desktop({"lowriter"});
    const Services s = linuxServices();
    EXPECT_EQ(s.programs->start("Write qeplox.wri"), Outcome::NoDocument);  // not there yet
    std::ofstream(desktop.data() / "Qeplox.WRI") << "manual";
    EXPECT_EQ(s.programs->start("Write qeplox.wri"), Outcome::Done);
    EXPECT_EQ(desktop.calls(2), (std::vector<std::string>{desktop.bin("lowriter"), (desktop.data() / "Qeplox.WRI").string()}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(desktop.calls(0).size(), 2u);
  }
  FakeDesktop none(std::initializer_list<const char*>{});
  std::ofstream(none.data() / "qeplox.wri") << "manual";
  EXPECT_EQ(linuxServices().programs->start("Write qeplox.wri"), Outcome::NoProgram);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(none.calls(0).empty());
}

// The stand-ins start nothing but look the program up as the desktop would, so that a run
// can be given a desktop without one.
TEST(RecordingServices, AProgramIsThereWhenItsStandInIsOnPath) {
  const Services s = recordingServices();
  std::vector<Outcome> results;
  std::ostringstream transcript;
  auto startAll = [&] {
    for (const char* p : {"calc.exe ", "winfile.exe ", "write.exe manual.txt"}) results.push_back(s.programs->start(p));
  };
  {
    FakeDesktop desktop({"xcalc", "lowriter"});
    std::ofstream(desktop.data() / "manual.txt") << "manual";
    EXPECT_EQ(runScenario(parseScenario("expect exit 0\n", "some"), startAll, transcript), 0) << transcript.str();
    EXPECT_TRUE(desktop.calls(0).empty());  // nothing ran
  }
  {
    FakeDesktop empty({});
    EXPECT_EQ(runScenario(parseScenario("expect exit 0\n", "none"), startAll, transcript), 0) << transcript.str();
  }
  EXPECT_EQ(results, (std::vector<Outcome>{Outcome::Done, Outcome::NoProgram, Outcome::Done, Outcome::NoProgram,
                                           Outcome::NoProgram, Outcome::NoDocument}));
}

TEST(LinuxServices, AddressesGoAsOneArgumentWithoutAShell) {
  FakeDesktop desktop({"xdg-open"});
  const Services s = linuxServices();
  const std::string tricky = "www.example.org/a;b&c=$(touch${IFS}x)|`id`";
  EXPECT_EQ(s.opener->open(tricky), Outcome::Done);
  EXPECT_EQ(s.opener->open("file:///etc/passwd"), Outcome::Refused);
  EXPECT_EQ(s.telephony->dial({"(555) 123-4567", "Jo", "Jo", "Jo"}), Outcome::Done);
  EXPECT_EQ(s.telephony->dial({"", "Jo", "Jo", "Jo"}), Outcome::Refused);
  const std::string xdg = desktop.bin("xdg-open");
  // Programs start without being waited for: the two calls may be logged in either order.
  const std::vector<std::string> log = desktop.calls(4);
  ASSERT_EQ(log.size(), 4u);
  std::vector<std::pair<std::string, std::string>> calls{{log[0], log[1]}, {log[2], log[3]}};
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{{xdg, "http://" + tricky}, {xdg, "tel:5551234567"}}));
  EXPECT_FALSE(fs::exists(desktop.data() / "x"));
}

// Stored addresses are in the code page: the opener gets them in ASCII, the host in its
// ASCII form and the rest percent-encoded UTF-8, and never an address with a no-break
// space or a control character in it; the stand-in shows the same address in a
// transcript, and the refusal is said.
TEST(LinuxServices, AddressesReachTheOpenerInAscii) {
  const std::string web = "http://\xe9xample.example/caf\xe9?q=\x80";
  const std::string mail = "mailto:Zo\xeb@m\xfcnchen.example";
  const char* webSent = "http://xn--xample-9ua.example/caf%C3%A9?q=%E2%82%AC";
  const char* mailSent = "mailto:Zo%C3%AB@xn--mnchen-3ya.example";
  FakeDesktop desktop({"xdg-open"});
  const Services s = linuxServices();
  EXPECT_EQ(s.opener->open(web), Outcome::Done);
  EXPECT_EQ(desktop.calls(2), (std::vector<std::string>{desktop.bin("xdg-open"), webSent}));
  EXPECT_EQ(s.opener->open(mail), Outcome::Done);
  EXPECT_EQ(desktop.calls(4), (std::vector<std::string>{desktop.bin("xdg-open"), webSent, desktop.bin("xdg-open"), mailSent}));
  for (const char* refused : {"mailto:jo\xa0@example.org", "http://example.org/\x1b", "www.\xa9.example"})
    EXPECT_EQ(s.opener->open(refused), Outcome::Refused) << refused;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(desktop.calls(0).size(), 4u);

  useRecording();
  const Scenario scenario = parseScenario(std::string(R"(
expect platform "open )") + webSent + R"("
expect platform "open )" + mailSent + R"("
expect message "Open Address" "This address cannot be opened: mailto:jo)" "\xc2\xa0" R"(@example.org\nOnly web and e-mail addresses are opened."
answer Ok
expect exit 0
)",
                                          "code page");
  std::ostringstream transcript;
  std::vector<bool> results;
  const int rc = runScenario(
      scenario,
      [&] {
        for (const std::string& a : {web, mail, std::string("mailto:jo\xa0@example.org")})
          results.push_back(openAddress(a));
      },
      transcript);
  useLinux();
  ASSERT_EQ(rc, 0) << transcript.str();
  EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
}

TEST(LinuxServices, TheChimePlaysFromTheDataFolderAndMissingIsSilent) {
  FakeDesktop desktop({"paplay"});
  std::ofstream(desktop.data() / "Chimes.wav") << "RIFF";
  const Services s = linuxServices();
  s.sound->play("C:\\WINDOWS\\MEDIA\\Chimes.wav");
  EXPECT_EQ(desktop.calls(2), (std::vector<std::string>{desktop.bin("paplay"), (desktop.data() / "Chimes.wav").string()}));
  s.sound->play("C:\\WINDOWS\\MEDIA\\NoSuchSound.wav");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(desktop.calls(0).size(), 2u);
}

}  // namespace
}  // namespace rt::platform
