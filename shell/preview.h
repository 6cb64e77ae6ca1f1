// The report previews. A report collects its finished pages in its page queue; the
// preview shows them and decides whether they go to the printer.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/report/page_queue.h"

namespace shell {

// "Report Preview": thumbnails or a zoomed page, marking and deleting pages, and the
// choice of the pages to print. Returns 1 when the user chose to print, the queue then
// holding exactly the pages to print, else 2; leaves the same in ProcedureResponse. With
// `flag` 0 a caption that is not blank becomes the window's title.
int32_t PreviewReport(rt::report::PageQueue& queue, uint8_t flag, const std::string& caption);

// The plainer "Report Preview" with a menu bar: it only decides whether all pages print.
// Leaves 1 in ProcedureResponse when the user chose to print, else 2; the queue is left
// as it is.
void PreviewReportPlain(const rt::report::PageQueue& queue);

}  // namespace shell
