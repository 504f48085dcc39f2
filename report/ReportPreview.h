#pragma once
#include "ReportRenderer.h"
#include <QString>

class QWidget;

namespace VnReport {
// The modal preview of a rendered report: pages, zoom, print (the printer
// dialog), export (PDF, xlsx, CSV, HTML). Returns when the window closes.
VNREPORT_EXPORT void ShowReportPreview(QWidget* parent, const TRenderedReport& report, const QString& title);
// The modal designer on the template file `path` (created when missing);
// `sample` are the data sets of a run, for field lists and the designer's
// own preview. Saves only when the user asks; true when it saved.
VNREPORT_EXPORT bool ShowReportDesigner(QWidget* parent, const QString& path, const QList<TReportDataSet>& sample);
} // namespace VnReport
