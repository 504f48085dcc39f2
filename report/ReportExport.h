#pragma once
#include "ReportRenderer.h"
#include <QString>

class QPrinter;

// Rendered reports written to files or sent to a printer.
namespace VnReport::ReportExport {
// By the extension of `path`: .pdf, .xlsx, .csv or .html. False with a
// Chinese reason; a failed export leaves no partial file.
VNREPORT_EXPORT bool ToFile(const TRenderedReport& report, const QString& path, QString* error);
// PDF with the fonts embedded, so Chinese text prints and copies anywhere.
VNREPORT_EXPORT bool ToPdf(const TRenderedReport& report, const QString& path, QString* error);
// One sheet; texts placed in rows and columns by their position on the page.
VNREPORT_EXPORT bool ToXlsx(const TRenderedReport& report, const QString& path, QString* error);
// UTF-8 with a byte-order mark, ";" between fields, rows as in ToXlsx.
VNREPORT_EXPORT bool ToCsv(const TRenderedReport& report, const QString& path, QString* error);
VNREPORT_EXPORT bool ToHtml(const TRenderedReport& report, const QString& path, QString* error);
// Every page on the printer as it is set up (no dialog).
VNREPORT_EXPORT bool Print(const TRenderedReport& report, QPrinter* printer, QString* error);
} // namespace VnReport::ReportExport
