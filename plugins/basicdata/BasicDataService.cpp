/*
 * Maps a basic-data module caption to a record kind. For each kind it gives the table with its key
 * and name columns, the entity caption, the client type code and the columns that refer to its
 * records. RecordInUse reads the record's name, then counts references in each referring column in
 * order and returns the first refusal message that applies. DeleteBasicRecord reads the entity
 * settings for the kind's caption and hands RecordInUse to DeleteEntity as its in-use check.
 */
#include "BasicDataService.h"
#include "VnDbAction.h"

namespace Invx_JbzlGL {

namespace {

// These are refusal messages; RecordInUse fills the record's name into the ones that contain %1.
const QString kClientUsed = QStringLiteral("该客户已有业务来往。不能删除！");
const QString kPosiInLedger = QStringLiteral("仓库〖%1〗已存在商品资料。不能删除！");
const QString kPosiOnDocuments = QStringLiteral("仓库〖%1〗已有业务单据。不能删除！");
const QString kStaffHasWages = QStringLiteral("员工〖%1〗已有工资记录。不能删除！");

// Holds one kind's table, key column and name column.
struct TRecordTable {
    QString table;
    QString key;
    QString name;
};

// Customer and Supplier share the client table, which is also the fallback after the switch.
TRecordTable recordTable(TBasicKind kind) {
    switch (kind) {
    case TBasicKind::Staff:
        return {QStringLiteral("Jb_Staff"), QStringLiteral("Staff_Id"), QStringLiteral("ZgName")};
    case TBasicKind::Warehouse:
        return {QStringLiteral("Jb_Posi"), QStringLiteral("Posi_Id"), QStringLiteral("PosiName")};
    case TBasicKind::Customer:
    case TBasicKind::Supplier:
        break;
    }
    return {QStringLiteral("Jb_Client"), QStringLiteral("Client_Id"), QStringLiteral("ClientName")};
}

} // namespace

// Any caption not listed here, including the customer module's own, maps to Customer.
TBasicKind KindOfModule(const QString& moduleCaption) {
    if (moduleCaption == QStringLiteral("供应商信息"))
        return TBasicKind::Supplier;
    if (moduleCaption == QStringLiteral("员工资料"))
        return TBasicKind::Staff;
    if (moduleCaption == QStringLiteral("仓库信息"))
        return TBasicKind::Warehouse;
    return TBasicKind::Customer;
}

QString EntityCaption(TBasicKind kind) {
    switch (kind) {
    case TBasicKind::Supplier:
        return QStringLiteral("供应商管理");
    case TBasicKind::Staff:
        return QStringLiteral("员工管理");
    case TBasicKind::Warehouse:
        return QStringLiteral("仓库信息");
    case TBasicKind::Customer:
        break;
    }
    return QStringLiteral("客户管理");
}

QString ClientTypeOf(TBasicKind kind) {
    // Suppliers are coded "1", and every other kind "0".
    return kind == TBasicKind::Supplier ? QStringLiteral("1") : QStringLiteral("0");
}

QList<TReferringColumn> ReferringColumns(TBasicKind kind) {
    switch (kind) {
    case TBasicKind::Staff:
        // Staff are checked only against wage records.
        return {{QStringLiteral("Jb_Wages"), QStringLiteral("SatffId_Wages"), kStaffHasWages}};
    case TBasicKind::Warehouse:
        // The ledger first: its message is the one users know.
        return {{QStringLiteral("Yw_KcData"), QStringLiteral("PosiId_Kc"), kPosiInLedger},
                {QStringLiteral("Yw_InHead"), QStringLiteral("PosiId_In"), kPosiOnDocuments},
                {QStringLiteral("Yw_SaHead"), QStringLiteral("PosiId_Sa"), kPosiOnDocuments},
                {QStringLiteral("Yw_DbMain"), QStringLiteral("PosiId_Out"), kPosiOnDocuments},
                {QStringLiteral("Yw_DbMain"), QStringLiteral("PosiId_In"), kPosiOnDocuments}};
    case TBasicKind::Customer:
    case TBasicKind::Supplier:
        break;
    }
    // Customers and suppliers are both checked against the two document heads, with one shared
    // message.
    return {{QStringLiteral("Yw_InHead"), QStringLiteral("ClientId"), kClientUsed},
            {QStringLiteral("Yw_SaHead"), QStringLiteral("ClientId"), kClientUsed}};
}

// The key is converted to a number, and text that is not numeric becomes 0. The name is read
// first, with the dialect's forUpdate suffix. Then the first referring column with a count above
// zero decides the message, and an empty string means the record is unused.
QString RecordInUse(TDBAction* db, TBasicKind kind, const QString& key) {
    const qint64 id = key.toLongLong();
    const TRecordTable record = recordTable(kind);
    const QString name =
        db->ScalarQuery("select " + record.name + " from " + TDBAction::Prefix() + record.table + " where " +
                            record.key + "=?" + db->Dialect().forUpdate(),
                        {id})
            .AsString();
    for (const TReferringColumn& ref : ReferringColumns(kind)) {
        const TVnField found = db->ScalarQuery(
            "select count(*) from " + TDBAction::Prefix() + ref.table + " where " + ref.column + "=?", {id});
        if (found.AsInteger() > 0)
            return ref.refusal.contains(QLatin1String("%1")) ? ref.refusal.arg(name) : ref.refusal;
    }
    return {};
}

TEntityOutcome DeleteBasicRecord(TBasicKind kind, const QString& key, bool showMessage) {
    const TEntityParams params = TEntityParams::Read(EntityCaption(kind));
    // The lambda captures kind by value, so the check stays valid wherever DeleteEntity calls it.
    return DeleteEntity(
        params, key, [kind](TDBAction* db, const QString& k) { return RecordInUse(db, kind, k); }, {},
        showMessage);
}

} // namespace Invx_JbzlGL
