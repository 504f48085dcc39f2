/*
 * Runs one report template for a caller's row and then previews it or sends it to a printer; any
 * failure is reported once, as a warning. PrintWithNoForm takes key values from the row, runs the
 * report, and passes the result to the preview or to PrintReport.
 */
#include "uPrnWithNoForm.h"
#include "MessageService.h"
#include "ReportExport.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include <QPrinter>

using namespace VnReport;

namespace PrnWithNoForm {

bool PrintReport(const TRenderedReport& report, QPrinter* printer, QString* error) {
    if (printer)
        return ReportExport::Print(report, printer, error);
    QPrinter systemPrinter(QPrinter::HighResolution);
    // If either check fails there is no usable default printer, and nothing is printed.
    if (!systemPrinter.isValid() || systemPrinter.printerName().isEmpty()) {
        if (error)
            *error = QStringLiteral("对不起，没有找到可用的打印机，请先安装打印机或使用预览报表！");
        return false;
    }
    return ReportExport::Print(report, &systemPrinter, error);
}

int PrintWithNoForm(QWidget* parent, TDBAction* db, const TVnQuery& row, const QString& name, bool preview,
                    QPrinter* printer) {
    const QString ini = ReportRunner::ReportIni();
    QList<ReportRunner::TSqlFragment> keys;
    TRenderedReport report;
    QString error;
    // The && stops at the first step that fails, and that step's message in error is the one shown
    // below.
    const bool ready = ReportRunner::KeyValuesOfRow(ini, name, row, &keys, &error) &&
                       ReportRunner::RunReport(db, name, keys, &report, &error);
    if (ready && preview) {
        ShowReportPreview(parent, report, name);
        return 0;
    }
    if (ready && PrintReport(report, printer, &error))
        return 0;
    Msg::warn(error, QStringLiteral("打印"));
    return 1;
}

} // namespace PrnWithNoForm
