// The exported entry points of the report library.
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include "frm_ExecPrn.h"
#include "frm_ExecTjbb.h"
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

// The statistics dialog for the module `flag` (its caption, or empty for
// every group); returns the dialog's result.
extern "C" Q_DECL_EXPORT int ShowTjbbList(QWidget* parent, TDBAction* db, const QString* flag) {
    if (!db)
        return -1;
    TfrmExecTjbb dialog(parent, db, flag ? *flag : QString());
    return dialog.exec();
}
