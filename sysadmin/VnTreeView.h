#pragma once
#include "CheckTree.h"
#include "VnSoftSystemExport.h"
#include <QTreeWidget>

// A tree with check boxes whose ticks follow TCheckTree: a click on a box
// or the space key toggles the node (and, with CheckSub, its descendants);
// every change, also SetChecked from code, climbs to the parents. The
// widget only shows the ticks; Qt's own tristate is not used.
class VNSOFTSYSTEM_EXPORT TVnTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TVnTreeView(QWidget* parent = nullptr);

    bool CheckBox() const { return FCheckBox; }
    void SetCheckBox(bool on);
    bool CheckSub() const { return FCheckSub; }
    void SetCheckSub(bool on) { FCheckSub = on; }

    // A node under parent (nullptr: a top node) with its data.
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, const QVariant& data = {});
    void ClearNodes();

    bool GetChecked(QTreeWidgetItem* node) const;
    void SetChecked(QTreeWidgetItem* node, bool checked);
    void SetNodeChecked(QTreeWidgetItem* node, bool checked, bool sub);
    // What a click on the node's box does.
    void ToggleByUser(QTreeWidgetItem* node);
    int NodeLevel(QTreeWidgetItem* node) const;
    // Every node in tree order (parents before children).
    QList<QTreeWidgetItem*> NodesInOrder() const;
    const TCheckTree& Ticks() const { return FTicks; }

signals:
    // After the user changed a tick by mouse or keyboard.
    void OnChecked(QTreeWidgetItem* node, bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int indexOf(QTreeWidgetItem* node) const;
    void showState(int index);
    bool onCheckIndicator(QTreeWidgetItem* node, const QPoint& pos);

    TCheckTree FTicks;
    QList<QTreeWidgetItem*> FItems; // by TCheckTree index
    bool FCheckBox = false;
    bool FCheckSub = false;
};
