// The system's print service (CUPS), asked through its own client library so that the
// program learns what became of a job: accepted, refused, held in a stopped queue, or
// sent to a printer the service does not know. The server is the one the library finds
// (CUPS_SERVER, the client configuration, else the local one). Every question waits a
// few seconds at most (printing_calls.h): a service that does not answer by then is said
// not to answer.
#pragma once

#include <string>

namespace rt::report::service {

enum class Reach : unsigned char {
  Answered,
  Absent,  // nothing answers at the service's address, or its library cannot be loaded
  Silent,  // the service took the question and gave no answer in time
};

struct DefaultPrinter {
  Reach reach = Reach::Absent;
  std::string name;  // empty when the service has no default printer (or did not answer)
};

DefaultPrinter defaultPrinter();

struct Submission {
  std::string printer;  // empty: the default printer
  std::string pdf;      // the job's pages, one copy of each
  std::string title;    // the job's name in the queue
  int width = 0;        // the first page's size in thousandths of an inch, as drawn
  int height = 0;
  int copies = 1;
  bool collate = false;
};

struct Answer {
  bool accepted = false;  // the service took the job into a queue
  std::string said;       // for the user: why it failed, or why it waits; empty when neither
};

// Sends the PDF as one job on the paper its pages were drawn for. A printer that is not
// there is reported, never replaced by another. A job the caller stopped waiting for is
// cancelled, so that nothing said to be unprinted prints later.
Answer submit(const Submission& job);

// The name of the paper for the service (its media keyword): the page's size taken
// portrait-shaped, so that a page wider than high prints on that paper turned.
std::string mediaFor(int width, int height);

}  // namespace rt::report::service
