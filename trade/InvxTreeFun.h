#pragma once
#include "InvxAppExport.h"
#include <QList>
#include <QString>

// One goods type and the types below it.
struct INVXAPP_EXPORT TGoodsTypeNode {
    qint64 MeId = 0;
    qint64 ParentId = 0;
    QString TypeName;
    QList<TGoodsTypeNode> Children;
};

// Reads of the goods-type tree. The tree widget shows what GetTreeData
// returns; the key lists below need no widget. Reached through CurTreeFun.
class INVXAPP_EXPORT TInvxTreeFun {
public:
    // Top-level types read with sInitSql, or when it is empty the types with
    // ParentId 0 and TypeFlag sFlag; each with its subtypes, siblings by OrdNo.
    // A type met twice (a loop in ParentId) is not followed again.
    QList<TGoodsTypeNode> GetTreeData(const QString& sFlag, const QString& sInitSql = QString());
    // The parent's MeId of a type, "0" for a top-level or unknown type.
    QString GetTvId_P(qint64 meId);
    // The type's MeId followed by those of every type below it, depth first
    // in tree order: "4,7,9,12".
    QString GetTvId_S(qint64 meId);
    void ExcetTvItem(const QString& sPid, const QString& sCid, const QString& sActType);
};

extern INVXAPP_EXPORT TInvxTreeFun* CurTreeFun;
