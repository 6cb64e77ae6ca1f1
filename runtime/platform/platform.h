// What the program takes from the desktop: the chime, external programs, opening an
// address and a dial request. Each service is one small interface; the Linux ones act,
// the recording stand-ins only report what was asked (through rt::platformRequest, so a
// scenario transcript shows it). Program code calls the free functions at the bottom.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::platform {

// What became of a request handed to the desktop.
enum class Outcome {
  Done,        // handed on (whether the program then manages is not known)
  Refused,     // the rules refuse it: no such address, nothing to dial
  NoProgram,   // the desktop has no program for it
  NoDocument,  // a document the command line names is not in the data folder
};

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays the named sound file without waiting; a missing file plays nothing.
  virtual void play(const std::string& file) = 0;
};

class Programs {
 public:
  virtual ~Programs() = default;
  // Starts a program named the way the program names them ("calc.exe ") without
  // waiting; nothing is started when the desktop has no such program or a document it
  // names is missing.
  virtual Outcome start(const std::string& commandLine) = 0;
};

class Opener {
 public:
  virtual ~Opener() = default;
  // Hands a web or mail address to the desktop's opener.
  virtual Outcome open(const std::string& address) = 0;
};

// A dial request as the program makes it: the number as typed, and the three texts that
// name the call, each already cut by the program to what the request holds.
struct DialRequest {
  std::string destination;
  std::string application;
  std::string calledParty;
  std::string comment;
};

class Telephony {
 public:
  virtual ~Telephony() = default;
  // Asks the desktop to dial the request's destination; Refused when there is nothing
  // to dial.
  virtual Outcome dial(const DialRequest& request) = 0;
};

struct Services {
  std::unique_ptr<Sound> sound;
  std::unique_ptr<Programs> programs;
  std::unique_ptr<Opener> opener;
  std::unique_ptr<Telephony> telephony;
};

Services linuxServices();
Services recordingServices();
// Installs a set for the whole process (the Linux one until told otherwise).
void install(Services services);
void useLinux();
void useRecording();

// ---- What program code calls ----
// Each says what stands in the way, so that a button never does nothing in silence: a
// missing program (the kind named, "Program Not Installed") or a missing document. True
// when the request was handed on; whether the desktop then manages is not reported.
void playSound(const std::string& file);
bool startProgram(const std::string& commandLine);
// A blank address does nothing; one the rules refuse is not handed on, and a short
// message says it cannot be opened.
bool openAddress(const std::string& address);
// A number with nothing to dial does nothing.
bool dialNumber(const DialRequest& request);
// The text that says a program of `kind` ("calculator", "program to dial telephone
// numbers") is missing; empty kind: any program.
std::string missingProgramText(const std::string& kind);

// ---- Rules the services share (pure; tested on their own) ----
// An address taken from the data (in the stored code page), trimmed, as http, https or
// mailto: a bare address gets "http://", and "mailto:" alone opens an empty message; a
// mail address goes without its query part ("?subject=...&attach=..."), which could name
// files to attach or prefill what the user did not write. It leaves in ASCII: a host or
// mail domain beyond ASCII in its ASCII form ("xn--..."), any other character beyond
// ASCII as its UTF-8 percent-encoded. nullopt for anything else (other schemes, a
// character that cannot stand in an address, a host name no host may have).
std::optional<std::string> webAddress(const std::string& text);
// False for a byte of the code page that cannot stand in an address: a control, a blank
// of any kind (the no-break space too), the soft hyphen, a byte with no character.
bool standsInAddress(unsigned char c);
// A host name (code page) with each label beyond ASCII lowered and in its ASCII form
// ("b\xfccher" is "xn--bcher-kva"), ASCII labels as written; nullopt when a label holds a
// character no host name may hold (a symbol, a blank, a "_" beside letters beyond ASCII)
// or begins or ends with "-".
std::optional<std::string> asciiHost(std::string_view host);
// The text (code page) with each character beyond ASCII as the "%XX" of its UTF-8 bytes.
std::string percentEncoded(std::string_view text);
// "tel:" plus the dialable characters of `number`: digits, "*" and "#", a leading "+",
// and letters as the digits of their telephone keys ("1-800-FLOWERS" dials 18003569377);
// nullopt when none are left.
std::optional<std::string> telAddress(const std::string& number);
// Where a sound named as on the original desktop ("C:\WINDOWS\MEDIA\Chimes.wav") may lie:
// the data folder first, then the desktop's sound themes; names as given and lower case.
std::vector<std::string> soundCandidates(const std::string& file, const std::string& dataFolder);
// The programs that stand in for a named one ("write.exe", also "Write"), each as its
// argument list, first choice first; empty for a program the desktop has no stand-in for.
// A program that opens documents gets each further word of the command line through
// `document` (nullopt: no such document, and nothing is to start); by default as given.
using DocumentLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::vector<std::vector<std::string>> programCandidates(const std::string& commandLine,
                                                        const std::string& dataFolder,
                                                        const DocumentLookup& document = {});
// The file called `name` in `folder`, its name matched in any letter case (an exact match
// first); nullopt when there is none. Names with a folder part are not looked up.
std::optional<std::string> findDocument(const std::string& name, const std::string& folder);
// What kind of program stands in for a named one ("calculator", "file manager", "word
// processor"); empty for a name the desktop has no stand-in for.
std::string programKind(const std::string& commandLine);
// The first document a command line names that `document` cannot find ("qeplox.wri" of
// "Write qeplox.wri"); empty when each is there or the program takes none.
std::string missingDocument(const std::string& commandLine, const DocumentLookup& document);
// The full path of an executable found on PATH (or `name` itself when it holds a "/");
// empty when there is none.
std::string findProgram(const std::string& name);

}  // namespace rt::platform
