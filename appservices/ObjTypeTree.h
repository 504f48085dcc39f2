#pragma once
#include "VnForm.h"
#include "VnSoftAppExport.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class TDBAction;
class TVnQuery;

// The classification trees (goods types and other object types): rows of
// Jb_GoodsType pointing to their parent, read through the view
// Jb_ObjTreeType. Each tree item keeps its MeId in Qt::UserRole.
// Created by the session at login (CurSoft->ObjTypeTree()).
class VNSOFTAPP_EXPORT TObjTypeTreeFun : public QObject {
    Q_OBJECT
public:
    explicit TObjTypeTreeFun(QObject* parent = nullptr);

    // Fills the tree: the roots of sInitSql (a settings query, run read-only)
    // or, when empty, the rows with ParentId 0 and TypeFlag sFlag; below each
    // node its children by OrdNo, whatever their flag. A node met twice
    // (damaged ParentId data) is not followed again. Fewer than 30 nodes:
    // shown expanded. Database errors (TDbError) reach the caller.
    void GetTreeData(QTreeWidget* TvTmp, const QString& sFlag, const QString& sInitSql);

    // The selected node's MeId; "0" when nothing is selected.
    static QString GetTvId(QTreeWidget* TvTmp);
    // Its parent's MeId; "0" at the top level or when nothing is selected.
    static QString GetTvId_P(QTreeWidget* TvTmp);
    // The selected node's MeId and those of all nodes below it, pre-order,
    // joined by ","; "0" when nothing is selected. Only integers.
    static QString GetTvId_S(QTreeWidget* TvTmp);
    static QList<qint64> SubtreeIds(QTreeWidgetItem* node);
    // A settings query with every "TVIDS" replaced by the ids, each written
    // as an integer ("0" for an empty list), so the list can only ever be
    // numbers.
    static QString ReplaceTvIds(const QString& sql, const QList<qint64>& ids);

    // Opens the node dialog for AAction through the entity manager
    // ("对象分类管理"); the id of the added or edited node, or -1.
    int ObjTypeGl(TFormEntityAction AAction, const QString& sParentId, TVnQuery* qr);

    // True when `parentId` is `nodeId` itself or lies below it, following
    // ParentId upwards (a loop in the data also counts as true).
    static bool IsSelfOrDescendant(TDBAction* db, qint64 nodeId, qint64 parentId);
};
