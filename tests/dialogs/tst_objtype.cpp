/*
 * Tests the goods type tree builder and the type node dialog on each engine. addBranch hangs a
 * small branch under shipped root 1, and GetTreeData fills a QTreeWidget with each node's id
 * stored in Qt::UserRole. findNode and nodeCount read the tree back by walking every item, and the
 * id helpers are checked against the current selection. NodeDialog wires a TfrmObjType to an
 * entity manager so that adds and edits can be submitted and the stored rows checked by SQL.
 */
#include "DialogFixture.h"
#include "ObjTypeTree.h"
#include "VnEntityManager.h"
#include "VnQuery.h"
#include "frm_ObjType.h"
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Under the shipped root 1 (原材料信息): 4 with children 7 and 9, 9 with child 12.
void addBranch(TDBAction& db) {
    // Each triple is an id, a parent id and an order number; 12 sits two levels below 4, which the
    // grandchild parent check relies on.
    const QList<QList<int>> rows{{4, 1, 1}, {7, 4, 1}, {9, 4, 2}, {12, 9, 1}};
    for (const auto& r : rows)
        db.Exec("insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) values(?,?,?,?,?)",
                {r[0], r[1], QString("类型%1").arg(r[0]), r[2], QString("原材料信息")});
}

// Walks every item at any depth and returns the first one whose UserRole id matches, or null when
// none does.
QTreeWidgetItem* findNode(QTreeWidget& tree, qint64 id) {
    QTreeWidgetItemIterator it(&tree);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toLongLong() == id)
            return *it;
    return nullptr;
}

int nodeCount(QTreeWidget& tree) {
    int n = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++n;
    return n;
}

// The node dialog over the entity manager, as ObjTypeGl opens it.
struct NodeDialog {
    // Declared before form so that form is destroyed first, while the manager and row it points at
    // still exist.
    TEntityManager manager;
    TVnQuery row;
    TfrmObjType form;
    // Parameter is the parent id as text for an add; for an edit, the row with editId is loaded
    // into DataSet as the record being changed.
    NodeDialog(TFormEntityAction action, const QString& parameter, qint64 editId = 0) {
        manager.SetCaption("对象分类管理");
        manager.GetIniParams();
        manager.Parameter = parameter;
        if (action == faEdit) {
            CurDBAction->Query("select * from Jb_GoodsType where MeId=?", {editId}, row);
            row.First();
            manager.DataSet = &row;
        }
        form.FEntityManager = &manager;
        form.FAction = action;
    }
};

} // namespace

class TestObjType : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void treeAndIdLists_data() { TestDatabase::addEngineRows(); }
    void treeAndIdLists();
    void damagedRowsDoNotLoop_data() { TestDatabase::addEngineRows(); }
    void damagedRowsDoNotLoop();
    void largeTreeShownCollapsed_data();
    void largeTreeShownCollapsed();
    void dialogAddsNodes_data() { TestDatabase::addEngineRows(); }
    void dialogAddsNodes();
    void dialogRefusesParent_data();
    void dialogRefusesParent();
};

void TestObjType::treeAndIdLists() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addBranch(f.db());
    QTreeWidget tree;
    TObjTypeTreeFun fun;
    fun.GetTreeData(&tree, "原材料信息", "");
    QCOMPARE(tree.topLevelItemCount(), 1); // only the roots of that flag
    QCOMPARE(tree.topLevelItem(0)->data(0, Qt::UserRole).toLongLong(), 1);
    // Root 1 plus 4, 7, 9 and 12 gives 5 nodes, and a tree this small is shown expanded.
    QCOMPARE(nodeCount(tree), 5);
    QVERIFY(findNode(tree, 12)->parent()->isExpanded());

    QCOMPARE(TObjTypeTreeFun::GetTvId(&tree), QString("0")); // nothing selected
    QCOMPARE(TObjTypeTreeFun::GetTvId_S(&tree), QString("0"));
    tree.setCurrentItem(findNode(tree, 4));
    QCOMPARE(TObjTypeTreeFun::GetTvId(&tree), QString("4"));
    QCOMPARE(TObjTypeTreeFun::GetTvId_P(&tree), QString("1"));
    // GetTvId_S lists the node and every node below it: 4, its children 7 and 9, and 9's child 12.
    QCOMPARE(TObjTypeTreeFun::GetTvId_S(&tree), QString("4,7,9,12"));
    tree.setCurrentItem(findNode(tree, 1));
    // A top-level node reports its parent as 0.
    QCOMPARE(TObjTypeTreeFun::GetTvId_P(&tree), QString("0"));
    QCOMPARE(TObjTypeTreeFun::ReplaceTvIds("select * from Jb_Goods where TypeId_Goods in (TVIDS)", {4, 7}),
             QString("select * from Jb_Goods where TypeId_Goods in (4,7)"));
}

// Loops in ParentId (two nodes pointing at each other, a node its own
// parent) load once each instead of recursing for ever.
void TestObjType::damagedRowsDoNotLoop() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    f.db().Exec(
        "insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) values(301,302,'甲',1,'坏')");
    f.db().Exec(
        "insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) values(302,301,'乙',1,'坏')");
    f.db().Exec(
        "insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) values(303,303,'丙',1,'坏')");
    QTreeWidget tree;
    TObjTypeTreeFun fun;
    // Passes its own SQL, which reads only the damaged rows in MeId order.
    fun.GetTreeData(&tree, "", "select * from Jb_ObjTreeType where TypeFlag='坏' order by MeId");
    QCOMPARE(nodeCount(tree), 3);
    QCOMPARE(tree.topLevelItemCount(), 2); // 301 (with 302 below it) and 303
    // The test expects 301, the lowest id, to be the root with 302 under it.
    QCOMPARE(findNode(tree, 302)->parent(), findNode(tree, 301));
    tree.setCurrentItem(findNode(tree, 301));
    QCOMPARE(TObjTypeTreeFun::GetTvId_S(&tree), QString("301,302"));
    QVERIFY(TObjTypeTreeFun::IsSelfOrDescendant(&f.db(), 999, 301)); // a loop above counts as refused
}

void TestObjType::largeTreeShownCollapsed_data() {
    QTest::addColumn<int>("children");
    QTest::addColumn<bool>("expanded");
    // Root 2 plus 28 children makes 29 nodes and stays expanded; one more child makes 30 nodes,
    // and the root is shown collapsed.
    QTest::newRow("29 nodes") << 28 << true;
    QTest::newRow("30 nodes") << 29 << false;
}

void TestObjType::largeTreeShownCollapsed() {
    QFETCH(int, children);
    QFETCH(bool, expanded);
    DialogFixture f{SqlDialect::SQLite};
    QVERIFY(f.ok());
    for (int i = 0; i < children; ++i)
        f.db().Exec("insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) "
                    "values(?,2,'子',?,'代理商品信息')",
                    {500 + i, i});
    QTreeWidget tree;
    TObjTypeTreeFun fun;
    fun.GetTreeData(&tree, "代理商品信息", "");
    // The count assumes root 2 has no other children with this flag.
    QCOMPARE(nodeCount(tree), children + 1);
    QCOMPARE(tree.topLevelItem(0)->isExpanded(), expanded);
}

// New nodes under a parent take its flag; a new root needs no row 0; the
// numbering prefix defaults to the node id.
void TestObjType::dialogAddsNodes() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    {
        NodeDialog d(faAdd, "1");
        QVERIFY(d.form.DoShow());
        QCOMPARE(d.form.ParentIdW->text(), QString("1"));
        // A quote and a percent sign must be stored exactly as typed.
        d.form.TypeNameW->setText("O'Brien 100%");
        d.form.Button2Click();
        QVERIFY2(d.form.bSubmit(), qPrintable(f.messages.lastText()));
        // KeyValue holds the new node's id after a successful submit.
        const QString id = d.manager.KeyValue;
        QCOMPARE(f.scalar("select TypeFlag from Jb_GoodsType where MeId=?", {id.toLongLong()}).toString(),
                 QString("原材料信息"));
        QCOMPARE(f.scalar("select TypeName from Jb_GoodsType where MeId=?", {id.toLongLong()}).toString(),
                 QString("O'Brien 100%"));
        // With no numbering prefix entered, ObjNoFlag is expected to equal the new id.
        QCOMPARE(f.scalar("select ObjNoFlag from Jb_GoodsType where MeId=?", {id.toLongLong()}).toString(),
                 id);
    }
    {
        NodeDialog d(faAdd, "0");
        QVERIFY(d.form.DoShow());
        // Parent 0 means a new root, whose parent field cannot be edited.
        QVERIFY(!d.form.ParentIdW->isEnabled());
        d.form.TypeNameW->setText("新根");
        d.form.Button2Click();
        QVERIFY2(d.form.bSubmit(), qPrintable(f.messages.lastText()));
        // No placeholder row with id 0 may be created for the root's parent.
        QCOMPARE(f.scalar("select count(*) from Jb_GoodsType where MeId=0").toInt(), 0);
        QCOMPARE(f.scalar("select ParentId from Jb_GoodsType where TypeName='新根'").toInt(), 0);
    }
}

void TestObjType::dialogRefusesParent_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("message");
    for (auto engine : TestDatabase::engines()) {
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        // Node 0 makes the dialog an add; a non-zero node edits that existing row.
        QTest::newRow(e + "missing parent, add") << int(engine) << 0 << "9999"
                                                 << "对不起，不存在该父级ID资料！";
        QTest::newRow(e + "missing parent, edit") << int(engine) << 12 << "8888"
                                                  << "对不起，不存在该父级ID资料！";
        QTest::newRow(e + "itself") << int(engine) << 12 << "12"
                                    << "对不起，父级不能是本分类或其下级分类！";
        // 12 is 4's grandchild through 9, so taking it as the parent would form a loop.
        QTest::newRow(e + "own grandchild") << int(engine) << 4 << "12"
                                            << "对不起，父级不能是本分类或其下级分类！";
    }
}

void TestObjType::dialogRefusesParent() {
    QFETCH(int, engine);
    QFETCH(int, node);
    QFETCH(QString, parent);
    QFETCH(QString, message);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addBranch(f.db());
    const int before = f.scalar("select count(*) from Jb_GoodsType").toInt();
    NodeDialog d(node ? faEdit : faAdd, parent, node);
    QVERIFY(d.form.DoShow());
    // Node 4 has children, so its parent field is disabled; the test still writes a parent into it
    // to check that submit refuses.
    if (node == 4)
        QVERIFY(!d.form.ParentIdW->isEnabled()); // a node with children keeps its place
    d.form.TypeNameW->setText("改名");
    d.form.ParentIdW->setText(parent);
    d.form.Button2Click();
    QVERIFY(!d.form.bSubmit());
    QCOMPARE(f.messages.lastText(), message);
    // Neither a new row nor the new name may reach the table after a refusal.
    QCOMPARE(f.scalar("select count(*) from Jb_GoodsType").toInt(), before);
    QCOMPARE(f.scalar("select count(*) from Jb_GoodsType where TypeName='改名'").toInt(), 0);
}

QTEST_MAIN(TestObjType)
#include "tst_objtype.moc"
