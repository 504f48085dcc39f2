/*
 * Builds a classification tree widget from Jb_ObjTreeType and answers questions about it.
 * GetTreeData reads the root rows, loads every parent-to-children list in one query, then attaches
 * children depth first. One seen set shared across the whole fill keeps each MeId to a single
 * item, which also stops loops in the data. Every item carries its MeId in Qt::UserRole, and the
 * static helpers read it back to give the selection, its parent or its subtree as ids.
 * ReplaceTvIds writes such ids into SQL text, while IsSelfOrDescendant walks ParentId in the
 * database instead.
 */
#include "ObjTypeTree.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include "VnEntityManager.h"
#include "VnQuery.h"
#include "frm_ObjType.h"
#include <QSet>
#include <QTreeWidget>

namespace {

const int kExpandLimit = 30;

struct TypeRow {
    qint64 meId = 0;
    QString name;
};

TypeRow rowOf(const TVnQuery& q) {
    return {q.FieldByName("MeId").AsLargeInt(), q.FieldByName("TypeName").AsString()};
}

QTreeWidgetItem* makeItem(const TypeRow& row) {
    auto* item = new QTreeWidgetItem(QStringList{row.name});
    item->setData(0, Qt::UserRole, row.meId);
    return item;
}

// Children of every node, read once, in sibling order.
QHash<qint64, QList<TypeRow>> readChildren(TDBAction* db) {
    TVnQuery q;
    db->Query("select MeId, ParentId, TypeName from " + TDBAction::Prefix() +
                  "Jb_ObjTreeType order by OrdNo, MeId",
              {}, q);
    // Keyed by ParentId, so root rows also land under key 0. Each list keeps the query's OrdNo,
    // MeId order.
    QHash<qint64, QList<TypeRow>> children;
    for (q.First(); !q.Eof(); q.Next())
        children[q.FieldByName("ParentId").AsLargeInt()].append(rowOf(q));
    return children;
}

// Recursion depth equals tree depth. The count grows by one per item created, so the caller can
// decide whether to expand. A child already seen is skipped and its children are not followed from
// there.
void addChildren(QTreeWidgetItem* item, const QHash<qint64, QList<TypeRow>>& children, QSet<qint64>& seen,
                 int& count) {
    const qint64 id = item->data(0, Qt::UserRole).toLongLong();
    for (const TypeRow& row : children.value(id)) {
        if (seen.contains(row.meId))
            continue;
        seen.insert(row.meId);
        QTreeWidgetItem* child = makeItem(row);
        item->addChild(child);
        ++count;
        addChildren(child, children, seen, count);
    }
}

// Pre-order: node 3 with children 4 (holding 6) and 5 yields 3, 4, 6, 5.
void appendSubtree(QTreeWidgetItem* node, QList<qint64>& ids) {
    ids << node->data(0, Qt::UserRole).toLongLong();
    for (int i = 0; i < node->childCount(); ++i)
        appendSubtree(node->child(i), ids);
}

QString idText(QTreeWidgetItem* item) {
    return item ? QString::number(item->data(0, Qt::UserRole).toLongLong()) : QStringLiteral("0");
}

} // namespace

TObjTypeTreeFun::TObjTypeTreeFun(QObject* parent) : QObject(parent) {}

void TObjTypeTreeFun::GetTreeData(QTreeWidget* TvTmp, const QString& sFlag, const QString& sInitSql) {
    TvTmp->clear();
    TDBAction* db = CurDBAction;
    TVnQuery roots;
    if (sInitSql.trimmed().isEmpty()) {
        db->Query("select MeId, TypeName from " + TDBAction::Prefix() +
                      "Jb_ObjTreeType where ParentId=0 and TypeFlag=? order by OrdNo, MeId",
                  {sFlag}, roots);
    } else {
        // The custom statement runs under a read-only guard after the table prefix is applied. It
        // must return MeId and TypeName columns, which rowOf reads.
        TDbReadOnly readOnly(db);
        db->Query(TDBAction::ApplyPrefix(sInitSql), {}, roots);
    }
    const auto children = readChildren(db);
    QSet<qint64> seen;
    int count = 0;
    for (roots.First(); !roots.Eof(); roots.Next()) {
        const TypeRow row = rowOf(roots);
        // A row already placed, as a root or below an earlier root, is skipped so it appears once.
        if (seen.contains(row.meId))
            continue;
        seen.insert(row.meId);
        QTreeWidgetItem* item = makeItem(row);
        TvTmp->addTopLevelItem(item);
        ++count;
        addChildren(item, children, seen, count);
    }
    if (count < kExpandLimit)
        TvTmp->expandAll();
}

QString TObjTypeTreeFun::GetTvId(QTreeWidget* TvTmp) {
    return idText(TvTmp ? TvTmp->currentItem() : nullptr);
}

QString TObjTypeTreeFun::GetTvId_P(QTreeWidget* TvTmp) {
    QTreeWidgetItem* item = TvTmp ? TvTmp->currentItem() : nullptr;
    // A top-level item has no parent item, so it gives "0" like an empty selection.
    return idText(item ? item->parent() : nullptr);
}

QString TObjTypeTreeFun::GetTvId_S(QTreeWidget* TvTmp) {
    QTreeWidgetItem* item = TvTmp ? TvTmp->currentItem() : nullptr;
    if (!item)
        return QStringLiteral("0");
    QStringList ids;
    for (qint64 id : SubtreeIds(item))
        ids << QString::number(id);
    return ids.join(',');
}

QList<qint64> TObjTypeTreeFun::SubtreeIds(QTreeWidgetItem* node) {
    QList<qint64> ids;
    if (node)
        appendSubtree(node, ids);
    return ids;
}

QString TObjTypeTreeFun::ReplaceTvIds(const QString& sql, const QList<qint64>& ids) {
    QStringList list;
    for (qint64 id : ids)
        list << SqlValue::Integer(id);
    // An empty list becomes the single id 0, so a statement such as "in (TVIDS)" still has a
    // value. Replacement hits every occurrence and is letter-case sensitive.
    if (list.isEmpty())
        list << SqlValue::Integer(0);
    QString out = sql;
    return out.replace(QStringLiteral("TVIDS"), list.join(','));
}

int TObjTypeTreeFun::ObjTypeGl(TFormEntityAction AAction, const QString& sParentId, TVnQuery* qr) {
    return TEntityManager::CreateEntityManager(
        AAction, QStringLiteral("对象分类管理"), qr, [] { return new TfrmObjType; }, sParentId);
}

bool TObjTypeTreeFun::IsSelfOrDescendant(TDBAction* db, qint64 nodeId, qint64 parentId) {
    QSet<qint64> seen;
    qint64 current = parentId;
    // Walks upward from parentId. Example: nodeId 2, parentId 8, 8's parent 4 and 4's parent 2
    // gives true. A chain reaching 0, or a null read, gives false. A repeated id means a loop and
    // also counts as true.
    while (current != 0) {
        if (current == nodeId || seen.contains(current))
            return true;
        seen.insert(current);
        const TVnField up = db->ScalarQuery(
            "select ParentId from " + TDBAction::Prefix() + "Jb_ObjTreeType where MeId=?", {current});
        if (up.IsNull())
            return false;
        current = up.AsLargeInt();
    }
    return false;
}
