// The one page renderer: draws a page's display list with QPainter, for the preview
// (an image at a scale), for PNG files, for PDF files and for the printer. Program
// threads may call it: it paints on images and PDF writers only, never on widgets.
#pragma once

#include <string>
#include <vector>

#include <QImage>
#include <QSize>

#include "runtime/report/page.h"

class QPainter;

namespace rt::report {

// Draws the page with the painter's units in thousandths of an inch from the paper's
// corner (the caller sets the painter's transform).
void drawPage(QPainter& painter, const Page& page);

// The whole page on white at `dotsPerInch` (96 shows it at its natural size on a screen).
QImage renderPage(const Page& page, double dotsPerInch);
// The page scaled to fit `box` with its aspect kept (thumbnails, zoom to width).
QImage renderPageToFit(const Page& page, QSize box);

bool writePng(const Page& page, const std::string& path, double dotsPerInch = 150);
// The page files, in order, as one PDF document; false when a page cannot be read or the
// file cannot be written.
bool writePdf(const std::vector<std::string>& pageFiles, const std::string& path, const std::string& title = {});
bool writePdf(const std::vector<Page>& pages, const std::string& path, const std::string& title = {});

}  // namespace rt::report
