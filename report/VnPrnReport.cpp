// The exported entry points of the report library.
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include "frm_ExecPrn.h"
#include "uPrnWithNoForm.h"

// The print dialog of a module's list: returns the dialog's result.
extern "C" Q_DECL_EXPORT int ShowPrnList(QWidget* parent, TDBAction* db, TVnQuery* data,
                                         const QString* reportName) {
    if (!db || !data || !reportName)
        return -1;
    const TVnQuery row = *data; // the caller's current record, kept for the whole dialog
    TfrmExecPrn dialog(parent, db, row, *reportName);
    return dialog.exec();
}

// One template for the caller's current record, previewed or printed at once.
extern "C" Q_DECL_EXPORT int ShowPrnWidthNoForm(QWidget* parent, TDBAction* db, TVnQuery* data,
                                                const QString* reportName, bool preview) {
    if (!db || !data || !reportName)
        return -1;
    return PrnWithNoForm::PrintWithNoForm(parent, db, *data, *reportName, preview);
}
