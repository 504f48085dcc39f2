/*
 * Qt Test cases for the goods-type tree, the report bridges and the approval of the demo
 * documents. Each data-driven case runs once per engine row from TestDatabase::addEngineRows,
 * inside a LedgerTestEnv for that engine. goodsTypeTree writes Jb_GoodsType rows through type(),
 * then compares what CurTreeFun builds, flattened by namesOf, with expected strings. The two demo
 * tests read the approval steps from schema/demo.sql under VNDESK_SOURCE_DIR and apply them in
 * order through applyDemoSteps. They then check the document states, the ledger's change rows and
 * the per-warehouse quantities and costs.
 */
#include "DocumentApproval.h"
#include "InvxAppVcl.h"
#include "InvxTreeFun.h"
#include "InvxYwApp.h"
#include "LedgerFixture.h"
#include "SchemaInstaller.h"
#include <QFile>
#include <QtTest>

namespace {

// Shifts MeId and any nonzero ParentId by 1000, so tests can write small ids while 0 stays the
// root marker; type(9, 4, ...) stores MeId 1009 under ParentId 1004. An omitted flag passes an
// empty QString.
void type(qint64 id, qint64 parent, const QString& name, int ordNo, const QString& flag = QString()) {
    CurDBAction->Exec("insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) values(?,?,?,?,?)",
                      {id + 1000, parent ? parent + 1000 : 0, name, ordNo, flag});
}

// Flattens depth-first: each node's name, then its children's flattened names joined by commas
// inside one parenthesised entry. The 饼干 subtree gives "饼干" and "(曲奇,夹心,(巧克力夹心))".
QStringList namesOf(const QList<TGoodsTypeNode>& nodes) {
    QStringList names;
    for (const TGoodsTypeNode& n : nodes) {
        names << n.TypeName;
        if (!n.Children.isEmpty())
            names << "(" + namesOf(n.Children).join(",") + ")";
    }
    return names;
}

} // namespace

class TestInvxApp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void goodsTypeTree_data() { TestDatabase::addEngineRows(); }
    void goodsTypeTree();
    void reportBridgesWithoutLibrary();
    void demoDocumentsApprove_data() { TestDatabase::addEngineRows(); }
    void demoDocumentsApprove();
    void demoStockStaysInItsWarehouse_data() { TestDatabase::addEngineRows(); }
    void demoStockStaysInItsWarehouse();
};

void TestInvxApp::goodsTypeTree() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    CurDBAction->Exec("delete from Jb_GoodsType"); // only the types below
    // Siblings go in out of OrdNo order, and the expected tree lists each level's OrdNo 1 entry
    // first.
    type(4, 0, "饼干", 2, "生产成品信息");
    type(3, 0, "蛋糕", 1, "生产成品信息");
    type(9, 4, "夹心", 2);
    type(7, 4, "曲奇", 1);
    type(12, 9, "巧克力夹心", 1);
    // 面粉 carries another TypeFlag, and 甲/乙 carry none, so neither may show up in the 生产成品信息 tree.
    type(5, 0, "面粉", 1, "原材料信息");
    type(20, 21, "甲", 1); // a loop in ParentId must not hang the tree
    type(21, 20, "乙", 1);

    // Only the roots carry the flag; 曲奇, 夹心 and 巧克力夹心 have none and still appear, so children are
    // found through ParentId whatever their own flag.
    const QList<TGoodsTypeNode> tree = CurTreeFun->GetTreeData("生产成品信息");
    QCOMPARE(namesOf(tree).join(","), QString("蛋糕,饼干,(曲奇,夹心,(巧克力夹心))"));
    // GetTvId_S returns the id and all its descendants, comma-joined in the stored (offset) form;
    // a leaf such as 1012 returns just itself.
    QCOMPARE(CurTreeFun->GetTvId_S(1004), QString("1004,1007,1009,1012"));
    QCOMPARE(CurTreeFun->GetTvId_S(1012), QString("1012"));
    // On the 1020↔1021 loop each id appears once and the call returns.
    QCOMPARE(CurTreeFun->GetTvId_S(1020), QString("1020,1021"));
    // GetTvId_P gives the parent id as text, and "0" both for a root and for an id not in the
    // table.
    QCOMPARE(CurTreeFun->GetTvId_P(1009), QString("1004"));
    QCOMPARE(CurTreeFun->GetTvId_P(1004), QString("0"));
    QCOMPARE(CurTreeFun->GetTvId_P(999999), QString("0"));
    // A custom query replaces the flag filter for the roots; children still come through ParentId,
    // and 甲 does not reappear under 乙 despite the loop.
    const QList<TGoodsTypeNode> custom =
        CurTreeFun->GetTreeData(QString(), "select * from Jb_GoodsType where MeId=1020");
    QCOMPARE(namesOf(custom).join(","), QString("甲,(乙)"));
}

void TestInvxApp::reportBridgesWithoutLibrary() {
    LedgerTestEnv env(SqlDialect::SQLite); // the tests' program folder holds no report library
    TVnQuery rows;
    // One column "A" holding a single row with value 1.
    rows.SetData({"A"}, {{1}});
    // Without the library each bridge returns -1 and, as checked below, shows the user no message.
    QCOMPARE(CurInvxApp->RunPrnDll(&rows, "销售管理"), -1);
    QCOMPARE(CurInvxApp->RunTjbbDll("销售管理"), -1);
    // An empty query gets the same -1.
    TVnQuery empty;
    QCOMPARE(CurInvxApp->RunPrnDll(&empty, "销售管理"), -1);
    QVERIFY(env.messages.messages.isEmpty());
}

namespace {

// An unopenable file yields an empty list, which applyDemoSteps accepts as success, so callers
// must check the step count or the stock afterwards.
QList<TSchemaInstaller::Approval> demoSteps() {
    QFile demo(qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema/demo.sql");
    if (!demo.open(QIODevice::ReadOnly))
        return {};
    return TSchemaInstaller::ApprovalsOf(QString::fromUtf8(demo.readAll()));
}

// Runs the demo's steps; false (with the failing step in *failure) when one is refused.
bool applyDemoSteps(const QList<TSchemaInstaller::Approval>& steps, QString* failure) {
    // Stops at the first refused step; the steps after it are not applied.
    for (const auto& s : steps) {
        QString message;
        if (!ApplyDemoStep(s.action, s.kind, s.headId, &message)) {
            *failure = s.action + " " + s.kind + " " + QString::number(s.headId) + ": " + message;
            return false;
        }
    }
    return true;
}

} // namespace

// What "vnadmin init --demo" does after installing: each listed step through
// the ledger service, on a fresh demo database with an empty ledger.
void TestInvxApp::demoDocumentsApprove() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine, true);
    // The ledger must start empty, so every row counted later comes from the steps.
    QCOMPARE(Fx::ledgerRowCount(), 0);
    const auto steps = demoSteps();
    QVERIFY(steps.size() >= 5);
    QString failure;
    QVERIFY2(applyDemoSteps(steps, &failure), qPrintable(failure));
    QVERIFY(Fx::ledgerRowCount() > 0);
    // An allocate step leaves its sales head unapproved (state 0) but with SA change rows for its
    // lines; every other step must leave its document approved. Kinds other than sales and
    // transfer are read from Yw_InHead through inState.
    for (const auto& s : steps) {
        if (s.action == "allocate") {
            QCOMPARE(Fx::saState(s.headId), 0);
            QVERIFY(Fx::count(
                        "select count(*) from Yw_KcData_Change c join Yw_SaDetail d on d.SaDetail_Id=c.ObjId "
                        "where c.ObjType='SA' and d.SaMain_Id=?",
                        {s.headId}) > 0);
        } else if (s.kind == "sales") {
            QCOMPARE(Fx::saState(s.headId), 1);
        } else if (s.kind == "transfer") {
            QCOMPARE(Fx::dbState(s.headId), 1);
        } else {
            QCOMPARE(Fx::inState(s.headId), 1);
        }
    }
    // At least one approved production receipt wrote SC consumption rows.
    QVERIFY(Fx::count("select count(*) from Yw_KcData_Change where ObjType='SC'") > 0);
    // Approval fills Shr with the acting user's name, here 测试员.
    QCOMPARE(Fx::value("select Shr from Yw_SaHead where SaHead_Id=1").toString(), QString("测试员"));
}

// On the demo: the finished goods moved to 成品仓 and 门市仓 keep the unit cost
// of their production batch, and approving a sale in 成品仓 after the
// production receipt was withdrawn leaves 门市仓's stock (and 成品仓's rest) alone.
void TestInvxApp::demoStockStaysInItsWarehouse() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine, true);
    QString failure;
    QVERIFY2(applyDemoSteps(demoSteps(), &failure), qPrintable(failure));
    // Comparing the unit cost of goods 8 across warehouses 1, 2 and 3 checks that the transferred
    // batches kept the production cost.
    const QString costOfCookies = "select KcInPrice from Yw_KcData where GoodsId_Kc=8 and PosiId_Kc=?";
    const double produced = Fx::number(costOfCookies, {1});
    QVERIFY(produced > 0);
    QCOMPARE(Fx::number(costOfCookies, {2}), produced);
    QCOMPARE(Fx::number(costOfCookies, {3}), produced);
    // Fx::rows lists the quantities of each row of goods 8 in a warehouse; each warehouse holds
    // one row here.
    COMPARE_QUANTITIES(Fx::rows(8, 1), QList<double>({50}));
    COMPARE_QUANTITIES(Fx::rows(8, 2), QList<double>({60}));
    COMPARE_QUANTITIES(Fx::rows(8, 3), QList<double>({20}));

    QString message;
    // Withdrawing production 5 takes its output back out, then sales 3 is approved. Warehouse 1
    // drops from 50 to -150 and warehouse 2 from 60 to 20, while warehouse 3 keeps its 20.
    QVERIFY2(WithdrawDocument("production", 5, &message), qPrintable(message));
    QVERIFY2(ApproveDocument("sales", 3, &message), qPrintable(message));
    COMPARE_QUANTITIES(Fx::rows(8, 1), QList<double>({-150}));
    COMPARE_QUANTITIES(Fx::rows(8, 2), QList<double>({20}));
    COMPARE_QUANTITIES(Fx::rows(8, 3), QList<double>({20}));
    // Goods 9 ends at -40 in warehouse 1 and 10 in warehouse 2.
    COMPARE_QUANTITIES(Fx::rows(9, 1), QList<double>({-40}));
    COMPARE_QUANTITIES(Fx::rows(9, 2), QList<double>({10}));
}

QTEST_MAIN(TestInvxApp)
#include "tst_invxapp.moc"
