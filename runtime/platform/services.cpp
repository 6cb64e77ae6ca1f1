// The installed set of services; program code reaches them through the free functions.
#include <cctype>
#include <mutex>

#include "runtime/platform/platform.h"
#include "runtime/window/program.h"

namespace rt::platform {
namespace {

// Passes requests to play a sound, start a program, open an address or dial a number on to one
// replaceable set of services. Each request takes its service pointer from the set under this
// mutex, releases the mutex and then makes the call. Except for sounds, the resulting Outcome goes
// through told(), which shows a message box where one is due and reduces it to true for Done.
std::mutex gMutex;

// Built on first use with the Linux services, so requests work before any install(). The reference
// is to the shared set itself: hold gMutex while using it.
Services& installed() {
  static Services s = linuxServices();
  return s;
}

constexpr const char* kNotInstalled = "Program Not Installed";

// Says what stood in the way of a request; Refused is the caller's to say or not.
bool told(Outcome outcome, const std::string& kind, const std::string& document = {}) {
  // Refused gets no message here and simply returns false; openAddress words its own before coming
  // this far.
  if (outcome == Outcome::NoProgram) message(missingProgramText(kind), kNotInstalled, MessageIcon::Exclamation);
  if (outcome == Outcome::NoDocument)
    message("The file " + document + " is not in the data folder.", "File Not Found",
            MessageIcon::Exclamation);
  return outcome == Outcome::Done;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // For " a b\r\n" first is 1 and the last match 3, so 3 characters, "a b", are kept.
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string missingProgramText(const std::string& kind) {
  const std::string what = kind.empty() ? "program for this button" : kind;
  return "No " + what + " is installed on this computer.  Install one to use this button.";
}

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
  const Outcome outcome = p->start(commandLine);
  // The command line is searched for the absent document only after NoDocument; if no name is
  // found, the message shows the whole trimmed command line.
  const std::string missing =
      outcome == Outcome::NoDocument
          ? missingDocument(commandLine, [](const std::string& name) { return findDocument(name, "."); })
          : std::string();
  return told(outcome, programKind(commandLine), missing.empty() ? trimmed(commandLine) : missing);
}

bool openAddress(const std::string& address) {
  const std::string shown = trimmed(address);
  // A blank address fails silently, without reaching the opener.
  if (shown.empty()) return false;
  Opener* o;
  {
    std::lock_guard lock(gMutex);
    o = installed().opener.get();
  }
  const Outcome outcome = o->open(address);
  if (outcome == Outcome::Refused) {
    message("This address cannot be opened: " + shown + "\nOnly web and e-mail addresses are opened.", "Open Address",
            MessageIcon::Exclamation);
    return false;
  }
  // Seven characters are the length of "mailto:", so "MAILTO:a@b" is cut to "MAILTO:" and
  // lowercased to match; no value gives the web wording.
  std::string scheme = webAddress(address).value_or("").substr(0, 7);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool mail = scheme == "mailto:";
  return told(outcome, mail ? "program to open e-mail addresses" : "program to open web addresses");
}

bool dialNumber(const DialRequest& request) {
  Telephony* t;
  {
    std::lock_guard lock(gMutex);
    t = installed().telephony.get();
  }
  return told(t->dial(request), "program to dial telephone numbers");
}

}  // namespace rt::platform
