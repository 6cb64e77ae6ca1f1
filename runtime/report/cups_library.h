// The print service's client library, loaded the first time the program asks the service
// something rather than when the program starts: it and the twenty libraries it pulls in
// (encryption, name lookup, Kerberos) are a large part of what a start would otherwise load.
// The types come from the library's own headers; only its functions are looked up.
#pragma once

#include <cups/cups.h>
#include <cups/pwg.h>

#include <string>

namespace rt::report::cups {

struct Library {
  decltype(&::cupsGetNamedDest) getNamedDest;
  decltype(&::cupsGetDests2) getDests2;
  decltype(&::cupsGetDest) getDest;
  decltype(&::cupsFreeDests) freeDests;
  decltype(&::cupsGetOption) getOption;
  decltype(&::cupsAddOption) addOption;
  decltype(&::cupsFreeOptions) freeOptions;
  decltype(&::cupsCreateJob) createJob;
  decltype(&::cupsStartDocument) startDocument;
  decltype(&::cupsWriteRequestData) writeRequestData;
  decltype(&::cupsFinishDocument) finishDocument;
  decltype(&::cupsCancelJob2) cancelJob2;
  decltype(&::cupsLastError) lastError;
  decltype(&::cupsLastErrorString) lastErrorString;
  decltype(&::cupsServer) server;
  decltype(&::cupsEncryption) encryption;
  decltype(&::ippPort) port;
  decltype(&::httpConnect2) connect2;
  decltype(&::httpSetTimeout) setTimeout;
  decltype(&::httpClose) close;
  decltype(&::pwgMediaForSize) mediaForSize;
};

// The library, loaded on the first call; null when it cannot be loaded or lacks a
// function, with the loader's reason in `why`.
const Library* library(std::string* why = nullptr);

}  // namespace rt::report::cups
