// What the program takes from the desktop: the chime, external programs, opening an
// address and a dial request. Each service is one small interface; the Linux ones act,
// the recording stand-ins only report what was asked (through rt::platformRequest, so a
// scenario transcript shows it). Program code calls the free functions at the bottom.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt::platform {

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
  // waiting; nothing happens when no such program is installed.
  virtual void start(const std::string& commandLine) = 0;
};

class Opener {
 public:
  virtual ~Opener() = default;
  // Hands a web or mail address to the desktop; false when the address is refused.
  virtual bool open(const std::string& address) = 0;
};

class Telephony {
 public:
  virtual ~Telephony() = default;
  // Asks the desktop to dial `number`; false when there is nothing to dial.
  virtual bool dial(const std::string& number, const std::string& calledParty) = 0;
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
void playSound(const std::string& file);
void startProgram(const std::string& commandLine);
// A blank address does nothing; one the rules refuse is not handed on, and a short
// message says it cannot be opened. Whether the desktop then manages to open it is not
// reported. False when nothing was handed on.
bool openAddress(const std::string& address);
bool dialNumber(const std::string& number, const std::string& calledParty = "");

// ---- Rules the services share (pure; tested on their own) ----
// An address taken from the data, trimmed, as http, https or mailto: a bare address gets
// "http://"; nullopt for anything else (other schemes, blanks, control characters).
std::optional<std::string> webAddress(const std::string& text);
// "tel:" plus the dialable characters of `number`; nullopt when none are left.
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

}  // namespace rt::platform
