/*
 * Approves, withdraws and allocates stock-moving documents by handing each kind to its ledger
 * operation on CurInvxYwApp. Every public entry builds a Result through run, checked or
 * inOneTransaction, and report copies that Result into the optional out-parameters. When a ledger
 * step returns false, fromService takes the text and the database flag from the service's last
 * message; refusals raised here are warned through Msg::warn instead. A production document pairs
 * its receipt step with its material step in one transaction. A demo approval of a sales document
 * with no allocation rows allocates it first, in that same transaction.
 */
#include "DocumentApproval.h"
#include "InvxYwApp.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include <functional>

namespace {

// Outcome of one call; dbError separates a database failure from a refusal by the rules.
struct Result {
    bool ok = false;
    QString message;
    bool dbError = false;
};

// Null out-parameters are skipped, so each caller passes only what it wants back; the return value
// is always r.ok.
bool report(const Result& r, QString* message, bool* dbError) {
    if (message)
        *message = r.message;
    if (dbError)
        *dbError = r.dbError;
    return r.ok;
}

// Warns before returning, so every refusal raised in this file is shown once.
Result refused(const QString& text, bool dbError = false) {
    Msg::warn(text);
    return {false, text, dbError};
}

// Only meaningful right after a ledger step returned false, since it reads that step's last
// message and database flag.
Result fromService() {
    return {false, CurInvxYwApp->LastMessage(), CurInvxYwApp->LastFailedInDatabase()};
}

// Yw_Type of a purchase or production receipt head; -1 when it cannot be read.
int inHeadType(qint64 headId) {
    // Any case where the type cannot be read (no connection, a null Yw_Type or a database error)
    // gives -1, which DocumentModuleCaption treats like any type other than 2.
    if (!CurDBAction || !CurDBAction->IsOpen())
        return -1;
    try {
        const TVnField t = CurDBAction->ScalarQuery(
            "select Yw_Type from " + TDBAction::Prefix() + "Yw_InHead where InHead_ID=?", {headId});
        return t.IsNull() ? -1 : t.AsInteger();
    } catch (const TDbError&) {
        return -1;
    }
}

// Runs both steps in one transaction; they stand or fall together, so
// neither takes a savepoint of its own.
Result inOneTransaction(const std::function<bool()>& first, const std::function<bool()>& second) {
    try {
        // OneUnit nesting makes both steps part of this one transaction. The || short-circuits, so
        // second never runs when first fails, and commit() is reached only when both return true.
        TDbTransaction tx(CurDBAction, TDbTransaction::Nesting::OneUnit);
        if (!first() || !second())
            return fromService();
        tx.commit();
        return {true, QString(), false};
    } catch (const TDbError& e) {
        // A database exception becomes a refusal flagged as a database error, with the exception's
        // user text under the save-failure line.
        return refused(QStringLiteral("对不起,数据保存失败!\n") + e.userText(), true);
    }
}

// Wraps a single ledger call that runs without its own transaction here.
Result checked(bool ok) {
    return ok ? Result{true, QString(), false} : fromService();
}

// Kind and connection are checked before any ledger call. The branches test purchase, production
// and transfer; anything else that passed IsDocumentKind can only be "sales", which the last line
// handles.
Result run(const QString& kind, qint64 headId, bool approve) {
    if (!IsDocumentKind(kind))
        return refused(QStringLiteral("未知的单据类型：") + kind);
    if (!CurDBAction || !CurDBAction->IsOpen())
        return refused(QStringLiteral("数据库连接失败，请检查网络设置！"), true);
    TInvxYwApp& app = *CurInvxYwApp;
    // The ledger methods take the head key as a decimal string.
    const QString id = QString::number(headId);
    // The kind is tested in the approval's own state update.
    using Kind = TInvxYwApp::InKind;
    if (kind == "purchase")
        return checked(approve ? app.In_Sh(id, Kind::Purchase) : app.In_UnSh(id, Kind::Purchase));
    // Approval runs In_Sh then ScSh_SetYlData; withdrawal runs In_UnSh then ScUnSh_SetYlData;
    // either pair commits only as a whole.
    if (kind == "production") {
        if (approve)
            return inOneTransaction([&] { return app.In_Sh(id, Kind::Production); },
                                    [&] { return app.ScSh_SetYlData(id); });
        return inOneTransaction([&] { return app.In_UnSh(id, Kind::Production); },
                                [&] { return app.ScUnSh_SetYlData(id); });
    }
    if (kind == "transfer")
        return checked(approve ? app.Move_Sh(id) : app.Move_UnSh(id));
    return checked(approve ? app.Sa_Sh(id) : app.Sa_UnSh(id));
}

// True when any Yw_KcData_Change row of type 'SA' points at a detail row of this sales head. It
// needs an open connection, which ApplyDemoStep checks before calling it.
bool hasAllocation(qint64 headId) {
    const QString p = TDBAction::Prefix();
    TVnQuery q;
    CurDBAction->Query("select a.KcChangeId from " + p + "Yw_KcData_Change a join " + p +
                           "Yw_SaDetail b on a.ObjId=b.SaDetail_Id where a.ObjType='SA' and b.SaMain_Id=?",
                       {headId}, q);
    return !q.IsEmpty();
}

} // namespace

// Exact, case-sensitive match on the four kind names.
bool IsDocumentKind(const QString& kind) {
    return kind == "purchase" || kind == "production" || kind == "transfer" || kind == "sales";
}

QString DocumentModuleCaption(const QString& kind, qint64 headId) {
    // Yw_Type 2 selects the agency-goods caption; every other value, including the -1 of an
    // unreadable head, selects the raw-material caption.
    if (kind == "purchase")
        return inHeadType(headId) == 2 ? QStringLiteral("代理产品进货管理") : QStringLiteral("原料进货管理");
    if (kind == "production")
        return QStringLiteral("生产入库管理");
    if (kind == "transfer")
        return QStringLiteral("调拨管理");
    if (kind == "sales")
        return QStringLiteral("销售管理");
    // An unknown kind gives an empty caption.
    return QString();
}

bool ApproveDocument(const QString& kind, qint64 headId, QString* message, bool* dbError) {
    return report(run(kind, headId, true), message, dbError);
}

bool WithdrawDocument(const QString& kind, qint64 headId, QString* message, bool* dbError) {
    return report(run(kind, headId, false), message, dbError);
}

bool AllocateSalesDocument(qint64 headId, QString* message, bool* dbError) {
    // A single ledger call: any partial work is left to Sa_SetDetail itself.
    return report(checked(CurInvxYwApp->Sa_SetDetail(QString::number(headId))), message, dbError);
}

// dbError is never passed out of here. "allocate" is accepted only for sales and "approve" for any
// kind; any other action is refused.
bool ApplyDemoStep(const QString& action, const QString& kind, qint64 headId, QString* message) {
    if (action == "allocate") {
        if (kind != "sales")
            return report(refused(QStringLiteral("只有销售单可以分配批次：") + kind), message, nullptr);
        return AllocateSalesDocument(headId, message);
    }
    if (action != "approve")
        return report(refused(QStringLiteral("未知的操作：") + action), message, nullptr);
    // Other kinds go straight to ApproveDocument, and so does sales without a connection, which
    // ApproveDocument then refuses.
    if (kind != "sales" || !CurDBAction || !CurDBAction->IsOpen())
        return ApproveDocument(kind, headId, message);
    TInvxYwApp& app = *CurInvxYwApp;
    const QString id = QString::number(headId);
    Result r;
    try {
        // An already allocated document is approved as it stands. Otherwise Sa_SetDetail and Sa_Sh
        // run together, so a failed approval also drops the new allocation.
        if (hasAllocation(headId))
            r = checked(app.Sa_Sh(id));
        else
            r = inOneTransaction([&] { return app.Sa_SetDetail(id); }, [&] { return app.Sa_Sh(id); });
    } catch (const TDbError& e) {
        // Reached by a database error from the hasAllocation query, which runs outside
        // inOneTransaction's own catch.
        r = refused(QStringLiteral("对不起,数据保存失败!\n") + e.message(), true);
    }
    return report(r, message, nullptr);
}
