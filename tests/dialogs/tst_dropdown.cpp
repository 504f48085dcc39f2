/*
 * Tests TTvDbgCombobox, an edit whose button drops down a companion tree, grid or check list. Tree
 * picks are made by double-click, limited by the allowed levels and optionally written as the full
 * path joined by the separator. The grid is filled through OnShowDbGrid only once until
 * ResetDbGrid. Checked list items are appended in the order they are checked. A missing companion
 * produces a message.
 */
#include "RecordingMessageService.h"
#include "TvDbgCombobox.h"
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// 原材料 / 粉类 / 高筋粉 and 原材料 / 糖类.
QTreeWidgetItem* fillTree(QTreeWidget* tree) {
    // Builds a three-level tree and returns the leaf at level 2; the root is level 0.
    auto* root = new QTreeWidgetItem(tree, {"原材料"});
    auto* flour = new QTreeWidgetItem(root, {"粉类"});
    new QTreeWidgetItem(root, {"糖类"});
    return new QTreeWidgetItem(flour, {"高筋粉"});
}

// An edit with a tree companion inside a shown window, so the visibility checks are meaningful.
struct Form {
    QWidget window;
    TTvDbgCombobox* edit = new TTvDbgCombobox(&window);
    QTreeWidget* tree = new QTreeWidget(&window);
    Form() {
        window.resize(400, 300);
        edit->move(10, 10);
        edit->HqResultType = TreeView;
        edit->SetHqTreeView(tree);
        window.show();
    }
};

} // namespace

class TestDropDown : public QObject {
    Q_OBJECT
private slots:
    void treePick_data();
    void treePick();
    void gridFilledOnce();
    void checkListAppends();
    void missingCompanionAndKeyDownOff();
};

void TestDropDown::treePick_data() {
    QTest::addColumn<QString>("levels");
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text"); // empty: not picked, tree stays open
    QTest::newRow("any level") << "" << false << 2 << "高筋粉";
    QTest::newRow("full path") << "" << true << 2 << "原材料/粉类/高筋粉";
    // A levels string of 2 allows only level 2, so double-clicks on levels 0 and 1 leave the text
    // empty and the tree open.
    QTest::newRow("root refused") << "2" << false << 0 << "";
    QTest::newRow("level 1 refused") << "2" << false << 1 << "";
    QTest::newRow("level 2 allowed") << "2" << true << 2 << "原材料/粉类/高筋粉";
    // A comma list allows several levels; the level 1 node yields the path of the two top nodes.
    QTest::newRow("list of levels") << "0,1" << true << 1 << "原材料/粉类";
}

void TestDropDown::treePick() {
    QFETCH(QString, levels);
    QFETCH(bool, fullPath);
    QFETCH(int, level);
    QFETCH(QString, text);
    Form f;
    QTreeWidgetItem* leaf = fillTree(f.tree);
    f.edit->HqTvSelTextLevel = levels;
    f.edit->HqTvReadFullPath = fullPath;
    f.edit->HqTvComtString = "/";
    // The spy counts OnTvClickResult, which must fire once when the button opens the tree.
    QSignalSpy opened(f.edit, &TTvDbgCombobox::OnTvClickResult);
    QVERIFY(!f.tree->isVisible());
    f.edit->Btn()->click();
    QVERIFY(f.tree->isVisible());
    QCOMPARE(opened.count(), 1);
    // The tree must open directly below the edit.
    QCOMPARE(f.tree->y(), f.edit->y() + f.edit->height());
    QTreeWidgetItem* node = leaf;
    // Walks up from the leaf until the node at the row's level is reached, using the widget's own
    // level count.
    while (TTvDbgCombobox::NodeLevel(node) > level)
        node = node->parent();
    f.tree->setCurrentItem(node);
    // The double-click lands at the item's centre in viewport coordinates, which is what performs
    // the pick.
    QTest::mouseDClick(f.tree->viewport(), Qt::LeftButton, {}, f.tree->visualItemRect(node).center());
    QCOMPARE(f.edit->text(), text);
    // The tree closes exactly when a text was picked.
    QCOMPARE(f.tree->isVisible(), text.isEmpty());
}

// The grid is filled on its first opening only, until ResetDbGrid.
void TestDropDown::gridFilledOnce() {
    QWidget window;
    auto* edit = new TTvDbgCombobox(&window);
    auto* grid = new QTableWidget(&window);
    edit->HqResultType = DbGrid;
    edit->SetHqDbGrid(grid);
    window.show();
    QSignalSpy fill(edit, &TTvDbgCombobox::OnShowDbGrid);
    QSignalSpy result(edit, &TTvDbgCombobox::OnDbGClickResult);
    // Three open/close cycles: the fill signal fires only on the first opening, while the result
    // signal fires once per cycle.
    for (int i = 0; i < 3; ++i) {
        edit->BtnClick();
        QVERIFY(grid->isVisible());
        edit->BtnClick();
        QVERIFY(!grid->isVisible());
    }
    QCOMPARE(fill.count(), 1);
    QCOMPARE(result.count(), 3);
    // ResetDbGrid fills again at once (count 2), and the next opening does not fill again.
    edit->ResetDbGrid();
    QCOMPARE(fill.count(), 2);
    edit->BtnClick();
    QCOMPARE(fill.count(), 2);
}

void TestDropDown::checkListAppends() {
    QWidget window;
    auto* edit = new TTvDbgCombobox(&window);
    // Created without a parent; SetHqCLBox reparents it to the edit's window, as the next check
    // shows.
    auto* box = new QListWidget;
    for (const char* s : {"甲", "乙", "丙"}) {
        auto* item = new QListWidgetItem(s, box);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    edit->HqResultType = CheckListBox;
    edit->HqCLBJgStr = ",";
    edit->SetHqCLBox(box);
    QCOMPARE(box->parentWidget(), &window);
    window.show();
    edit->BtnClick();
    box->item(0)->setCheckState(Qt::Checked);
    box->item(2)->setCheckState(Qt::Checked);
    box->item(1)->setCheckState(Qt::Checked);
    box->item(0)->setCheckState(Qt::Unchecked);
    // The text follows the order in which items were checked, each entry followed by the
    // separator; unchecking the first item removed its entry.
    QCOMPARE(edit->text(), QString("丙,乙,"));
    edit->BtnClick(); // closing drops the trailing separator
    QCOMPARE(edit->text(), QString("丙,乙"));
}

void TestDropDown::missingCompanionAndKeyDownOff() {
    RecordingMessageService messages;
    TTvDbgCombobox edit;
    edit.HqResultType = TreeView;
    // With no tree set, BtnClick records a message instead of opening anything.
    edit.BtnClick();
    QCOMPARE(messages.lastText(), QString("对不起，您还没有设置TreeView对象！"));
    edit.HqResultType = DbGrid;
    edit.BtnClick();
    QCOMPARE(messages.lastText(), QString("对不起，您还没有设置DBG对象！"));
    messages.clear();
    // With HqUseKeyDown false, neither the click nor Down may record any message after the clear.
    edit.HqUseKeyDown = false;
    edit.BtnClick();
    QTest::keyClick(&edit, Qt::Key_Down);
    QVERIFY(messages.messages.isEmpty());
}

QTEST_MAIN(TestDropDown)
#include "tst_dropdown.moc"
