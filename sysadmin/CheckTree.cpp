/*
 * Keeps the check states of a tree stored as a flat list of nodes addressed by index, each holding
 * its parent index and its child indexes. SetChecked changes one node and climbs through the
 * parents; SetNodeChecked then walks the descendants.
 */
#include "CheckTree.h"

int TCheckTree::AddNode(int parent, const QString& text) {
    Node node;
    node.parent = parent;
    node.text = text;
    m_nodes.append(node);
    const int index = int(m_nodes.size()) - 1;
    if (parent >= 0)
        m_nodes[parent].children.append(index);
    return index;
}

void TCheckTree::Clear() {
    m_nodes.clear();
}

int TCheckTree::Level(int node) const {
    int level = 0;
    for (int p = Parent(node); p >= 0; p = Parent(p))
        ++level;
    return level;
}

bool TCheckTree::anyChildChecked(int node) const {
    for (int child : m_nodes[node].children)
        if (m_nodes[child].checked)
            return true;
    return false;
}

void TCheckTree::SetChecked(int node, bool checked) {
    // This early return ends the climb, so ticking stops at the first ancestor that is already
    // ticked.
    if (m_nodes[node].checked == checked)
        return;
    m_nodes[node].checked = checked;
    if (OnStateChanged)
        OnStateChanged(node);
    const int parent = m_nodes[node].parent;
    if (parent < 0)
        return;
    if (checked)
        SetChecked(parent, true);
    else if (!anyChildChecked(parent))
        SetChecked(parent, false);
}

void TCheckTree::SetNodeChecked(int node, bool checked, bool sub) {
    SetChecked(node, checked);
    if (!sub)
        return;
    // The list is copied because a callback that adds nodes could reallocate m_nodes while this
    // loop runs.
    const QList<int> children = m_nodes[node].children;
    for (int child : children)
        SetNodeChecked(child, checked, true);
}
