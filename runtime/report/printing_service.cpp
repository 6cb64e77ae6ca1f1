#include "runtime/report/printing_service.h"

#include <algorithm>
#include <memory>

#include <cups/cups.h>
#include <cups/pwg.h>

namespace rt::report::service {
namespace {

struct DestDeleter {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

Dest findDest(const std::string& name) {
  return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr));
}

std::string option(const cups_dest_t& d, const char* name) {
  const char* v = cupsGetOption(name, d.num_options, d.options);
  return v ? v : "";
}

std::string quoted(const std::string& printer) { return "The printer \"" + printer + "\""; }

// The user's words for what the service answered to a request about `printer`.
std::string cause(const std::string& printer, ipp_status_t status) {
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
      return "The report could not be printed" + on + ": " + cupsLastErrorString() + ".";
  }
}

// Whether the print service can be reached at all: a printer the library cannot find
// reads the same either way.
bool answers() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

// The job's options: the paper, and the copies, which the service makes.
int jobOptions(const Submission& job, cups_option_t** options) {
  int n = 0;
  const std::string media = mediaFor(job.width, job.height);
  if (!media.empty()) n = cupsAddOption("media", media.c_str(), n, options);
  if (job.copies > 1) {
    n = cupsAddOption("copies", std::to_string(job.copies).c_str(), n, options);
    n = cupsAddOption("multiple-document-handling",
                      job.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies", n,
                      options);
  }
  return n;
}

}  // namespace

std::string defaultPrinter() {
  const Dest d = findDest("");
  return d ? d->name : "";
}

std::string mediaFor(int width, int height) {
  // Thousandths of an inch to the hundredths of a millimetre the service counts in.
  const int shortSide = std::min(width, height) * 254 / 100;
  const int longSide = std::max(width, height) * 254 / 100;
  if (shortSide <= 0) return {};
  const pwg_media_t* m = pwgMediaForSize(shortSide, longSide);
  return m && m->pwg ? m->pwg : "";
}

Answer submit(const Submission& job) {
  const Dest dest = findDest(job.printer);
  if (!dest)
    return {false, cause(job.printer, answers() ? IPP_STATUS_ERROR_NOT_FOUND : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)};
  const std::string name = dest->name;
  if (option(*dest, "printer-is-accepting-jobs") == "false") return {false, cause(name, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)};
  cups_option_t* options = nullptr;
  const int n = jobOptions(job, &options);
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), job.pdf.c_str(), job.title.c_str(), n, options);
  cupsFreeOptions(n, options);
  if (id <= 0) return {false, cause(name, cupsLastError())};
  // Accepted; a stopped queue keeps it until someone starts the printer again.
  const Dest now = findDest(name);
  if (now && option(*now, "printer-state") == std::to_string(IPP_PSTATE_STOPPED))
    return {true, quoted(name) + " is stopped: the report waits in its queue until it is started again."};
  return {true, {}};
}

}  // namespace rt::report::service
