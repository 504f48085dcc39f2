#pragma once
#include "VnGridExport.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QPagedPaintDevice;
class QPaintDevice;

// What an export writes: the shown columns in view order and all rows,
// read in chunks so a large result never sits in memory at once.
struct VNGRID_EXPORT TGridExportData {
    QString title;
    QStringList titles; // "|" already turned into line breaks
    QList<int> fields;  // field index of each column in a row read by readRows
    QList<bool> numeric;
    QStringList formats;
    QList<int> widths; // pixels in the grid
    bool hasSums = false;
    QList<QVariant> sums; // per column, null when none
    int rowCount = 0;
    // Rows [first, first + count); may throw TDbError.
    std::function<QList<QVariantList>(int first, int count)> readRows;
};

// How a table is laid out across a printed page.
struct VNGRID_EXPORT TPageColumns {
    qreal pointSize = 9;
    QList<int> widths;    // device pixels, together at most the page width
    bool wrapped = false; // some texts are wider than their column and wrap
};

namespace GridExporter {
// By the extension of `path`: .xlsx, .csv or .pdf. False with a reason.
VNGRID_EXPORT bool ToFile(const TGridExportData& data, const QString& path, QString* error);
VNGRID_EXPORT bool ToXlsx(const TGridExportData& data, const QString& path, QString* error);
// UTF-8 with a byte-order mark so spreadsheet programs read Chinese text;
// data rows only (no sums row).
VNGRID_EXPORT bool ToCsv(const TGridExportData& data, const QString& path, QString* error);
VNGRID_EXPORT bool ToPdf(const TGridExportData& data, const QString& path, QString* error);
// Lays the table out for a page `width` device pixels wide: each column as
// wide as its longest text among the titles and `sample` (display texts of
// the first rows); when that is too wide, a smaller font (down to 6.5 pt),
// then the widest columns share what is left and their texts wrap. No text
// is cut.
VNGRID_EXPORT TPageColumns FitColumns(const TGridExportData& data, const QList<QStringList>& sample,
                                      QPaintDevice* device, int width);
// Display texts of the first rows, for the column widths; may throw TDbError.
VNGRID_EXPORT QList<QStringList> SampleCells(const TGridExportData& data);
// True when the table at the normal size is wider than a portrait page.
VNGRID_EXPORT bool PreferLandscape(const TGridExportData& data, QPagedPaintDevice* device);
// Draws the table on pages of a printer or PDF writer, columns fitted to the
// page width; the page count, or 0 when the device or reading the rows failed.
VNGRID_EXPORT int Render(const TGridExportData& data, QPagedPaintDevice* device, QString* error = nullptr);
// One CSV field: quoted when needed; text that a spreadsheet would run as a
// formula (=, +, -, @ at the start, not a number) gets a leading "'".
VNGRID_EXPORT QString CsvField(const QString& text, bool numeric);
} // namespace GridExporter
