/*
 * Opens the CUPS client library at run time and hands out a table of its functions. The first call
 * of library() runs load(), which opens the shared object and has find() fill the table one symbol
 * at a time. The outcome, good or bad, is kept in one static Loaded that later calls read without
 * loading again.
 */
#include "runtime/report/cups_library.h"

#include <dlfcn.h>

#include <mutex>

namespace rt::report::cups {
namespace {

// The soname of the library's 2.x interface, the one these headers declare.
constexpr const char* kSoname = "libcups.so.2";

struct Loaded {
  Library functions{};
  bool ok = false;
  std::string why;
};

// F is deduced from the table's member, so the untyped address from dlsym takes the type the CUPS
// headers declare for that function.
template <typename F>
bool find(void* handle, const char* name, F& into, std::string& why) {
  into = reinterpret_cast<F>(dlsym(handle, name));
  if (!into) why = std::string(kSoname) + " has no " + name;
  return into != nullptr;
}

Loaded load() {
  Loaded l;
  // Kept loaded for the rest of the run: the library keeps its connection and settings.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = dlerror();
    // dlerror() may return null, and building a string from null is undefined, so the library's
    // name stands in as the reason.
    l.why = e ? e : kSoname;
    return l;
  }
  Library& f = l.functions;
  std::string& w = l.why;
  // The chain stops at the first missing symbol, so the reason names that one and later entries
  // stay null. The table is therefore usable only when ok is true.
  l.ok = find(handle, "cupsGetNamedDest", f.getNamedDest, w) && find(handle, "cupsGetDests2", f.getDests2, w) &&
         find(handle, "cupsGetDest", f.getDest, w) && find(handle, "cupsFreeDests", f.freeDests, w) &&
         find(handle, "cupsGetOption", f.getOption, w) && find(handle, "cupsAddOption", f.addOption, w) &&
         find(handle, "cupsFreeOptions", f.freeOptions, w) && find(handle, "cupsCreateJob", f.createJob, w) &&
         find(handle, "cupsStartDocument", f.startDocument, w) &&
         find(handle, "cupsWriteRequestData", f.writeRequestData, w) &&
         find(handle, "cupsFinishDocument", f.finishDocument, w) && find(handle, "cupsCancelJob2", f.cancelJob2, w) &&
         find(handle, "cupsLastError", f.lastError, w) && find(handle, "cupsLastErrorString", f.lastErrorString, w) &&
         find(handle, "cupsServer", f.server, w) && find(handle, "cupsEncryption", f.encryption, w) &&
         find(handle, "ippPort", f.port, w) && find(handle, "httpConnect2", f.connect2, w) &&
         find(handle, "httpSetTimeout", f.setTimeout, w) && find(handle, "httpClose", f.close, w) &&
         find(handle, "pwgMediaForSize", f.mediaForSize, w);
  return l;
}

}  // namespace

const Library* library(std::string* why) {
  static std::once_flag once;
  static Loaded loaded;
  // Threads that arrive during the first load wait here until it is done. A failed load is not
  // tried again.
  std::call_once(once, [] { loaded = load(); });
  // On success this empties the caller's string.
  if (why) *why = loaded.why;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace rt::report::cups
