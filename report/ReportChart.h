#pragma once
#include "ReportData.h"
#include "ReportModel.h"
#include <QImage>
#include <QSizeF>

// A chart object drawn into an image at twice the screen resolution.
namespace VnReport::ReportChart {
// One series from `data` (the object's label and value fields), `sizeMm` as
// on the page. Qt Charts draws it when a QApplication runs; with only a
// QGuiApplication a plain bar chart is painted, with neither the bars alone.
VNREPORT_EXPORT QImage Draw(const TReportObject& chart, const TReportDataSet& data, const QSizeF& sizeMm);
} // namespace VnReport::ReportChart
