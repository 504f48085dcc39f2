#pragma once
#include "InvxAppExport.h"
#include <QString>

// One entry for approving, withdrawing and allocating a stock-moving
// document by kind and head key, used by the command-line tool and the
// database initialisation. Kinds: "purchase", "production", "transfer",
// "sales". Each call is one transaction; on a refusal or a database error
// nothing stays applied, the message is shown, stored in *message and false
// returned (*dbError tells a database error from a refusal).
//
// The approver written to the head is CurInvxYwApp->CurUserName().

INVXAPP_EXPORT bool IsDocumentKind(const QString& kind);
// Caption of the module that handles the document: "原料进货管理" or
// "代理产品进货管理" (by the purchase's Yw_Type), "生产入库管理", "调拨管理",
// "销售管理". Rights are named after it ("<caption>_审核"). A purchase that
// cannot be read gives "原料进货管理".
INVXAPP_EXPORT QString DocumentModuleCaption(const QString& kind, qint64 headId);

// purchase: In_Sh; production: In_Sh then ScSh_SetYlData; transfer: Move_Sh;
// sales: Sa_Sh (the document must have been allocated).
INVXAPP_EXPORT bool ApproveDocument(const QString& kind, qint64 headId, QString* message = nullptr,
                                    bool* dbError = nullptr);
// The reverse: In_UnSh, In_UnSh then ScUnSh_SetYlData, Move_UnSh, Sa_UnSh.
INVXAPP_EXPORT bool WithdrawDocument(const QString& kind, qint64 headId, QString* message = nullptr,
                                     bool* dbError = nullptr);
// Sa_SetDetail of a sales document awaiting approval.
INVXAPP_EXPORT bool AllocateSalesDocument(qint64 headId, QString* message = nullptr, bool* dbError = nullptr);

// One "-- approve: KIND ID" / "-- allocate: sales ID" line of the demo data:
// approving a sales document that has no allocation rows yet allocates it
// first, as saving with save-and-approve does, all in one transaction.
INVXAPP_EXPORT bool ApplyDemoStep(const QString& action, const QString& kind, qint64 headId,
                                  QString* message = nullptr);
