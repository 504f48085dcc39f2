#pragma once
#include "InvxAppUiExport.h"
#include <QString>

class TADOCachedControl;
class TVnQuery;

// The goods selection dialogs of the document forms.

// Picks goods into the lines of the document `MainIdValue`; `ItemFlag` is
// the module caption, which names the kind of lines added.
INVXAPPUI_EXPORT void ShowJxcSerGen_Mui(TADOCachedControl* QrAc, const QString& MainIdValue,
                                        const QString& ItemFlag, const QString& strSqlTmp = {});
// Picks one goods of the kind `ItemFlag` (or of `strSqlTmp` when given) into
// `QrSer`; true when the user chose one.
INVXAPPUI_EXPORT bool ShowJxcSerOnly(TVnQuery* QrSer, const QString& ItemFlag, const QString& strSqlTmp = {});
