#pragma once
#include "InvxAppExport.h"
#include <QHash>
#include <QString>

// Every change of stock goes through here: approval and withdrawal of
// purchases, production receipts, transfers and sales, the first-in
// first-out allocation of sales lines, and the raw-material consumption of
// production receipts. Reached through CurInvxYwApp.
//
// Each operation takes the head's key as text and runs as one transaction (a
// savepoint inside the caller's): on a refusal or a database error nothing of
// it stays applied, the message is shown and false returned. The state test
// and the state change of the head are one statement, so two workstations
// approving the same document move stock once.
class INVXAPP_EXPORT TInvxYwApp {
public:
    // What a receipt must be for the operation: a purchase must not be
    // approved or withdrawn as a production receipt, nor the reverse (the raw
    // materials would be consumed, or not, by mistake). A receipt without a
    // type passes either test.
    enum class InKind { Any, Purchase, Production };
    bool In_Sh(const QString& sMainId, InKind kind = InKind::Any);
    bool In_UnSh(const QString& sMainId, InKind kind = InKind::Any);
    // Consumes the bill of materials of an approved production receipt's
    // lines; each line's In_Price becomes its material cost per product unit.
    bool ScSh_SetYlData(const QString& sScdId);
    bool ScUnSh_SetYlData(const QString& sScdId);
    bool Move_Sh(const QString& sMainId);
    bool Move_UnSh(const QString& sMainId);
    // Allocation rows of a sales document awaiting approval; no stock moves.
    bool Sa_SetDetail(const QString& sMainId);
    // Name of a goods whose quantity on the document exceeds its stock in the
    // document's warehouse, or empty text. Database errors throw TDbError.
    QString CheckCanSaSh(const QString& sMainId);
    // Applies the allocation rows and tidies the document's goods.
    bool Sa_Sh(const QString& sMainId);
    bool Sa_UnSh(const QString& sMainId);

    // The approver written to Shr (the logged-in user's real name).
    void SetCurUserName(const QString& name) { m_userName = name; }
    QString CurUserName() const { return m_userName; }
    // Why the last operation returned false (also shown to the user).
    QString LastMessage() const { return m_outcome.message; }
    bool LastFailedInDatabase() const { return m_outcome.dbFailure; }

    struct Outcome {
        QString message;
        bool dbFailure = false;
    };

private:
    QString m_userName;
    Outcome m_outcome;
    // Product batches created by the last In_Sh (receipt line -> ledger row),
    // so the consumption that follows gives them their unit cost.
    qint64 m_newBatchesHead = 0;
    QHash<qint64, qint64> m_newBatches;
};

extern INVXAPP_EXPORT TInvxYwApp* CurInvxYwApp;

class TDBAction;
// Removes the allocation rows of sales document `saleId` and the empty batch
// rows its allocation made for goods never held in its warehouse (used when
// the document is deleted, inside the delete's transaction). Throws TDbError.
INVXAPP_EXPORT void DropSaleAllocations(TDBAction* db, qint64 saleId);
