// Stand-ins that start nothing: each request goes to the presenter, whose transcript
// shows it ("platform \"start calc.exe\"").
#include "runtime/platform/platform.h"
#include "runtime/window/program.h"

namespace rt::platform {
namespace {

std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

class RecordingSound : public Sound {
 public:
  void play(const std::string& file) override { platformRequest("sound " + file); }
};

class RecordingPrograms : public Programs {
 public:
  // The request shows either way; whether such a program is there is looked up on PATH
  // as the desktop's own services look it up, so a run can be given an empty desktop.
  bool start(const std::string& commandLine) override {
    platformRequest("start " + trimRight(commandLine));
    for (const auto& c : programCandidates(commandLine, "."))
      if (!findProgram(c.front()).empty()) return true;
    return false;
  }
};

class RecordingOpener : public Opener {
 public:
  bool open(const std::string& address) override {
    const auto url = webAddress(address);
    if (!url) return false;
    platformRequest("open " + *url);
    return true;
  }
};

// The number as typed, so that a scenario sees what the program passed, and whom it
// calls: "dial (555) 123-4567 to Jo Smith".
class RecordingTelephony : public Telephony {
 public:
  bool dial(const DialRequest& request) override {
    if (!telAddress(request.destination)) return false;
    const std::string party = trimRight(request.calledParty);
    platformRequest("dial " + trimRight(request.destination) + (party.empty() ? "" : " to " + party));
    return true;
  }
};

}  // namespace

Services recordingServices() {
  Services s;
  s.sound = std::make_unique<RecordingSound>();
  s.programs = std::make_unique<RecordingPrograms>();
  s.opener = std::make_unique<RecordingOpener>();
  s.telephony = std::make_unique<RecordingTelephony>();
  return s;
}

}  // namespace rt::platform
