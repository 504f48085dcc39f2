/*
 * The bar keeps its model in m_groups and m_active and rebuilds its widgets from them.
 * RebuildGroupButtons recreates every group button whenever the groups or the collapsed state
 * change, and ShowActiveLinks refills the link list whenever the active group or its items change.
 * The first MaxLargeGroups groups get large buttons in the vertical group box. Later groups become
 * small icons in the overflow row, or stack in the group box while the bar is collapsed. A click
 * on a link and a choice in the collapsed pop-up menu both end in LinkClicked with the group and
 * item captions.
 */
#include "VnNavBar.h"
#include "VnWinSkin.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Width cap of the collapsed strip, which holds only icon-only group buttons.
constexpr int CollapsedWidth = 40;
// Fixed row height of a large link, which holds the 32×32 icon set in ShowActiveLinks above its
// caption.
constexpr int LargeLinkHeight = 62;

// Large links: the picture centred above the caption, one link per row.
class TLargeLinkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Placing the decoration on top and centring both icon and text gives the
    // picture-above-caption layout; top-aligned text starts just under the icon.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    }
    // The width follows the list's viewport so that each large link fills a whole row, which is
    // why resizeEvent asks for a relayout; outside a QListView the base width is used.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* view = qobject_cast<const QListView*>(option.widget);
        const int width =
            view ? view->viewport()->width() : QStyledItemDelegate::sizeHint(option, index).width();
        return QSize(width, LargeLinkHeight);
    }
};

} // namespace

TVnNavBar::TVnNavBar(QWidget* parent) : QWidget(parent) {
    setObjectName("nbMain");
    setAttribute(Qt::WA_StyledBackground);
    setMinimumWidth(10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName("nbHeader");
    m_header->setAttribute(Qt::WA_StyledBackground);
    auto* headerBox = new QHBoxLayout(m_header);
    headerBox->setContentsMargins(6, 3, 2, 3);
    m_caption = new QLabel(m_header);
    m_caption->setObjectName("nbCaption");
    m_collapse = new QToolButton(m_header);
    m_collapse->setObjectName("nbCollapse");
    m_collapse->setAutoRaise(true);
    m_collapse->setText("«");
    m_collapse->setToolTip("收起导航栏");
    headerBox->addWidget(m_caption, 1);
    headerBox->addWidget(m_collapse);
    // The same button toggles both ways; SetCollapsed changes its arrow and tooltip to match.
    connect(m_collapse, &QToolButton::clicked, this, [this] { SetCollapsed(!m_collapsed); });
    layout->addWidget(m_header);

    m_links = new QListWidget(this);
    m_links->setObjectName("nbItems");
    m_links->setFrameShape(QFrame::NoFrame);
    // Static movement stops the user from dragging links around inside the list.
    m_links->setMovement(QListView::Static);
    m_links->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_links->setSelectionMode(QAbstractItemView::SingleSelection);
    m_links->setWordWrap(true);
    // ListMode gives one link per row with both the small and the large delegate.
    m_links->setViewMode(QListView::ListMode);
    m_largeDelegate = new TLargeLinkDelegate(m_links);
    m_smallDelegate = new QStyledItemDelegate(m_links);
    connect(m_links, &QListWidget::itemClicked, this, &TVnNavBar::OnLinkActivated);
    layout->addWidget(m_links, 1);
    layout->addStretch(0);

    // Sits below the links and holds the large group buttons, plus the small ones while the bar is
    // collapsed.
    m_groupBox = new QVBoxLayout;
    m_groupBox->setSpacing(0);
    layout->addLayout(m_groupBox);

    m_overflow = new QWidget(this);
    m_overflow->setObjectName("nbOverflow");
    m_overflow->setAttribute(Qt::WA_StyledBackground);
    m_overflowBox = new QHBoxLayout(m_overflow);
    m_overflowBox->setContentsMargins(4, 2, 4, 2);
    m_overflowBox->setSpacing(2);
    // This stretch stays last, because small buttons are inserted at count() - 1; they therefore
    // pack to the left of the row.
    m_overflowBox->addStretch(1);
    layout->addWidget(m_overflow);
    // Stays hidden until RebuildGroupButtons puts at least one small button into the row.
    m_overflow->hide();
}

void TVnNavBar::Clear() {
    // With m_active at -1 the rebuild leaves no button checked, and ShowActiveLinks empties both
    // the links and the caption.
    m_groups.clear();
    m_active = -1;
    RebuildGroupButtons();
    ShowActiveLinks();
}

int TVnNavBar::AddGroup(const QString& caption, int smallImageIndex, int largeImageIndex,
                        bool useSmallImages) {
    // The new group starts with no items; its index, the last position, is returned below.
    m_groups.append({caption, smallImageIndex, largeImageIndex, useSmallImages, {}});
    RebuildGroupButtons();
    // Only the first group added to an empty bar becomes active, so a bar with groups always shows
    // some group's links; later additions leave the active group alone.
    if (m_active < 0)
        SetActiveGroup(0);
    return int(m_groups.size()) - 1;
}

void TVnNavBar::AddItem(int group, const QString& caption, int imageIndex) {
    // Items for an unknown group index are dropped without notice. The single image number is
    // stored as both the small and the large image.
    if (group < 0 || group >= m_groups.size())
        return;
    m_groups[group].items.append({caption, imageIndex, imageIndex});
    // Only the links of the shown group need refreshing.
    if (group == m_active)
        ShowActiveLinks();
}

int TVnNavBar::ItemCount() const {
    int count = 0;
    for (const TNavGroup& g : m_groups)
        count += int(g.items.size());
    return count;
}

void TVnNavBar::SetActiveGroup(int index) {
    // -1 is accepted and means no active group: every button is unchecked and the links are
    // cleared.
    if (index < -1 || index >= m_groups.size())
        return;
    m_active = index;
    // The buttons are checkable on their own, with no exclusive group, so this loop is what keeps
    // only the active one checked; it also re-checks a button that a click on the active group had
    // just unchecked.
    for (int i = 0; i < m_groupButtons.size(); ++i)
        m_groupButtons[i]->setChecked(i == index);
    ShowActiveLinks();
}

void TVnNavBar::SetCollapsed(bool collapsed) {
    // Asking for the current state does nothing and emits no signal.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    // Collapsing caps the width. Expanding only lifts the cap; widening the bar again is left to
    // whoever handles PaneExpanded, as the main window does through its splitter.
    setMaximumWidth(collapsed ? CollapsedWidth : QWIDGETSIZE_MAX);
    m_links->setVisible(!collapsed);
    m_caption->setVisible(!collapsed);
    m_collapse->setText(collapsed ? "»" : "«");
    m_collapse->setToolTip(collapsed ? "展开导航栏" : "收起导航栏");
    // A rebuild is needed because collapsing moves the small buttons and removes the text from the
    // large ones.
    RebuildGroupButtons();
    if (collapsed)
        emit PaneCollapsed();
    else
        emit PaneExpanded();
}

void TVnNavBar::SetLinkBackground(const QColor& colour) {
    // Set as a style sheet on the list, matched by object name; it replaces any sheet set on
    // m_links before.
    m_links->setStyleSheet(QString("#nbItems { background: %1; }").arg(colour.name()));
}

void TVnNavBar::RebuildGroupButtons() {
    // Deleting the old buttons also takes them out of whichever layout held them, so the rebuilt
    // buttons start from empty layouts.
    qDeleteAll(m_groupButtons);
    m_groupButtons.clear();
    bool overflow = false;
    for (int i = 0; i < m_groups.size(); ++i) {
        const TNavGroup& g = m_groups[i];
        auto* button = new QToolButton(this);
        button->setObjectName("nbGroupButton");
        button->setCheckable(true);
        button->setChecked(i == m_active);
        button->setToolTip(g.caption);
        button->setText(g.caption);
        // Position alone decides the size: groups 0 to 5 are large and 6 onward are small.
        // useSmallImages does not matter here; it only affects the links.
        const bool large = i < MaxLargeGroups;
        if (large) {
            button->setIcon(TNavIcons::Icon(g.largeImageIndex));
            button->setIconSize(QSize(24, 24));
            // While collapsed, large buttons show only their icon to fit the narrow strip.
            button->setToolButtonStyle(m_collapsed ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setMinimumHeight(32);
            m_groupBox->addWidget(button);
        } else {
            button->setIcon(TNavIcons::Icon(g.smallImageIndex));
            button->setIconSize(QSize(16, 16));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setAutoRaise(true);
            // While collapsed the small buttons stack under the large ones in the group box, and
            // the overflow row stays hidden.
            if (m_collapsed)
                m_groupBox->addWidget(button);
            else
                m_overflowBox->insertWidget(m_overflowBox->count() - 1, button);
            // Becomes true only for an expanded bar with at least one small button, for example
            // seven groups while expanded.
            overflow = overflow || !m_collapsed;
        }
        // The lambda captures the index i; it stays correct because every change to the groups
        // rebuilds all the buttons.
        connect(button, &QToolButton::clicked, this, [this, i] { OnGroupButton(i); });
        m_groupButtons.append(button);
    }
    m_overflow->setVisible(overflow);
}

void TVnNavBar::ShowActiveLinks() {
    m_links->clear();
    if (m_active < 0 || m_active >= m_groups.size()) {
        m_caption->clear();
        return;
    }
    const TNavGroup& g = m_groups[m_active];
    m_caption->setText(g.caption);
    // The group's flag picks both the delegate and the icon size: 16-pixel icons in plain rows, or
    // 32-pixel icons in 62-pixel large rows.
    m_links->setItemDelegate(g.useSmallImages ? m_smallDelegate : m_largeDelegate);
    m_links->setIconSize(g.useSmallImages ? QSize(16, 16) : QSize(32, 32));
    for (int i = 0; i < g.items.size(); ++i) {
        const TNavItem& it = g.items[i];
        auto* item = new QListWidgetItem(m_links);
        item->setText(it.caption);
        item->setToolTip(it.caption);
        // The item's index within its group is stored here; OnLinkActivated looks the caption up
        // through it rather than reading the item's text.
        item->setData(Qt::UserRole, i);
        item->setIcon(g.useSmallImages ? TNavIcons::Small(it.smallImageIndex)
                                       : TNavIcons::Large(it.largeImageIndex));
    }
}

void TVnNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Large links are as wide as the bar.
    m_links->doItemsLayout();
}

void TVnNavBar::OnLinkActivated(QListWidgetItem* item) {
    // A null item, or a click with no active group, emits nothing.
    if (!item || m_active < 0)
        return;
    // The stored index refers to the active group's items; this holds because ShowActiveLinks
    // refills the list every time m_active changes.
    emit LinkClicked(m_groups[m_active].caption,
                     m_groups[m_active].items[item->data(Qt::UserRole).toInt()].caption);
}

void TVnNavBar::OnGroupButton(int index) {
    // While collapsed, the menu runs modally first, and the group becomes active only afterwards,
    // even though its link list stays hidden.
    if (m_collapsed)
        PopUpLinks(index, m_groupButtons.value(index));
    SetActiveGroup(index);
}

void TVnNavBar::PopUpLinks(int index, QToolButton* button) {
    if (!button || index < 0 || index >= m_groups.size())
        return;
    const TNavGroup& g = m_groups[index];
    // The menu lives on the stack: exec blocks, and any triggered action emits LinkClicked before
    // the menu is destroyed. The captions are copied into each lambda.
    QMenu menu(this);
    for (const TNavItem& it : g.items) {
        QAction* action = menu.addAction(TNavIcons::Icon(it.smallImageIndex), it.caption);
        const QString group = g.caption;
        const QString caption = it.caption;
        connect(action, &QAction::triggered, this,
                [this, group, caption] { emit LinkClicked(group, caption); });
    }
    if (!menu.isEmpty())
        menu.exec(button->mapToGlobal(QPoint(button->width(), 0)));
}
