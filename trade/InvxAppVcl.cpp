/*
 * Provides the shared trade object: the stock tidy loads the chosen goods' ledger rows, nets them
 * and flushes them inside one transaction, while the report calls pass straight to the current
 * connection and give -1 without one.
 */
#include "InvxAppVcl.h"
#include "MessageService.h"
#include "StockLedger.h"
#include "VnDbAction.h"

namespace {
TInvxApp g_invxApp;

int tidy(const QList<qint64>* only) {
    if (!CurDBAction || !CurDBAction->IsOpen())
        return -1;
    try {
        const QString prefix = TDBAction::Prefix();
        TDbTransaction tx(CurDBAction);
        // A null pointer means every goods holding a negative row; otherwise exactly the given
        // goods are loaded and tidied.
        const QList<qint64> goods = only ? *only : StockLedger::GoodsWithNegativeRows(CurDBAction, prefix);
        StockLedger::LedgerSet set(CurDBAction, prefix);
        set.Load(goods, true);
        StockLedger::Tidy(set, goods);
        set.Flush();
        tx.commit();
        return 0;
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起,数据保存失败!\n") + e.message());
        return -1;
    }
}
} // namespace

TInvxApp* CurInvxApp = &g_invxApp;

int TInvxApp::KcDataZl() {
    return tidy(nullptr);
}

int TInvxApp::KcDataZl(const QList<qint64>& goods) {
    return tidy(&goods);
}

int TInvxApp::RunPrnDll(TVnQuery* dsTmp, const QString& stPrnFlag) {
    return CurDBAction ? CurDBAction->RunPrnDll(dsTmp, stPrnFlag) : -1;
}

int TInvxApp::RunTjbbDll(const QString& stPrnFlag) {
    return CurDBAction ? CurDBAction->RunTjbbDll(stPrnFlag) : -1;
}
