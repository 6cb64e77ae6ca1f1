// The rules every desktop service follows: which addresses may leave the program, what a
// dial request dials, where a sound is looked for, which programs stand in for the named ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/platform/platform.h"

namespace rt::platform {
namespace {

using Maybe = std::optional<std::string>;

TEST(WebAddress, OnlyWebAndMailAddressesLeaveTheProgram) {
  struct Case {
    const char* text;
    Maybe expected;
  };
  const Case cases[] = {
      // Bare addresses become web addresses; blanks around them go.
      {"www.example.org", "http://www.example.org"},
      {"  www.example.org/shop?id=5  ", "http://www.example.org/shop?id=5"},
      {"localhost:8080/x", "http://localhost:8080/x"},        // a port is no scheme
      {"www.example.org:80/a", "http://www.example.org:80/a"},
      {"http://example.org", "http://example.org"},
      {"HTTPS://Example.org/A", "HTTPS://Example.org/A"},      // kept as written
      {"mailto:jo@example.org", "mailto:jo@example.org"},
      // A mail address goes without its query: no files attached, nothing prefilled.
      {"MailTo:jo@example.org?subject=Hi", "MailTo:jo@example.org"},
      {"mailto:jo@example.org?attach=/etc/passwd&body=x", "mailto:jo@example.org"},
      {"mailto:?attach=/etc/passwd", "mailto:"},
      {"MailTo:                ", "MailTo:"},                  // no address: an empty message
      // Anything else stays inside.
      {"", std::nullopt},
      {"     ", std::nullopt},
      {"http:", std::nullopt},
      {"http://", std::nullopt},
      {"http:example.org", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"C:\\WINDOWS\\notepad.exe", std::nullopt},
      {"ftp://example.org", std::nullopt},
      {"-display :0", std::nullopt},                          // would be an option
      {"--help", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"../secret", std::nullopt},
      {"www.example.org two words", std::nullopt},            // one argument only
      {"www.example.org\tx", std::nullopt},
      {"http://example.org/\nrm", std::nullopt},
      {"http://example.org/\x7f", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(webAddress(c.text), c.expected) << '"' << c.text << '"';
}

// Stored text is in the code page; the desktop gets ASCII: hosts and mail domains in their
// ASCII form, everything else beyond ASCII as percent-encoded UTF-8. A character that
// cannot stand in an address refuses the whole address.
TEST(WebAddress, LeavesInAsciiOrNotAtAll) {
  struct Case {
    const char* text;
    Maybe expected;
  };
  const Case cases[] = {
      {"http://\xe9xample.example", "http://xn--xample-9ua.example"},
      // Labels beyond ASCII are lowered first; the ASCII ones stay as written.
      {"\xc9XAMPLE.Example/caf\xe9", "http://xn--xample-9ua.Example/caf%C3%A9"},
      {"https://www.b\xfc" "cher.example:8443/S\xfc\xdf?q=\x80#\xe0",
       "https://www.xn--bcher-kva.example:8443/S%C3%BC%C3%9F?q=%E2%82%AC#%C3%A0"},
      {"http://J\xf6rg:p\xe4ss@m\xfcnchen.example/", "http://J%C3%B6rg:p%C3%A4ss@xn--mnchen-3ya.example/"},
      {"http://stra\xdf" "e.example", "http://xn--strae-oqa.example"},  // a sharp s stays one
      {"http://\x8cuvre.example", "http://xn--uvre-f4a.example"},       // letters of 0x80..0x9F too
      {"http://[::1]:8080/\xe9", "http://[::1]:8080/%C3%A9"},
      {"mailto:Zo\xeb@caf\xe9.example", "mailto:Zo%C3%AB@xn--caf-dma.example"},
      {"MailTo:a@\xe9.example,b@x.example?subject=\xe9", "MailTo:a@xn--9ca.example,b@x.example"},
      // Refused: blanks of any kind, controls, invisible and undefined characters.
      {"http://example.org/a\xa0" "b", std::nullopt},
      {"mailto:jo\xa0@example.org", std::nullopt},
      {"jo@example.org\xa0", std::nullopt},
      {"http://ex\xad" "ample.org", std::nullopt},
      {"http://example.org/\x81", std::nullopt},
      {"http://example.org/\x1b[0m", std::nullopt},
      // Refused: hosts no host name may be.
      {"http://\xa9" "example.org", std::nullopt},
      {"http://\xb2" "example.org", std::nullopt},
      {"http://-\xe9.example", std::nullopt},
      {"http://\xe9_x.example", std::nullopt},
      {"mailto:jo@\xae" "example.org", std::nullopt},
      {"http://x:y@\xe9\xd7.example:80", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(webAddress(c.text), c.expected) << '"' << c.text << '"';
  // A label in its ASCII form holds at most 63 characters.
  EXPECT_EQ(asciiHost(std::string(57, '\xe9') + ".example"), "xn--9ca" + std::string(56, 'a') + ".example");
  EXPECT_EQ(asciiHost(std::string(58, '\xe9') + ".example"), std::nullopt);
}

TEST(TelAddress, DialsTheDialableCharacters) {
  struct Case {
    const char* number;
    Maybe expected;
  };
  const Case cases[] = {
      {"(555)-123-4567", "tel:5551234567"},
      {"  555 123 4567  ", "tel:5551234567"},
      {"+1 (555) 123-4567", "tel:+15551234567"},
      {"*67 555-1234", "tel:*675551234"},
      {"555#12", "tel:555#12"},
      {"1+2", "tel:12"},  // a plus only leads
      // Letters are the digits of their keys; a number spelt in words dials right.
      {"1-800-FLOWERS", "tel:18003569377"},
      {"+1 800 go fedex", "tel:+18004633339"},
      {"(555) JKL-pqrs", "tel:5555557777"},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"()- ", std::nullopt},
      {"\xe9\xe8 -", std::nullopt},  // letters beyond ASCII have no key
  };
  for (const auto& c : cases) EXPECT_EQ(telAddress(c.number), c.expected) << '"' << c.number << '"';
}

// Sets HOME for one test and puts it back.
class HomeIs {
 public:
  explicit HomeIs(const char* home) {
    if (const char* h = std::getenv("HOME")) before_ = h;
    if (home) ::setenv("HOME", home, 1);
    else ::unsetenv("HOME");
  }
  ~HomeIs() {
    if (before_) ::setenv("HOME", before_->c_str(), 1);
    else ::unsetenv("HOME");
  }

 private:
  std::optional<std::string> before_;
};

TEST(SoundCandidates, DataFolderFirstThenTheSoundThemes) {
  HomeIs home("/home/jo");
  const auto got = soundCandidates("C:\\WINDOWS\\MEDIA\\Chimes.wav", "/data");
  ASSERT_GE(got.size(), 8u);
  const std::vector<std::string> first{"/data/Chimes.wav", "/data/chimes.wav", "/data/chimes.oga", "/data/chimes.ogg",
                                       "/home/jo/.local/share/sounds/Chimes.wav"};
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 5), first);
  for (const char* theme : {"/usr/share/sounds/freedesktop/stereo/chimes.oga", "/usr/share/sounds/alsa/chimes.wav"})
    EXPECT_NE(std::find(got.begin(), got.end(), theme), got.end()) << theme;
  for (const auto& path : got) EXPECT_EQ(std::count(got.begin(), got.end(), path), 1) << path;
}

TEST(SoundCandidates, OnlyTheFileNameCountsAndNothingIsNoSound) {
  HomeIs home(nullptr);
  struct Case {
    const char* file;
    const char* dataFolder;
    const char* first;  // nullptr: no candidates at all
  };
  const Case cases[] = {
      {"ding.wav", "", "./ding.wav"},                    // no data folder: the current one
      {"..\\..\\etc\\passwd", "/data", "/data/passwd"},  // folders in the name are not followed
      {"sounds/../../x.wav", "/data", "/data/x.wav"},
      {"", "/data", nullptr},
      {"   ", "/data", nullptr},
      {"C:\\WINDOWS\\MEDIA\\", "/data", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = soundCandidates(c.file, c.dataFolder);
    if (!c.first) {
      EXPECT_TRUE(got.empty()) << c.file;
      continue;
    }
    ASSERT_FALSE(got.empty()) << c.file;
    EXPECT_EQ(got.front(), c.first) << c.file;
    for (const auto& path : got) EXPECT_EQ(path.find(".local"), std::string::npos) << "no HOME, no home sounds";
  }
}

TEST(ProgramCandidates, EachNamedProgramHasItsStandIns) {
  using Lines = std::vector<std::vector<std::string>>;
  struct Case {
    const char* commandLine;
    const char* dataFolder;
    Lines firstTwo;
    size_t count;
    const char* kind;  // what a message calls it when the desktop has none
  };
  const Case cases[] = {
      {"calc.exe ", "/data", {{"gnome-calculator"}, {"kcalc"}}, 6, "calculator"},
      {"CALC.EXE", "/data", {{"gnome-calculator"}, {"kcalc"}}, 6, "calculator"},
      {"calc.exe /s", "/data", {{"gnome-calculator"}, {"kcalc"}}, 6, "calculator"},  // takes no arguments
      {"winfile.exe ", "/data", {{"xdg-open", "/data"}, {"nautilus", "/data"}}, 6, "file manager"},
      {"winfile.exe", "", {{"xdg-open", "."}, {"nautilus", "."}}, 6, "file manager"},
      {"write.exe ", "/data", {{"libreoffice", "--writer"}, {"lowriter"}}, 6, "word processor"},
      {"write.exe  manual.txt", "/data", {{"libreoffice", "--writer", "manual.txt"}, {"lowriter", "manual.txt"}}, 6, "word processor"},
      {"Write qeplox.wri", "/data", {{"libreoffice", "--writer", "qeplox.wri"}, {"lowriter", "qeplox.wri"}}, 6, "word processor"},
      {"CALC", "/data", {{"gnome-calculator"}, {"kcalc"}}, 6, "calculator"},
      {"notepad.exe", "/data", {}, 0, ""},
      {"", "/data", {}, 0, ""},
      {"   ", "/data", {}, 0, ""},
  };
  for (const auto& c : cases) {
    const auto got = programCandidates(c.commandLine, c.dataFolder);
    ASSERT_EQ(got.size(), c.count) << c.commandLine;
    for (size_t i = 0; i < c.firstTwo.size(); ++i) EXPECT_EQ(got[i], c.firstTwo[i]) << c.commandLine;
    for (const auto& line : got) EXPECT_FALSE(line.empty() || line.front().empty()) << c.commandLine;
    EXPECT_EQ(programKind(c.commandLine), c.kind) << c.commandLine;
  }
}

// The manual is a document of the data folder, whatever the letter case of its name; a
// program that opens documents starts only when each one it names is there.
TEST(ProgramCandidates, DocumentsAreFilesOfTheDataFolderInAnyCase) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("zandrel-documents-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "QEPLOX.WRI") << "manual";
  std::ofstream(folder / "notes.txt") << "notes";
  const std::string f = folder.string();
  struct Case {
    const char* name;
    Maybe found;
  };
  const Case cases[] = {
      {"qeplox.wri", f + "/QEPLOX.WRI"},
      {"Qeplox.Wri", f + "/QEPLOX.WRI"},
      {"notes.txt", f + "/notes.txt"},
      {"missing.wri", std::nullopt},
      {"sub", std::nullopt},                // a folder is no document
      {"../QEPLOX.WRI", std::nullopt},      // only names, no paths
      {"/etc/passwd", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(findDocument(c.name, f), c.found) << c.name;

  const DocumentLookup lookup = [&](const std::string& name) { return findDocument(name, f); };
  const auto manual = programCandidates("Write qeplox.wri", f, lookup);
  ASSERT_EQ(manual.size(), 6u);
  EXPECT_EQ(manual[1], (std::vector<std::string>{"lowriter", f + "/QEPLOX.WRI"}));
  EXPECT_TRUE(programCandidates("Write gone.wri", f, lookup).empty());
  EXPECT_EQ(programCandidates("write.exe ", f, lookup).size(), 6u);         // no document: an empty one
  EXPECT_EQ(programCandidates("calc.exe qeplox", f, lookup).size(), 6u);    // takes no documents
  // What the message names when a document is missing.
  EXPECT_EQ(missingDocument("Write qeplox.wri", lookup), "");
  EXPECT_EQ(missingDocument("Write qeplox.wri gone.wri", lookup), "gone.wri");
  EXPECT_EQ(missingDocument("calc.exe gone.wri", lookup), "");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace rt::platform
