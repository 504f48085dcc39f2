/*
 * Exported entry points of the goods selection dialogs, each passing its arguments straight to the
 * matching dialog runner and returning that runner's result.
 */
#include "InvxAppUi.h"
#include "frm_InvxSerOnly_Tv.h"
#include "frm_InvxSer_Mui_Tv.h"

void ShowJxcSerGen_Mui(TADOCachedControl* QrAc, const QString& MainIdValue, const QString& ItemFlag,
                       const QString& strSqlTmp) {
    RunJxcSerGen_Mui(QrAc, MainIdValue, ItemFlag, strSqlTmp);
}

bool ShowJxcSerOnly(TVnQuery* QrSer, const QString& ItemFlag, const QString& strSqlTmp) {
    return RunJxcSerOnly_Mui(QrSer, ItemFlag, strSqlTmp);
}
