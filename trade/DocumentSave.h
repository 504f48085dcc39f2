#pragma once
#include "EntityService.h"
#include "InvxAppExport.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TADOCachedControl;
class TDBAction;

// How a document module stores its documents. The module caption decides
// the kind; the entity section of Config/EntityParams.ini has its name.
struct INVXAPP_EXPORT TDocumentKind {
    QString kind;        // "sales", "purchase", "production", "transfer", "plan"
    QString headTable;   // e.g. Yw_SaHead
    QString keyColumn;   // e.g. SaHead_Id
    QString stateColumn; // 1 = approved
    QString lineTable;
    QString lineKey;
    QString lineLink;       // the line's column holding the head key
    QString goodsColumn;    // the line's goods key
    QString quantityColumn; // the line's quantity
    QString priceColumn;    // the line's price; empty when none is needed
    QString priceMessage;   // shown when a line has no price
    bool approvable() const { return kind != QLatin1String("plan"); }
};

// The kind of the module caption ("销售管理", "原料进货管理", "代理产品进货管理",
// "生产入库管理", "调拨管理", "生产计划管理"); null for any other caption.
INVXAPP_EXPORT const TDocumentKind* DocumentKindOfCaption(const QString& caption);

// What is wrong with the lines before anything is written: none ("没有明细资料！"),
// a line without goods, a quantity that is not a number above zero, an empty
// or invalid price where the kind needs one. Empty when the lines can be saved.
INVXAPP_EXPORT QString DocumentLinesProblem(const QString& caption, const TADOCachedControl& lines);

// The names of the goods whose wanted quantity (all lines of the goods
// together) exceeds the stock held in warehouse `posiId`, in line order.
// Fractions count: 0.4 wanted against 0.3 held is short.
INVXAPP_EXPORT QStringList SalesStockShortage(qint64 posiId, const TADOCachedControl& lines);

// The rest of a document's save, inside the save's transaction after the
// head and the lines were written: for sales the invoice number (rule
// "IMVNO", new document with an empty FpNo) and the batch allocation of a
// new or an edited document awaiting approval; then, when `approve`, the
// approval. The caller checks the right "<caption>_审核" first and, for
// sales, asks the stock question. Throws TEntityRefusal, so the whole save
// rolls back and no number is burnt.
INVXAPP_EXPORT void CompleteDocumentSave(TDBAction* db, const QString& caption, const QString& key,
                                         bool isNew, bool approve);

// Deletes a document awaiting approval in ONE transaction: for sales its
// allocation rows (and the empty batch rows only they used), then the lines
// and the head. An approved document is refused ("该单已审核，不能删除！").
INVXAPP_EXPORT TEntityOutcome DeleteDocument(const QString& caption, const QString& key,
                                             bool showMessage = true);

// A new document from column values (no letter case): the head's columns and
// one map per line. Missing defaults are filled (state 0, today, the
// approver's name as operator, the kind's Yw_Type). Saved through the same
// TEntitySave and CompleteDocumentSave as the forms.
INVXAPP_EXPORT TEntityOutcome SaveNewDocument(const QString& caption, const QHash<QString, QVariant>& head,
                                              const QList<QHash<QString, QVariant>>& lines, bool approve,
                                              bool showMessage = true);
