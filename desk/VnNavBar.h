#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QStyledItemDelegate;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

struct TNavItem {
    QString caption;
    int smallImageIndex = 1;
    int largeImageIndex = 1;
};

struct TNavGroup {
    QString caption;
    int smallImageIndex = 0;
    int largeImageIndex = 1;
    bool useSmallImages = false;
    QList<TNavItem> items;
};

// The navigation bar of the main window in navigation-pane view: the links
// of the active group on top, the groups as buttons below it (at most six
// large ones, the rest as small icons in one row), collapsible to a narrow
// strip whose group buttons pop up their links. Images are the navigation
// icons (TNavIcons) by number.
class TVnNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxLargeGroups = 6;

    explicit TVnNavBar(QWidget* parent = nullptr);

    void Clear();
    int AddGroup(const QString& caption, int smallImageIndex, int largeImageIndex, bool useSmallImages);
    void AddItem(int group, const QString& caption, int imageIndex);
    int GroupCount() const { return int(m_groups.size()); }
    const TNavGroup& Group(int index) const { return m_groups.at(index); }
    int ItemCount() const;

    int ActiveGroup() const { return m_active; }
    void SetActiveGroup(int index);
    bool Collapsed() const { return m_collapsed; }
    void SetCollapsed(bool collapsed);
    // Background of the link area (the bar's default style).
    void SetLinkBackground(const QColor& colour);

    // Widgets shown for the active group and the group buttons, for tests
    // that click through the bar.
    QListWidget* LinkList() const { return m_links; }
    QList<QToolButton*> GroupButtons() const { return m_groupButtons; }

signals:
    void LinkClicked(const QString& groupCaption, const QString& itemCaption);
    void PaneCollapsed();
    void PaneExpanded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildGroupButtons();
    void ShowActiveLinks();
    void OnLinkActivated(QListWidgetItem* item);
    void OnGroupButton(int index);
    void PopUpLinks(int index, QToolButton* button);

    QList<TNavGroup> m_groups;
    int m_active = -1;
    bool m_collapsed = false;

    QWidget* m_header;
    QLabel* m_caption;
    QToolButton* m_collapse;
    QListWidget* m_links;
    QStyledItemDelegate* m_largeDelegate;
    QStyledItemDelegate* m_smallDelegate;
    QVBoxLayout* m_groupBox;
    QWidget* m_overflow;
    QHBoxLayout* m_overflowBox;
    QList<QToolButton*> m_groupButtons;
};
