// The exported entry points of the report library.

#include "frm_ExecTjbb.h"
#include <QtGlobal>

// The statistics dialog for the module `flag` (its caption, or empty for
// every group); returns the dialog's result.
extern "C" Q_DECL_EXPORT int ShowTjbbList(QWidget* parent, TDBAction* db, const QString* flag) {
    if (!db)
        return -1;
    TfrmExecTjbb dialog(parent, db, flag ? *flag : QString());
    return dialog.exec();
}
