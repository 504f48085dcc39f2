#pragma once
#include "frm_ExecPrn.h"
#include <QString>

class QPrinter;
class QWidget;
class TDBAction;
class TVnQuery;

// Printing one template for the caller's current row without the print dialog.
namespace PrnWithNoForm {

// Every page on `printer`, or on the system's default printer when null;
// false with a Chinese reason when there is no printer.
VNPRNREPORT_EXPORT bool PrintReport(const VnReport::TRenderedReport& report, QPrinter* printer,
                                    QString* error);

// Template `name` (the name itself: no list, no 打印转换) run for `row` and
// previewed or printed. A failure is shown once and nothing is printed.
// 0 when it ran, 1 when it failed.
VNPRNREPORT_EXPORT int PrintWithNoForm(QWidget* parent, TDBAction* db, const TVnQuery& row,
                                       const QString& name, bool preview, QPrinter* printer = nullptr);

} // namespace PrnWithNoForm
