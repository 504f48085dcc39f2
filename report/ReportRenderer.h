#pragma once
#include "ReportData.h"
#include "ReportModel.h"
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

// Turns a template and its data sets into pages. Everything drawn on a page
// is kept as items in millimetres, so preview, printer, PDF and the other
// exports draw exactly the same.
namespace VnReport {

struct VNREPORT_EXPORT TRenderedItem {
    enum Kind { Text, Line, Rect, Image };
    Kind kind = Text;
    QRectF rect; // millimetres from the page's top left corner
    QString text;
    TReportFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool html = false;
    TReportFrame frame; // width in pixels at 96 dpi, as in the template
    QColor fill;
    QLineF line; // millimetres, Line items
    double lineWidth = 1;
    QImage image; // Image items (pictures, barcodes, charts)
    bool numeric = false; // the text is a number (exports keep it as one)
};

struct VNREPORT_EXPORT TRenderedPage {
    QSizeF size; // millimetres, orientation applied
    QList<TRenderedItem> items;
};

struct VNREPORT_EXPORT TRenderedReport {
    QList<TRenderedPage> pages;
    // Problems met while drawing (an expression that failed, a data set
    // that is missing), one Chinese line each, plus the template's skipped list.
    QStringList warnings;
};

namespace ReportRenderer {
// `dataSets` includes the company data set VnCs (one row).
VNREPORT_EXPORT TRenderedReport Render(const TReportTemplate& report, const QList<TReportDataSet>& dataSets);
// Pages of `more` after those of `into` (one document after the other).
VNREPORT_EXPORT void Append(TRenderedReport& into, const TRenderedReport& more);
// Draws one page so that its millimetres fill `target` (device coordinates).
VNREPORT_EXPORT void PaintPage(QPainter& painter, const TRenderedPage& page, const QRectF& target);
} // namespace ReportRenderer

} // namespace VnReport
