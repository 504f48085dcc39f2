#pragma once
#include "InvxAppExport.h"
#include <QString>

class TDBAction;

// Hand corrections of single ledger rows (the stock module's 修改/删除).
// Approvals change KcNum at any time, so a correction only applies while the
// row still holds the quantity the user saw; otherwise it is refused and
// the user looks again. No allocation row records such a correction.
namespace StockRowEdit {

struct Outcome {
    bool ok = false;
    QString message; // shown to the user when not ok
};

// Sets quantity and batch code of the row, provided it still holds `seenNum`.
INVXAPP_EXPORT Outcome Edit(TDBAction* db, qint64 rowId, double seenNum, double newNum, const QString& pc);
// Deletes the row, provided it still holds `seenNum`.
INVXAPP_EXPORT Outcome Delete(TDBAction* db, qint64 rowId, double seenNum);

} // namespace StockRowEdit
