/*
 * Qt Test suite for role administration. It covers the tick rules of TCheckTree, mouse and
 * keyboard ticking on TVnTreeView, and the TfrmRoleRightSet and TfrmRoleMain dialogs against an
 * AdminFixture database, once per engine row. The rights tree has groups, modules under groups and
 * rights under modules. A role's rights are stored in APP_Role_Right and its modules in
 * APP_SysParameter_Role. Dialog tests call GetRightDataToTree before anything else, and ApplyRole
 * before reading the role's ticks. Most dialog actions are checked for their result, the message
 * recorded by the fixture, and the rows left in the database.
 */
#include "AdminFixture.h"
#include "CheckTree.h"
#include "RoleAdmin.h"
#include "VnTreeView.h"
#include "frm_RoleMain.h"
#include "frm_RoleRightSet.h"
#include <QComboBox>
#include <QGroupBox>
#include <QTableWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

namespace {

// G1 { M1 { R1, R2 }, M2 { R3 } }, G2 { M3 }
struct SmallTree {
    // Nodes are built with AddNode; a parent of -1 makes a top-level node, and each call returns
    // the node's index.
    TCheckTree tree;
    // Maps each node name to the index AddNode returned, so steps can name nodes.
    QHash<QString, int> at;
    SmallTree() {
        at["G1"] = tree.AddNode(-1, "G1");
        at["M1"] = tree.AddNode(at["G1"], "M1");
        at["R1"] = tree.AddNode(at["M1"], "R1");
        at["R2"] = tree.AddNode(at["M1"], "R2");
        at["M2"] = tree.AddNode(at["G1"], "M2");
        at["R3"] = tree.AddNode(at["M2"], "R3");
        at["G2"] = tree.AddNode(-1, "G2");
        at["M3"] = tree.AddNode(at["G2"], "M3");
    }
    // "click X" toggles as a user does (with CheckSub); "set X 0|1" is SetChecked.
    void run(const QString& steps) {
        // Steps are separated by ';' and words by blanks. Any step whose first word is not "click"
        // is treated as "set" and reads its third word as the new state.
        for (const QString& step : steps.split(';', Qt::SkipEmptyParts)) {
            const QStringList w = step.split(' ', Qt::SkipEmptyParts);
            if (w[0] == "click")
                tree.Toggle(at[w[1]], true);
            else
                tree.SetChecked(at[w[1]], w[2] == "1");
        }
    }
    // The names are sorted and comma-joined, so the expected strings in propagation_data do not
    // depend on tree order.
    QString ticked() const {
        QStringList names;
        for (int i = 0; i < tree.Count(); ++i)
            if (tree.Checked(i))
                names << tree.Text(i);
        names.sort();
        return names.join(',');
    }
};

// Tree texts used below: 进销存业务 is a group holding the module 销售管理, whose rights are 销售管理_新增 and
// 销售管理_修改. 客户信息 is a module under the group 基础资料.
const QString kSales = QStringLiteral("销售管理");
const QString kSalesAdd = QStringLiteral("销售管理_新增");
const QString kSalesEdit = QStringLiteral("销售管理_修改");
const QString kTrade = QStringLiteral("进销存业务");
const QString kClients = QStringLiteral("客户信息");
const QString kBasic = QStringLiteral("基础资料");

// Lists ticked node texts in tree order, not sorted, so expected lists follow the tree's layout.
QStringList tickedTexts(TVnTreeView* tree) {
    QStringList names;
    for (QTreeWidgetItem* node : tree->NodesInOrder())
        if (tree->GetChecked(node))
            names << node->text(0);
    return names;
}

// Returns nullptr when no node has the text.
QTreeWidgetItem* nodeNamed(TVnTreeView* tree, const QString& text) {
    for (QTreeWidgetItem* node : tree->NodesInOrder())
        if (node->text(0) == text)
            return node;
    return nullptr;
}

// Where the box of a node is drawn.
QPoint checkBoxCentre(TVnTreeView* tree, QTreeWidgetItem* node) {
    const QModelIndex index = tree->indexFromItem(node);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualRect(index);
    // Without the check-indicator feature the style would not place an indicator rect for the
    // item.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.index = index;
    // Uses the tree's own style so the point matches where the box is actually drawn.
    return tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree).center();
}

} // namespace

class TestRoles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void propagation_data();
    void propagation();
    void clicksAndSpaceOnTheTree();
    void openingShowsWhatTheRoleStores_data() { TestDatabase::addEngineRows(); }
    void openingShowsWhatTheRoleStores();
    void saveReplacesRightsOrNothing_data() { TestDatabase::addEngineRows(); }
    void saveReplacesRightsOrNothing();
    void copyTakesTheChosenRoleById_data() { TestDatabase::addEngineRows(); }
    void copyTakesTheChosenRoleById();
    void deleteRole_data();
    void deleteRole();
    void catalogueEditor_data() { TestDatabase::addEngineRows(); }
    void catalogueEditor();
    void withoutRightNothingIsStored_data() { TestDatabase::addEngineRows(); }
    void withoutRightNothingIsStored();
};

// Each row gives a sequence of steps on SmallTree and the sorted names expected to be ticked
// afterwards.
void TestRoles::propagation_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("ticked");
    QTest::newRow("tick a right: module and group follow") << "click R1"
                                                           << "G1,M1,R1";
    QTest::newRow("untick the only right: module and group go") << "click R1;click R1"
                                                                << "";
    QTest::newRow("untick one of two rights: module stays") << "click R1;click R2;click R1"
                                                            << "G1,M1,R2";
    // After unticking R1, M1 has no ticked right left and goes. G1 stays because M2 is still
    // ticked.
    QTest::newRow("last right of a module, other module ticked") << "click R1;click R3;click R1"
                                                                 << "G1,M2,R3";
    QTest::newRow("tick a module: all its rights") << "click M1"
                                                   << "G1,M1,R1,R2";
    QTest::newRow("untick a module: its rights and the group") << "click M1;click M1"
                                                               << "";
    QTest::newRow("untick a module, other module keeps the group") << "click M2;click M1;click M1"
                                                                   << "G1,M2,R3";
    QTest::newRow("tick a group: everything below") << "click G1"
                                                    << "G1,M1,M2,R1,R2,R3";
    QTest::newRow("set never goes down") << "click M1;set M1 0"
                                         << "R1,R2";
    QTest::newRow("set a right: ancestors follow") << "set R3 1"
                                                   << "G1,M2,R3";
    QTest::newRow("a module without rights") << "set M3 1"
                                             << "G2,M3";
    // "set M1 1" ticks M1 and G1 but no rights. Unticking R1, already unticked, leaves M1 ticked
    // although none of its rights is.
    QTest::newRow("unticking a right already unticked changes nothing") << "set M1 1;set R1 0"
                                                                        << "G1,M1";
    // Trace: R1 ticks M1 and G1; set M1 0 unticks only M1; unticking R1 then leaves nothing ticked
    // under G1, and G1 goes too.
    QTest::newRow("a right ticked, its module unticked by set, then the right unticked")
        << "set R1 1;set M1 0;set R1 0"
        << "";
}

// Ticks spread up for every change and down only for clicks (not Qt's tristate).
void TestRoles::propagation() {
    QFETCH(QString, steps);
    QFETCH(QString, ticked);
    SmallTree t;
    t.run(steps);
    QCOMPARE(t.ticked(), ticked);
}

// The widget shows the rule: a click on a box and the space key toggle.
void TestRoles::clicksAndSpaceOnTheTree() {
    TVnTreeView tree;
    tree.SetCheckBox(true);
    tree.SetCheckSub(true);
    QTreeWidgetItem* group = tree.AddNode(nullptr, "G");
    QTreeWidgetItem* module = tree.AddNode(group, "M", 7);
    QTreeWidgetItem* right = tree.AddNode(module, "R", 8);
    tree.expandAll();
    tree.resize(300, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy checked(&tree, &TVnTreeView::OnChecked);

    // A click on the right's box ticks it and its ancestors. OnChecked is emitted once for the
    // click, not once per changed node.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, checkBoxCentre(&tree, right));
    QCOMPARE(tickedTexts(&tree), QStringList({"G", "M", "R"}));
    QCOMPARE(module->checkState(0), Qt::Checked);
    QCOMPARE(checked.size(), 1);

    // A click beside the box only selects.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      tree.visualItemRect(module).topRight() - QPoint(5, -5));
    QCOMPARE(tickedTexts(&tree).size(), 3);

    tree.setCurrentItem(module);
    // Space on the ticked module unticks it and, with CheckSub, its right, and also its group,
    // which has nothing ticked left.
    QTest::keyClick(&tree, Qt::Key_Space);
    QCOMPARE(tickedTexts(&tree), QStringList());
    QCOMPARE(right->checkState(0), Qt::Unchecked);
    QCOMPARE(checked.size(), 2);
}

// A role stored with a module but none of its rights opens with the module
// (and its group) ticked; a stored right ticks its module and group.
void TestRoles::openingShowsWhatTheRoleStores() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    QVERIFY(f.login("admin"));
    // Links role 2 to module pId 17, which saveReplacesRightsOrNothing shows is 客户信息, without any
    // of its rights.
    f.db().Exec("insert into APP_SysParameter_Role(prId,RoleId,pId) values(900,2,17)");
    f.grant(2, kSalesEdit);

    TfrmRoleRightSet dialog(2);
    dialog.GetRightDataToTree();
    dialog.ApplyRole();
    QCOMPARE(tickedTexts(dialog.chV), QStringList({kTrade, kSales, kSalesEdit, kBasic, kClients}));
    // The group box title names the opened role, role 2 "操作员".
    QVERIFY(dialog.gbRole->title().contains(QStringLiteral("【操作员】")));
    // Built-in roles are not offered as copy sources.
    QCOMPARE(dialog.cbRoleName->count(), 1);
    QCOMPARE(dialog.cbRoleName->itemText(0), QStringLiteral("操作员"));
}

// Saving replaces modules and rights in one transaction: a failing
// statement in the middle leaves the old grants and reports the failure.
void TestRoles::saveReplacesRightsOrNothing() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    QVERIFY(f.login("admin"));
    f.grant(2, kSalesEdit);
    f.db().Exec("insert into APP_SysParameter_Role(prId,RoleId,pId) values(900,2,17)");

    {
        TfrmRoleRightSet dialog(2);
        dialog.GetRightDataToTree();
        dialog.ApplyRole();
        // Ticks 销售管理_新增 and unticks 客户信息, as a user's clicks would.
        dialog.chV->ToggleByUser(nodeNamed(dialog.chV, kSalesAdd));
        dialog.chV->ToggleByUser(nodeNamed(dialog.chV, kClients)); // off
        // The modules are written after the rights: make that half fail.
        f.db().Exec("alter table APP_SysParameter_Role rename to APP_SysParameter_Role_gone");
        QVERIFY(!dialog.SaveClick());
        // The table is renamed back at once, so the checks and the retry below find it again.
        f.db().Exec("alter table APP_SysParameter_Role_gone rename to APP_SysParameter_Role");
        QVERIFY(f.messages.lastText().startsWith(QStringLiteral("对不起,数据保存失败!")));
        QVERIFY(!f.texts().join('|').contains(QStringLiteral("成功")));
        // The failed save left role 2 with its old right and its old module.
        QCOMPARE(RoleAdmin::RightFlagsOfRole(&f.db(), 2), QStringList({kSalesEdit}));
        QCOMPARE(RoleAdmin::ModuleNamesOfRole(&f.db(), 2), QStringList({kClients}));

        // The ticks are still there for another try.
        QVERIFY(dialog.SaveClick());
    }
    // After the retry the role holds both sales rights, sorted for comparison, and only the module
    // 销售管理, since 客户信息 was unticked.
    QStringList rights = RoleAdmin::RightFlagsOfRole(&f.db(), 2);
    rights.sort();
    QCOMPARE(rights, QStringList({kSalesEdit, kSalesAdd}));
    QCOMPARE(RoleAdmin::ModuleNamesOfRole(&f.db(), 2), QStringList({kSales}));
}

// "复制权限列表" takes the chosen role by its id (a name with a quote
// works), and stores nothing before "保存".
void TestRoles::copyTakesTheChosenRoleById() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    QVERIFY(f.login("admin"));
    // The doubled quote in the SQL literal stores the name "clerk's".
    f.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(3,'Clerk',2)");
    f.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(4,'clerk''s',3)");
    f.grant(3, kSalesAdd);
    f.grant(4, kSalesEdit);
    f.grant(2, kSalesEdit);

    TfrmRoleRightSet dialog(2);
    dialog.GetRightDataToTree();
    dialog.ApplyRole();
    // "Clerk" and "clerk's" are picked by exact text; copying then replaces the ticks with the
    // chosen role's rights, and their module and group.
    dialog.cbRoleName->setCurrentIndex(dialog.cbRoleName->findText("Clerk"));
    dialog.CopyClick();
    QCOMPARE(tickedTexts(dialog.chV), QStringList({kTrade, kSales, kSalesAdd}));
    dialog.cbRoleName->setCurrentIndex(dialog.cbRoleName->findText("clerk's"));
    dialog.CopyClick();
    QCOMPARE(tickedTexts(dialog.chV), QStringList({kTrade, kSales, kSalesEdit}));
    // Nothing is stored before "保存".
    QCOMPARE(RoleAdmin::RightFlagsOfRole(&f.db(), 2), QStringList({kSalesEdit}));
}

// Role 3 is deleted only without a user. Role -1 is refused as built in; an empty message means no
// message is checked.
void TestRoles::deleteRole_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<qint64>("roleId");
    QTest::addColumn<bool>("hasUser");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    for (auto engine : TestDatabase::engines()) {
        const QString e = SqlDialect(engine).name() + ": ";
        QTest::newRow(qPrintable(e + "unused role"))
            << int(engine) << qint64(3) << false << QString() << true;
        QTest::newRow(qPrintable(e + "role with a user"))
            << int(engine) << qint64(3) << true
            << QStringLiteral("已存在该角色的操作员，请先删除相关操作员！") << false;
        QTest::newRow(qPrintable(e + "built-in role"))
            << int(engine) << qint64(-1) << false << QStringLiteral("该角色是系统默认，不能删除") << false;
    }
}

// A role goes with its rights and modules in one transaction, and only
// when no user has it.
void TestRoles::deleteRole() {
    QFETCH(int, engine);
    QFETCH(qint64, roleId);
    QFETCH(bool, hasUser);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    AdminFixture f(engine);
    QVERIFY(f.login("admin"));
    f.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(3,'Clerk',2)");
    f.grant(3, kSalesAdd);
    f.db().Exec("insert into APP_SysParameter_Role(prId,RoleId,pId) values(901,3,10)");
    if (hasUser)
        f.db().Exec("insert into APP_User(User_Id,UserName,TureName,RoleId_User) values(5,'u5','u5',3)");

    // LoadRoles fills dbgRole, whose column 3 holds the role id; the loop selects the row of the
    // role under test.
    TfrmRoleMain list;
    list.LoadRoles();
    for (int row = 0; row < list.dbgRole->rowCount(); ++row)
        if (list.dbgRole->item(row, 3)->text().toLongLong() == roleId)
            list.SelectRow(row);
    QCOMPARE(list.SelectedRoleId(), roleId);
    // The queued true answers the confirmation question that DelClick asks.
    f.messages.answers.enqueue(true);
    QCOMPARE(list.DelClick(), deleted);
    if (!message.isEmpty())
        QCOMPARE(f.messages.lastText(), message);
    // Role 3 starts with one right and one module link; both must go with the role or both must
    // stay.
    const int left = deleted ? 0 : 1;
    QCOMPARE(f.count("select count(*) from APP_Role where ROLE_ID=?", {roleId}), left);
    if (roleId == 3) {
        QCOMPARE(f.count("select count(*) from APP_Role_Right where ROLEID=3"), left);
        QCOMPARE(f.count("select count(*) from APP_SysParameter_Role where RoleId=3"), left);
    }
}

// The catalogue editor: a right needs a module, duplicates are refused
// (letter case ignored), typed text is bound, and a deleted right takes
// its role links along.
void TestRoles::catalogueEditor() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    QVERIFY(f.login("admin"));
    TfrmRoleRightSet dialog(2);
    dialog.GetRightDataToTree();
    dialog.ShowCatalogueEditor();

    // 进销存业务 is a group, so a new right has no module to belong to and is refused.
    dialog.chV->setCurrentItem(nodeNamed(dialog.chV, kTrade));
    dialog.edQxName->setText("x");
    QVERIFY(!dialog.AddRightClick());
    QCOMPARE(f.messages.lastText(), QStringLiteral("请先选择权限所属的模块或该模块下的权限！"));

    // With a right of 销售管理 selected, the new right takes 销售管理 as its RightType; the quote in its
    // name checks binding.
    dialog.chV->setCurrentItem(nodeNamed(dialog.chV, kSalesAdd));
    dialog.edQxName->setText(QStringLiteral("销售管理_O'Brien"));
    QVERIFY(dialog.AddRightClick());
    QCOMPARE(f.messages.lastText(), QStringLiteral("添加成功！"));
    QCOMPARE(
        f.text("select RightType from APP_SysRight where Right_Flag=?", {QStringLiteral("销售管理_O'Brien")}),
        kSales);
    // The same name in lower case counts as a duplicate.
    dialog.edQxName->setText(QStringLiteral("销售管理_o'brien"));
    QVERIFY(!dialog.AddRightClick());
    QCOMPARE(f.messages.lastText(), QStringLiteral("已存在该权限资料！"));

    // Granting the new right to role 2 and reloading the tree lets the delete show that the role's
    // link goes with the right.
    f.grant(2, QStringLiteral("销售管理_O'Brien"));
    dialog.GetRightDataToTree();
    dialog.chV->setCurrentItem(nodeNamed(dialog.chV, QStringLiteral("销售管理_O'Brien")));
    f.messages.answers.enqueue(true);
    QVERIFY(dialog.DelRightClick());
    QCOMPARE(
        f.count("select count(*) from APP_SysRight where Right_Flag=?", {QStringLiteral("销售管理_O'Brien")}),
        0);
    QCOMPARE(f.count("select count(*) from APP_Role_Right where ROLEID=2"), 0);
}

// The dialogs check 系统设置 where they act, not only when they open.
void TestRoles::withoutRightNothingIsStored() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    // User "op" lacks 系统设置, so SaveClick refuses and stores none of the ticks.
    QVERIFY(f.login("op"));
    TfrmRoleRightSet dialog(2);
    dialog.GetRightDataToTree();
    dialog.chV->ToggleByUser(nodeNamed(dialog.chV, kSalesAdd));
    QVERIFY(!dialog.SaveClick());
    QCOMPARE(f.messages.lastText(), QStringLiteral("对不起，您没有该操作权限！"));
    QCOMPARE(f.count("select count(*) from APP_Role_Right where ROLEID=2"), 0);

    f.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(3,'Clerk',2)");
    TfrmRoleMain list;
    list.LoadRoles();
    // Even after the confirmation is answered yes, DelClick refuses and role 3 keeps its row.
    list.SelectRow(2);
    f.messages.answers.enqueue(true);
    QVERIFY(!list.DelClick());
    QCOMPARE(f.count("select count(*) from APP_Role where ROLE_ID=3"), 1);
}

QTEST_MAIN(TestRoles)
#include "tst_roles.moc"
