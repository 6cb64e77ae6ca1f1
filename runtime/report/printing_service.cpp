#include "runtime/report/printing_service.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "runtime/report/cups_library.h"
#include "runtime/report/printing_calls.h"

namespace rt::report::service {
namespace {

using cups::Library;

// How long a call's own connection waits for the service before it gives up by itself:
// longer than its caller waits, so that a service that went silent is known to be silent
// for a while (printing_calls.h), and what asks after it meanwhile is answered at once.
constexpr int kConnectionSeconds = 10;

struct DestDeleter {
  const Library* lib;
  void operator()(cups_dest_t* d) const { lib->freeDests(1, d); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

struct Dests {
  const Library& lib;
  int n = 0;
  cups_dest_t* all = nullptr;
  ~Dests() { lib.freeDests(n, all); }
};

// Where the service is, as the asking thread's library settings have it: the call's
// own thread reads them afresh.
struct Where {
  std::string server;
  int port = 0;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
};

Where where(const Library& lib) { return {lib.server(), lib.port(), lib.encryption()}; }

// A connection of the call's own, so that its time limit is the call's own as well: the
// library's shared connection waits for an answer for ever.
class Connection {
 public:
  Connection(const Library& lib, const Where& at)
      : lib_(lib), http_(lib.connect2(at.server.c_str(), at.port, nullptr, AF_UNSPEC, at.encryption, 1,
                                      kConnectionSeconds * 1000, nullptr)) {
    if (http_) lib_.setTimeout(http_, kConnectionSeconds, nullptr, nullptr);
  }
  ~Connection() {
    if (http_) lib_.close(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  http_t* http() const { return http_; }

 private:
  const Library& lib_;
  http_t* http_;
};

std::string option(const Library& lib, const cups_dest_t& d, const char* name) {
  const char* v = lib.getOption(name, d.num_options, d.options);
  return v ? v : "";
}

std::string quoted(const std::string& printer) { return "The printer \"" + printer + "\""; }

std::string notPrinted(const std::string& printer, const std::string& why) {
  return "The report could not be printed" + (printer.empty() ? std::string() : " on " + printer) + ": " + why;
}

std::string notAnswering(const std::string& printer) {
  return notPrinted(printer, "the print service does not answer.");
}

// The user's words for what the service answered to a request about `printer`. A request
// that failed without an answer (a connection broken off) is the service not answering.
std::string cause(const Library& lib, const std::string& printer, ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return printer.empty() ? notPrinted("", "no printer is set up.") : quoted(printer) + " is not set up on this computer.";
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return quoted(printer) + " does not accept jobs now.";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return notAnswering(printer);
    default:
      if (status < IPP_STATUS_REDIRECTION_OTHER_SITE) return notAnswering(printer);
      return notPrinted(printer, lib.lastErrorString() + std::string("."));
  }
}

// The job's options: the paper, and the copies, which the service makes.
int jobOptions(const Library& lib, const Submission& job, cups_option_t** options) {
  int n = 0;
  const std::string media = mediaFor(job.width, job.height);
  if (!media.empty()) n = lib.addOption("media", media.c_str(), n, options);
  if (job.copies > 1) {
    n = lib.addOption("copies", std::to_string(job.copies).c_str(), n, options);
    n = lib.addOption("multiple-document-handling",
                      job.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies", n,
                      options);
  }
  return n;
}

// The job's one document, a part at a time: each part the service takes starts the
// caller's wait again, so that a long job on a slow line is not cut off.
bool sendDocument(const Library& lib, http_t* http, const std::string& printer, int id, const Submission& job,
                  Progress& progress) {
  std::ifstream in(job.pdf, std::ios::binary);
  if (!in || lib.startDocument(http, printer.c_str(), id, job.title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
    return false;
  std::vector<char> part(64 * 1024);
  while (in.read(part.data(), static_cast<std::streamsize>(part.size())) || in.gcount() > 0) {
    if (progress.givenUp()) return false;
    if (lib.writeRequestData(http, part.data(), static_cast<size_t>(in.gcount())) != HTTP_STATUS_CONTINUE) return false;
    progress.answered();
  }
  return lib.finishDocument(http, printer.c_str()) == IPP_STATUS_OK;
}

// The printer the job goes to: the one named, else the default; its name, or why none.
struct Target {
  std::string name;
  std::string stoppedNotice;  // the queue is stopped: the job will wait in it
  std::string why;            // no target
};

Target targetOf(const Library& lib, http_t* http, const std::string& printer) {
  Dests dests{lib};
  dests.n = lib.getDests2(http, &dests.all);
  const ipp_status_t listed = lib.lastError();
  if (dests.n == 0 && listed != IPP_STATUS_OK && listed != IPP_STATUS_ERROR_NOT_FOUND)
    return {{}, {}, cause(lib, printer, listed)};
  const cups_dest_t* d = lib.getDest(printer.empty() ? nullptr : printer.c_str(), nullptr, dests.n, dests.all);
  if (!d && !printer.empty()) return {{}, {}, quoted(printer) + " is not set up on this computer."};
  if (!d) return {{}, {}, notPrinted("", dests.n == 0 ? "no printer is set up." : "no printer is chosen as the default.")};
  const std::string name = d->name;
  if (option(lib, *d, "printer-is-accepting-jobs") == "false")
    return {{}, {}, cause(lib, name, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)};
  if (option(lib, *d, "printer-state") == std::to_string(IPP_PSTATE_STOPPED))
    return {name, quoted(name) + " is stopped: the report waits in its queue until it is started again.", {}};
  return {name, {}, {}};
}

struct Created {
  int id = 0;
  std::string printer;
};

Answer sendOn(const Library& lib, http_t* http, const Submission& job, Progress& progress, Created& created) {
  const Target target = targetOf(lib, http, job.printer);
  if (target.name.empty()) return {false, target.why};
  progress.answered();
  cups_option_t* options = nullptr;
  const int n = jobOptions(lib, job, &options);
  created = {lib.createJob(http, target.name.c_str(), job.title.c_str(), n, options), target.name};
  lib.freeOptions(n, options);
  if (created.id <= 0) return {false, cause(lib, target.name, lib.lastError())};
  progress.answered();
  if (!sendDocument(lib, http, target.name, created.id, job, progress))
    return {false, cause(lib, target.name, lib.lastError())};
  return {true, target.stoppedNotice};
}

// A job that was not sent whole, or that its caller stopped waiting for, is cancelled on
// a connection of its own: the one it was sent on may have broken off in the middle.
Answer send(const Library& lib, const Where& at, const Submission& job, Progress& progress) {
  Created created;
  Answer answer;
  {
    const Connection c(lib, at);
    if (!c.http()) return {false, notAnswering(job.printer)};
    answer = sendOn(lib, c.http(), job, progress, created);
  }
  if (created.id > 0 && (!answer.accepted || progress.givenUp())) {
    const Connection c(lib, at);
    if (c.http()) lib.cancelJob2(c.http(), created.printer.c_str(), created.id, 0);
  }
  return answer;
}

}  // namespace

DefaultPrinter defaultPrinter() {
  const Library* lib = cups::library();
  if (!lib) return {};
  const Where at = where(*lib);
  const auto found = askWithin<DefaultPrinter>(at.server, kAnswerLimit, [lib, at](Progress&) {
    const Connection c(*lib, at);
    if (!c.http()) return DefaultPrinter{};
    const Dest d(lib->getNamedDest(c.http(), nullptr, nullptr), {lib});
    return DefaultPrinter{Reach::Answered, d ? d->name : ""};
  });
  return found ? *found : DefaultPrinter{Reach::Silent, {}};
}

std::string mediaFor(int width, int height) {
  // Thousandths of an inch to the hundredths of a millimetre the service counts in.
  const int shortSide = std::min(width, height) * 254 / 100;
  const int longSide = std::max(width, height) * 254 / 100;
  const Library* lib = cups::library();
  if (shortSide <= 0 || !lib) return {};
  const pwg_media_t* m = lib->mediaForSize(shortSide, longSide);
  return m && m->pwg ? m->pwg : "";
}

Answer submit(const Submission& job) {
  std::string why;
  const Library* lib = cups::library(&why);
  if (!lib) return {false, "The report could not be printed: the print service's library cannot be loaded (" + why + ")."};
  const Where at = where(*lib);
  const auto answer = askWithin<Answer>(at.server, kAnswerLimit,
                                        [lib, at, job](Progress& progress) { return send(*lib, at, job, progress); });
  return answer ? *answer : Answer{false, notAnswering(job.printer)};
}

}  // namespace rt::report::service
