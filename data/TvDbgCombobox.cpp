/*
 * Gives a line edit a drop-down button that shows one companion widget chosen by HqResultType: a
 * tree, a grid or a check list, each bound by its setter. Binding hides the companion and filters
 * its events, its item views' events and their viewports' events, so eventFilter turns
 * double-clicks, keys and focus loss into picking or closing. The grid is filled through
 * OnShowDbGrid the first time it opens after binding. Tree picks write the node text into the
 * edit, and check-list changes append or remove item text followed by HqCLBJgStr.
 */
#include "TvDbgCombobox.h"
#include "MessageService.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString kNoTree = QStringLiteral("对不起，您还没有设置TreeView对象！");
const QString kNoGrid = QStringLiteral("对不起，您还没有设置DBG对象！");
const QString kNoGridKey = QStringLiteral("对不起，您还没有设置Dbg对象！");
const QString kNoCheckList = QStringLiteral("对不起，您还没有设置CheckListBox对象！");

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The button is a child of the edit and is positioned in resizeEvent. NoFocus keeps keyboard focus
// in the edit when the button is clicked.
TTvDbgCombobox::TTvDbgCombobox(QWidget* parent) : QLineEdit(parent), m_btn(new QToolButton(this)) {
    resize(216, 21);
    m_btn->setArrowType(Qt::DownArrow);
    m_btn->setCursor(Qt::ArrowCursor);
    m_btn->setFocusPolicy(Qt::NoFocus);
    connect(m_btn, &QToolButton::clicked, this, &TTvDbgCombobox::BtnClick);
}

void TTvDbgCombobox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int side = height();
    // The button is a square as wide as the edit is tall, 4 pixels shorter, and 2 pixels in from
    // the right. A 216x21 edit gets a 21x17 button at x=193.
    m_btn->setGeometry(width() - side - 2, 0, side, side - 4);
    setTextMargins(0, 0, side + 2, 0); // text never runs under the button
}

// Mouse events reach a view's viewport rather than the view itself, so viewports are filtered too.
// The last step covers a widget that is itself a view, which findChildren does not return.
void TTvDbgCombobox::watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QAbstractItemView* view : widget->findChildren<QAbstractItemView*>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        view->viewport()->installEventFilter(this);
}

// Clearing m_gridFilled makes the next opening emit OnShowDbGrid, so the newly bound grid gets
// filled.
void TTvDbgCombobox::SetHqDbGrid(QWidget* grid) {
    m_grid = grid;
    m_gridFilled = false;
    if (!grid)
        return;
    hideCompanion(grid);
    watch(grid);
}

// Editing is switched off so Enter and double-click pick a node instead of starting to edit it.
void TTvDbgCombobox::SetHqTreeView(QTreeWidget* tree) {
    m_tree = tree;
    if (!tree)
        return;
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hideCompanion(tree);
    watch(tree);
}

void TTvDbgCombobox::SetHqCLBox(QListWidget* box) {
    m_clBox = box;
    if (!box)
        return;
    // Reparents the list to the edit's parent so placeBelowOrAbove lines it up with the edit among
    // the same siblings.
    if (parentWidget() && box->parentWidget() != parentWidget())
        box->setParent(parentWidget());
    hideCompanion(box);
    watch(box);
    connect(box, &QListWidget::itemChanged, this, &TTvDbgCombobox::checkItemChanged);
}

// Maps the edit's top-left corner into the companion's parent. When below is true, the companion's
// top meets the edit's bottom; otherwise its bottom meets the edit's top. The width follows the
// edit under autoSize, the height is kept.
void TTvDbgCombobox::placeBelowOrAbove(QWidget* companion, int width, bool autoSize, bool below) {
    QWidget* host = companion->parentWidget();
    const QPoint origin = host ? host->mapFromGlobal(mapToGlobal(QPoint(0, 0))) : pos();
    const int top = below ? origin.y() + height() : origin.y() - companion->height();
    companion->move(origin.x(), top);
    companion->resize(autoSize ? this->width() : width, companion->height());
}

void TTvDbgCombobox::showCompanion(QWidget* companion) {
    companion->setEnabled(true);
    companion->show();
    companion->raise();
    companion->setFocus();
}

void TTvDbgCombobox::hideCompanion(QWidget* companion) {
    companion->lower();
    companion->setEnabled(false);
    companion->hide();
}

// Does nothing unless HqUseKeyDown is set, the same switch keyPressEvent checks. Only the grid
// case emits OnBtnClick, after toggling.
void TTvDbgCombobox::BtnClick() {
    if (!HqUseKeyDown)
        return;
    switch (HqResultType) {
    case TreeView:
        toggleTree(true);
        break;
    case DbGrid:
        toggleGrid();
        emit OnBtnClick();
        break;
    case CheckListBox:
        toggleCheckList();
        break;
    case None:
        break;
    }
}

// raiseEvent is true only from the button, so OnTvClickResult follows an opening but never a close
// or a keyboard opening.
void TTvDbgCombobox::toggleTree(bool raiseEvent) {
    if (!m_tree) {
        Msg::warn(kNoTree);
        setFocus();
        return;
    }
    placeBelowOrAbove(m_tree, HqTvWidth, HqTvAutoSize, true);
    if (m_tree->isVisible()) {
        hideCompanion(m_tree);
        setFocus();
        return;
    }
    showCompanion(m_tree);
    if (raiseEvent)
        emit OnTvClickResult();
}

void TTvDbgCombobox::toggleGrid() {
    if (!m_grid) {
        Msg::warn(kNoGrid);
        setFocus();
        return;
    }
    // The grid is repositioned before the visibility test. OnDbGClickResult is emitted only when
    // the grid closes.
    placeBelowOrAbove(m_grid, HqDbgWidth, HqDbgAutoSize, HqResultAlignTop);
    if (m_grid->isVisible()) {
        hideCompanion(m_grid);
        setFocus();
        emit OnDbGClickResult();
        return;
    }
    // OnShowDbGrid's handlers run while the wait cursor is shown. The flag is set before the emit.
    if (!m_gridFilled) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_gridFilled = true;
        emit OnShowDbGrid();
        QApplication::restoreOverrideCursor();
    }
    showCompanion(m_grid);
}

void TTvDbgCombobox::toggleCheckList() {
    if (!m_clBox) {
        Msg::warn(kNoCheckList);
        setFocus();
        return;
    }
    placeBelowOrAbove(m_clBox, HqCLBoxWidth, HqCLBoxAutoSize, HqResultAlignTop);
    if (m_clBox->isVisible()) {
        hideCompanion(m_clBox);
        // With HqCLBJgStr "," the text "a,b," becomes "a,b" on closing.
        if (!HqCLBJgStr.isEmpty() && text().endsWith(HqCLBJgStr))
            setText(text().left(text().size() - HqCLBJgStr.size()));
        setFocus();
        return;
    }
    showCompanion(m_clBox);
}

// Forces a refill now and marks the grid as filled, so the next opening does not emit again.
void TTvDbgCombobox::ResetDbGrid() {
    m_gridFilled = true;
    emit OnShowDbGrid();
}

// Top-level items are level 0, their children level 1, and a null node gives 0.
int TTvDbgCombobox::NodeLevel(QTreeWidgetItem* node) {
    int level = 0;
    for (QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

// HqTvSelTextLevel is a comma list such as "1,2", and a blank value allows every level. Entries
// are compared as trimmed text, so "01" does not match level 1.
bool TTvDbgCombobox::levelAllowed(int level) const {
    if (HqTvSelTextLevel.trimmed().isEmpty())
        return true;
    for (const QString& part : HqTvSelTextLevel.split(',', Qt::SkipEmptyParts))
        if (part.trimmed() == QString::number(level))
            return true;
    return false;
}

// With HqTvReadFullPath, each ancestor's text is followed by HqTvComtString: root "A", child "B"
// and "/" give "A/B".
QString TTvDbgCombobox::NodeText(QTreeWidgetItem* node) const {
    if (!node)
        return {};
    if (!HqTvReadFullPath)
        return node->text(0);
    QStringList path;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        path.prepend(p->text(0) + HqTvComtString);
    return path.join(QString()) + node->text(0);
}

// For a null node or a level not allowed, it returns false and leaves both the text and the tree
// untouched.
bool TTvDbgCombobox::PickTreeNode(QTreeWidgetItem* node, bool closeTree) {
    if (!node || !levelAllowed(NodeLevel(node)))
        return false;
    if (closeTree && m_tree && m_tree->isVisible()) {
        hideCompanion(m_tree);
        setFocus();
    }
    setText(NodeText(node));
    return true;
}

// Unchecking removes only the first occurrence of the item's text plus separator.
void TTvDbgCombobox::checkItemChanged(QListWidgetItem* item) {
    const QString part = item->text() + HqCLBJgStr;
    if (item->checkState() == Qt::Checked) {
        setText(text() + part);
        return;
    }
    QString now = text();
    const int at = now.indexOf(part);
    if (at >= 0)
        setText(now.remove(at, part.size()));
}

// Keys act only while HqUseKeyDown is set. Down opens the tree without OnTvClickResult. For the
// grid, Enter opens it, Escape closes it, Down focuses an open grid, and F4 toggles it and focuses
// it if it is shown.
void TTvDbgCombobox::keyPressEvent(QKeyEvent* event) {
    if (HqUseKeyDown) {
        const int key = event->key();
        if (HqResultType == TreeView && key == Qt::Key_Down) {
            toggleTree(false);
            return;
        }
        if (HqResultType == DbGrid) {
            if (!m_grid &&
                (isEnter(key) || key == Qt::Key_Escape || key == Qt::Key_Down || key == Qt::Key_F4)) {
                Msg::warn(kNoGridKey);
                return;
            }
            if (isEnter(key) && !m_grid->isVisible()) {
                toggleGrid();
                return;
            }
            if (key == Qt::Key_Escape && m_grid->isVisible()) {
                toggleGrid();
                return;
            }
            if (key == Qt::Key_Down && m_grid->isVisible()) {
                m_grid->setFocus();
                return;
            }
            if (key == Qt::Key_F4) {
                toggleGrid();
                if (m_grid->isVisible())
                    m_grid->setFocus();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

// isPart also matches descendants, such as viewports, because watch filters them too. Returning
// true keeps the companion from seeing events this method handles.
bool TTvDbgCombobox::eventFilter(QObject* watched, QEvent* event) {
    auto isPart = [watched](QWidget* companion) {
        if (!companion)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        return w && (w == companion || companion->isAncestorOf(w));
    };
    const QEvent::Type type = event->type();
    if (isPart(m_tree)) {
        if (type == QEvent::MouseButtonDblClick) {
            PickTreeNode(m_tree->currentItem(), true);
            return true;
        }
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (isEnter(key)) {
                PickTreeNode(m_tree->currentItem(), true);
                return true;
            }
            if (key == Qt::Key_Escape || key == Qt::Key_F4) {
                hideCompanion(m_tree);
                setFocus();
                return true;
            }
        }
        // Focus moving into the tree's own children keeps it open; focus moving anywhere else
        // closes it.
        if (type == QEvent::FocusOut && watched == m_tree && m_tree->isVisible() &&
            !m_tree->isAncestorOf(QApplication::focusWidget()))
            toggleTree(false);
    } else if (isPart(m_grid)) {
        if (type == QEvent::MouseButtonDblClick) {
            toggleGrid();
            return true;
        }
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isEnter(key->key()) || key->key() == Qt::Key_Escape) {
                toggleGrid();
                return true;
            }
            // Ctrl+Up returns focus to the edit and leaves the grid open.
            if (key->key() == Qt::Key_Up && key->modifiers().testFlag(Qt::ControlModifier)) {
                setFocus();
                return true;
            }
        }
    } else if (isPart(m_clBox)) {
        // Closing through toggleCheckList also trims the trailing separator.
        if (type == QEvent::FocusOut && watched == m_clBox && m_clBox->isVisible() &&
            !m_clBox->isAncestorOf(QApplication::focusWidget()))
            toggleCheckList();
    }
    return QLineEdit::eventFilter(watched, event);
}
