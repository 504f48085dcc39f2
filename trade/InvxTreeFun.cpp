/*
 * Reads the goods-type tree from Jb_GoodsType, one query per node for its children, ordered by
 * OrdNo. GetTreeData builds nested nodes and GetTvId_S flattens a subtree into a comma-separated
 * key list. Both carry a set of keys already visited, so a ParentId loop ends instead of recursing
 * forever.
 */
#include "InvxTreeFun.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include <QSet>

namespace {

TInvxTreeFun g_treeFun;

// Builds one node per row with Children left empty; the callers fill them.
QList<TGoodsTypeNode> nodesOf(const QString& sql, const QVariantList& params) {
    TVnQuery q;
    CurDBAction->Query(sql, params, q);
    QList<TGoodsTypeNode> nodes;
    for (q.First(); !q.Eof(); q.Next()) {
        TGoodsTypeNode n;
        n.MeId = q.FieldByName("MeId").AsLargeInt();
        n.ParentId = q.FieldByName("ParentId").AsLargeInt();
        n.TypeName = q.FieldByName("TypeName").AsString();
        nodes << n;
    }
    return nodes;
}

QList<TGoodsTypeNode> childrenOf(qint64 meId) {
    return nodesOf("select * from " + TDBAction::Prefix() + "Jb_GoodsType where ParentId=? order by OrdNo",
                   {meId});
}

// Each child's subtree is filled before the child is appended, because the list keeps a copy and
// later changes to `child` would not reach it.
void addChildren(TGoodsTypeNode& node, QSet<qint64>& seen) {
    for (TGoodsTypeNode& child : childrenOf(node.MeId)) {
        if (seen.contains(child.MeId))
            continue;
        seen.insert(child.MeId);
        addChildren(child, seen);
        node.Children << child;
    }
}

// Pre-order: a type's key comes before its children's, e.g. 4 then 7, 9 below it; a key already
// listed stops that branch.
void appendIds(qint64 meId, QStringList& ids, QSet<qint64>& seen) {
    if (seen.contains(meId))
        return;
    seen.insert(meId);
    ids << QString::number(meId);
    for (const TGoodsTypeNode& child : childrenOf(meId))
        appendIds(child.MeId, ids, seen);
}

} // namespace

TInvxTreeFun* CurTreeFun = &g_treeFun;

QList<TGoodsTypeNode> TInvxTreeFun::GetTreeData(const QString& sFlag, const QString& sInitSql) {
    QList<TGoodsTypeNode> top =
        sInitSql.trimmed().isEmpty()
            ? nodesOf("select * from " + TDBAction::Prefix() +
                          "Jb_GoodsType where ParentId=0 and TypeFlag=? order by OrdNo",
                      {sFlag})
            : nodesOf(sInitSql, {});
    // Top-level keys are marked before any descent, so a top type that also appears as someone's
    // child is not nested a second time.
    QSet<qint64> seen;
    for (const TGoodsTypeNode& n : top)
        seen.insert(n.MeId);
    for (TGoodsTypeNode& n : top)
        addChildren(n, seen);
    return top;
}

QString TInvxTreeFun::GetTvId_P(qint64 meId) {
    const TVnField parent = CurDBAction->ScalarQuery(
        "select ParentId from " + TDBAction::Prefix() + "Jb_GoodsType where MeId=?", {meId});
    // A type with no row or a null ParentId reads as a null field and so gives "0".
    return parent.IsNull() ? QStringLiteral("0") : QString::number(parent.AsLargeInt());
}

QString TInvxTreeFun::GetTvId_S(qint64 meId) {
    QStringList ids;
    QSet<qint64> seen;
    appendIds(meId, ids, seen);
    return ids.join(',');
}

void TInvxTreeFun::ExcetTvItem(const QString&, const QString&, const QString&) {}
