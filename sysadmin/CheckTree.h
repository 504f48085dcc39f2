#pragma once
#include "VnSoftSystemExport.h"
#include <QList>
#include <QString>
#include <functional>

// The ticks of a check-box tree and how they spread, without widgets, so the
// rule can be tested on its own and the tree view only shows it.
//
// Up, for every change (clicks and SetChecked alike): a ticked node ticks
// its parent; an unticked node unticks its parent once none of the parent's
// children is ticked. Down only on request (SetNodeChecked with sub): the
// node's descendants take its state. This is not a tristate: a parent is
// ticked as soon as any child is.
class VNSOFTSYSTEM_EXPORT TCheckTree {
public:
    // A new node under `parent` (-1: a top node); returns its index.
    int AddNode(int parent, const QString& text = QString());
    void Clear();

    int Count() const { return int(m_nodes.size()); }
    int Parent(int node) const { return m_nodes[node].parent; }
    const QList<int>& Children(int node) const { return m_nodes[node].children; }
    QString Text(int node) const { return m_nodes[node].text; }
    int Level(int node) const;
    bool Checked(int node) const { return m_nodes[node].checked; }

    // Sets one node (nothing when it already has that state); the change
    // climbs to the root by the rule above.
    void SetChecked(int node, bool checked);
    // SetChecked on the node and, with sub, on every descendant, first
    // child to last.
    void SetNodeChecked(int node, bool checked, bool sub);
    // A click on the node's box or the space key.
    void Toggle(int node, bool checkSub) { SetNodeChecked(node, !Checked(node), checkSub); }

    // Called after each node whose state changed.
    std::function<void(int)> OnStateChanged;

private:
    struct Node {
        int parent = -1;
        QString text;
        bool checked = false;
        QList<int> children;
    };
    bool anyChildChecked(int node) const;

    QList<Node> m_nodes;
};
