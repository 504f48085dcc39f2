#pragma once
#include "VnDbExport.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

class QToolButton;

enum THqResultType { DbGrid, TreeView, CheckListBox, None };

// An edit with a drop-down button that opens a companion placed on the same
// form under (or above) the edit: a tree (picking a node writes its caption
// or full path), a grid (filled once through OnShowDbGrid) or a check list
// (checked items are appended with a separator).
class VNDB_EXPORT TTvDbgCombobox : public QLineEdit {
    Q_OBJECT
public:
    explicit TTvDbgCombobox(QWidget* parent = nullptr);

    THqResultType HqResultType = DbGrid;
    int HqDbgWidth = 100;
    bool HqDbgAutoSize = true;
    bool HqResultAlignTop = true;
    bool HqTvReadFullPath = false;
    QString HqTvComtString;
    QString HqTvSelTextLevel;
    int HqTvWidth = 100;
    bool HqTvAutoSize = true;
    bool HqUseKeyDown = true;
    int HqCLBoxWidth = 100;
    bool HqCLBoxAutoSize = true;
    QString HqCLBJgStr;

    // Companions: each is hidden and disabled until the button opens it.
    void SetHqDbGrid(QWidget* grid);
    void SetHqTreeView(QTreeWidget* tree);
    void SetHqCLBox(QListWidget* box);
    QWidget* HqDbGrid() const { return m_grid; }
    QTreeWidget* HqTreeView() const { return m_tree; }
    QListWidget* HqCLBox() const { return m_clBox; }
    QToolButton* Btn() const { return m_btn; }

    // The button: toggles the companion of HqResultType.
    void BtnClick();
    // Fills the grid again (OnShowDbGrid) and forgets that it was filled.
    void ResetDbGrid();
    // Picks a tree node when its level may be picked; false otherwise.
    bool PickTreeNode(QTreeWidgetItem* node, bool closeTree = true);
    // The text a node gives: its caption or, with HqTvReadFullPath, the
    // captions from the root down, each followed by HqTvComtString.
    QString NodeText(QTreeWidgetItem* node) const;
    static int NodeLevel(QTreeWidgetItem* node);

signals:
    void OnShowDbGrid();
    void OnDbGClickResult();
    void OnTvClickResult();
    void OnBtnClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBelowOrAbove(QWidget* companion, int width, bool autoSize, bool below);
    void showCompanion(QWidget* companion);
    void hideCompanion(QWidget* companion);
    bool levelAllowed(int level) const;
    void toggleTree(bool raiseEvent);
    void toggleGrid();
    void toggleCheckList();
    void checkItemChanged(QListWidgetItem* item);
    void watch(QWidget* widget);

    QToolButton* m_btn;
    QPointer<QWidget> m_grid;
    QPointer<QTreeWidget> m_tree;
    QPointer<QListWidget> m_clBox;
    bool m_gridFilled = false;
};
