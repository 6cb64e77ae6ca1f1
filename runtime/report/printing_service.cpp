#include "runtime/report/printing_service.h"

#include <algorithm>
#include <memory>

#include "runtime/report/cups_library.h"

namespace rt::report::service {
namespace {

using cups::Library;

struct DestDeleter {
  const Library* lib;
  void operator()(cups_dest_t* d) const { lib->freeDests(1, d); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

Dest findDest(const Library& lib, const std::string& name) {
  return Dest(lib.getNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr), {&lib});
}

std::string option(const Library& lib, const cups_dest_t& d, const char* name) {
  const char* v = lib.getOption(name, d.num_options, d.options);
  return v ? v : "";
}

std::string quoted(const std::string& printer) { return "The printer \"" + printer + "\""; }

// The user's words for what the service answered to a request about `printer`.
std::string cause(const Library& lib, const std::string& printer, ipp_status_t status) {
  const std::string on = printer.empty() ? std::string() : " on " + printer;
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return printer.empty() ? "The report could not be printed: no printer is set up."
                             : quoted(printer) + " is not set up on this computer.";
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return quoted(printer) + " does not accept jobs now.";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return "The report could not be printed" + on + ": the print service does not answer.";
    default:
      return "The report could not be printed" + on + ": " + lib.lastErrorString() + ".";
  }
}

// Whether the print service can be reached at all: a printer the library cannot find
// reads the same either way.
bool answers(const Library& lib) {
  http_t* http = lib.connect2(lib.server(), lib.port(), nullptr, AF_UNSPEC, lib.encryption(), 1, 5000, nullptr);
  if (!http) return false;
  lib.close(http);
  return true;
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

}  // namespace

std::string defaultPrinter() {
  const Library* lib = cups::library();
  if (!lib) return "";
  const Dest d = findDest(*lib, "");
  return d ? d->name : "";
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
  const Dest dest = findDest(*lib, job.printer);
  if (!dest)
    return {false, cause(*lib, job.printer,
                         answers(*lib) ? IPP_STATUS_ERROR_NOT_FOUND : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)};
  const std::string name = dest->name;
  if (option(*lib, *dest, "printer-is-accepting-jobs") == "false")
    return {false, cause(*lib, name, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)};
  cups_option_t* options = nullptr;
  const int n = jobOptions(*lib, job, &options);
  const int id = lib->printFile2(CUPS_HTTP_DEFAULT, name.c_str(), job.pdf.c_str(), job.title.c_str(), n, options);
  lib->freeOptions(n, options);
  if (id <= 0) return {false, cause(*lib, name, lib->lastError())};
  // Accepted; a stopped queue keeps it until someone starts the printer again.
  const Dest now = findDest(*lib, name);
  if (now && option(*lib, *now, "printer-state") == std::to_string(IPP_PSTATE_STOPPED))
    return {true, quoted(name) + " is stopped: the report waits in its queue until it is started again."};
  return {true, {}};
}

}  // namespace rt::report::service
