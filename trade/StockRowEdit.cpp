/*
 * Applies a hand edit of one ledger row's quantity and batch code, or a deletion of that row, each
 * in its own transaction. Either change is guarded so it lands only while the row still holds the
 * quantity the user saw. Database errors are caught and returned as an Outcome whose message is
 * ready to show.
 */
#include "StockRowEdit.h"
#include "VnDbAction.h"

namespace StockRowEdit {

namespace {

const QString kChanged =
    QStringLiteral("对不起，该库存记录已被其他用户修改或删除（例如单据审核），请刷新后重新操作！");

// The quantity as the user saw it: REAL columns round-trip through text.
const char* kStillHolds = " and abs(KcNum-?)<0.0000005";

Outcome failed(const QString& text) {
    return Outcome{false, text};
}

} // namespace

Outcome Edit(TDBAction* db, qint64 rowId, double seenNum, double newNum, const QString& pc) {
    const QString p = TDBAction::Prefix();
    try {
        TDbTransaction tx(db);
        const int changed = db->Exec("update " + p + "Yw_KcData set KcNum=?,Pc=? where KcData_Id=?" +
                                         QLatin1String(kStillHolds),
                                     {newNum, pc.trimmed(), rowId, seenNum});
        // If no row changed, the row is gone or its quantity has moved by half a millionth or
        // more, and the transaction is left uncommitted.
        if (changed != 1)
            return failed(kChanged);
        tx.commit();
        return Outcome{true, QString()};
    } catch (const TDbError& e) {
        // The error's detail text is tested when it has one, and its message otherwise. A unique
        // violation means the trimmed batch code already exists for this goods and warehouse.
        if (db->Dialect().isUniqueViolation(e.detail().isEmpty() ? e.message() : e.detail()))
            return failed(
                QStringLiteral("对不起，该商品在该仓库已有批次【%1】的库存记录！").arg(pc.trimmed()));
        return failed(QStringLiteral("对不起,数据保存失败!\n") + e.message());
    }
}

Outcome Delete(TDBAction* db, qint64 rowId, double seenNum) {
    const QString p = TDBAction::Prefix();
    try {
        TDbTransaction tx(db);
        if (db->Exec("delete from " + p + "Yw_KcData where KcData_Id=?" + QLatin1String(kStillHolds),
                     {rowId, seenNum}) != 1)
            return failed(kChanged);
        tx.commit();
        return Outcome{true, QString()};
    } catch (const TDbError& e) {
        return failed(QStringLiteral("对不起,数据删除失败!\n") + e.message());
    }
}

} // namespace StockRowEdit
