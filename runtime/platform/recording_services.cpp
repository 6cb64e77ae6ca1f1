// Stand-ins that start nothing: each request goes to the presenter, whose transcript
// shows it ("platform \"start calc.exe\""). Whether the desktop could serve it is looked
// up as the Linux services look it up (programs on PATH, documents in the data folder),
// so that a run can be given an empty desktop.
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

Outcome openerThere() { return findProgram("xdg-open").empty() ? Outcome::NoProgram : Outcome::Done; }

class RecordingPrograms : public Programs {
 public:
  // The request shows either way.
  Outcome start(const std::string& commandLine) override {
    platformRequest("start " + trimRight(commandLine));
    if (!missingDocument(commandLine, [](const std::string& name) { return findDocument(name, "."); }).empty())
      return Outcome::NoDocument;
    for (const auto& c : programCandidates(commandLine, "."))
      if (!findProgram(c.front()).empty()) return Outcome::Done;
    return Outcome::NoProgram;
  }
};

class RecordingOpener : public Opener {
 public:
  Outcome open(const std::string& address) override {
    const auto url = webAddress(address);
    if (!url) return Outcome::Refused;
    platformRequest("open " + *url);
    return openerThere();
  }
};

// The number as typed, so that a scenario sees what the program passed, and whom it
// calls: "dial (555) 123-4567 to Jo Smith".
class RecordingTelephony : public Telephony {
 public:
  Outcome dial(const DialRequest& request) override {
    if (!telAddress(request.destination)) return Outcome::Refused;
    const std::string party = trimRight(request.calledParty);
    platformRequest("dial " + trimRight(request.destination) + (party.empty() ? "" : " to " + party));
    return openerThere();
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
