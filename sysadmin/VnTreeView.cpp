/*
 * Keeps the tick state in a TCheckTree (FTicks) and mirrors it onto QTreeWidgetItems. FItems maps
 * each TCheckTree index to its item, and each item stores that index under kIndexRole. State
 * changes come back from FTicks through OnStateChanged into showState, which repaints one item.
 * Clicks on the check indicator and the space key go through ToggleByUser, the only place here
 * that emits OnChecked.
 */
#include "VnTreeView.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {
// A role of its own, so the caller's data under Qt::UserRole is never overwritten.
const int kIndexRole = Qt::UserRole + 100;
}

TVnTreeView::TVnTreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    // Each state change that TCheckTree reports is repainted on its item here.
    FTicks.OnStateChanged = [this](int index) { showState(index); };
}

// Repaints every item. When on is false, clearing CheckStateRole removes the indicator entirely.
void TVnTreeView::SetCheckBox(bool on) {
    FCheckBox = on;
    for (int i = 0; i < FItems.size(); ++i)
        showState(i);
}

QTreeWidgetItem* TVnTreeView::AddNode(QTreeWidgetItem* parent, const QString& text, const QVariant& data) {
    auto* item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(this, {text});
    // Not user-checkable: the clicks are taken here, so Qt never toggles on its own.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(0, Qt::UserRole, data);
    // FItems[index] must be this item for showState to find it, so the append follows right after
    // the index is handed out.
    const int index = FTicks.AddNode(parent ? indexOf(parent) : -1, text);
    item->setData(0, kIndexRole, index);
    FItems.append(item);
    // Called again after the append, because a state callback fired during FTicks.AddNode found no
    // item yet and returned.
    showState(index);
    return item;
}

// The three are cleared together; a stale FItems would map new indexes to deleted items.
void TVnTreeView::ClearNodes() {
    clear();
    FItems.clear();
    FTicks.Clear();
}

int TVnTreeView::indexOf(QTreeWidgetItem* node) const {
    return node ? node->data(0, kIndexRole).toInt() : -1;
}

// An index with no item, such as a callback before the append, is ignored.
void TVnTreeView::showState(int index) {
    if (index < 0 || index >= FItems.size())
        return;
    if (FCheckBox)
        FItems[index]->setCheckState(0, FTicks.Checked(index) ? Qt::Checked : Qt::Unchecked);
    else
        FItems[index]->setData(0, Qt::CheckStateRole, QVariant());
}

bool TVnTreeView::GetChecked(QTreeWidgetItem* node) const {
    return node && FTicks.Checked(indexOf(node));
}

void TVnTreeView::SetChecked(QTreeWidgetItem* node, bool checked) {
    if (node)
        FTicks.SetChecked(indexOf(node), checked);
}

void TVnTreeView::SetNodeChecked(QTreeWidgetItem* node, bool checked, bool sub) {
    if (node)
        FTicks.SetNodeChecked(indexOf(node), checked, sub);
}

void TVnTreeView::ToggleByUser(QTreeWidgetItem* node) {
    if (!node)
        return;
    FTicks.Toggle(indexOf(node), FCheckSub);
    // The signal carries the state after the toggle, read back from FTicks.
    emit OnChecked(node, GetChecked(node));
}

int TVnTreeView::NodeLevel(QTreeWidgetItem* node) const {
    return node ? FTicks.Level(indexOf(node)) : -1;
}

QList<QTreeWidgetItem*> TVnTreeView::NodesInOrder() const {
    QList<QTreeWidgetItem*> nodes;
    QTreeWidgetItemIterator it(const_cast<TVnTreeView*>(this));
    for (; *it; ++it)
        nodes << *it;
    return nodes;
}

// Builds the style option the view paints with, forces a check indicator on it, and asks the style
// where the box lies. A click elsewhere on the row falls through to QTreeWidget.
bool TVnTreeView::onCheckIndicator(QTreeWidgetItem* node, const QPoint& pos) {
    const QModelIndex index = indexFromItem(node);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.index = index;
    const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    return box.contains(pos);
}

void TVnTreeView::mousePressEvent(QMouseEvent* event) {
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    // Only a left click inside the box toggles. The event is consumed so QTreeWidget does not
    // handle it too, and the node is made current so the space key then acts on it.
    if (FCheckBox && node && event->button() == Qt::LeftButton &&
        onCheckIndicator(node, event->position().toPoint())) {
        setCurrentItem(node);
        ToggleByUser(node);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TVnTreeView::keyPressEvent(QKeyEvent* event) {
    // Space toggles the current item only while check boxes are shown; otherwise it keeps its
    // usual meaning.
    if (FCheckBox && event->key() == Qt::Key_Space && currentItem()) {
        ToggleByUser(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
