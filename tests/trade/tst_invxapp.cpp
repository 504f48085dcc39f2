#include "DocumentApproval.h"
#include "InvxAppVcl.h"
#include "InvxTreeFun.h"
#include "InvxYwApp.h"
#include "LedgerFixture.h"
#include "SchemaInstaller.h"
#include <QFile>
#include <QtTest>

namespace {

void type(qint64 id, qint64 parent, const QString& name, int ordNo, const QString& flag = QString()) {
    CurDBAction->Exec("insert into Jb_GoodsType(MeId,ParentId,TypeName,OrdNo,TypeFlag) values(?,?,?,?,?)",
                      {id + 1000, parent ? parent + 1000 : 0, name, ordNo, flag});
}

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
};

void TestInvxApp::goodsTypeTree() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    CurDBAction->Exec("delete from Jb_GoodsType"); // only the types below
    type(4, 0, "饼干", 2, "生产成品信息");
    type(3, 0, "蛋糕", 1, "生产成品信息");
    type(9, 4, "夹心", 2);
    type(7, 4, "曲奇", 1);
    type(12, 9, "巧克力夹心", 1);
    type(5, 0, "面粉", 1, "原材料信息");
    type(20, 21, "甲", 1); // a loop in ParentId must not hang the tree
    type(21, 20, "乙", 1);

    const QList<TGoodsTypeNode> tree = CurTreeFun->GetTreeData("生产成品信息");
    QCOMPARE(namesOf(tree).join(","), QString("蛋糕,饼干,(曲奇,夹心,(巧克力夹心))"));
    QCOMPARE(CurTreeFun->GetTvId_S(1004), QString("1004,1007,1009,1012"));
    QCOMPARE(CurTreeFun->GetTvId_S(1012), QString("1012"));
    QCOMPARE(CurTreeFun->GetTvId_S(1020), QString("1020,1021"));
    QCOMPARE(CurTreeFun->GetTvId_P(1009), QString("1004"));
    QCOMPARE(CurTreeFun->GetTvId_P(1004), QString("0"));
    QCOMPARE(CurTreeFun->GetTvId_P(999999), QString("0"));
    const QList<TGoodsTypeNode> custom =
        CurTreeFun->GetTreeData(QString(), "select * from Jb_GoodsType where MeId=1020");
    QCOMPARE(namesOf(custom).join(","), QString("甲,(乙)"));
}

void TestInvxApp::reportBridgesWithoutLibrary() {
    LedgerTestEnv env(SqlDialect::SQLite); // no report library in this program home
    TVnQuery rows;
    rows.SetData({"A"}, {{1}});
    QCOMPARE(CurInvxApp->RunPrnDll(&rows, "销售管理"), -1);
    QCOMPARE(CurInvxApp->RunTjbbDll("销售管理"), -1);
    TVnQuery empty;
    QCOMPARE(CurInvxApp->RunPrnDll(&empty, "销售管理"), -1);
    QVERIFY(env.messages.messages.isEmpty());
}

// What "vnadmin init --demo" does after installing: each listed step through
// the ledger service, on a fresh demo database with an empty ledger.
void TestInvxApp::demoDocumentsApprove() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine, true);
    QCOMPARE(Fx::ledgerRowCount(), 0);
    QFile demo(qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema/demo.sql");
    QVERIFY(demo.open(QIODevice::ReadOnly));
    const auto steps = TSchemaInstaller::ApprovalsOf(QString::fromUtf8(demo.readAll()));
    QVERIFY(steps.size() >= 5);
    for (const auto& s : steps) {
        QString message;
        QVERIFY2(ApplyDemoStep(s.action, s.kind, s.headId, &message),
                 qPrintable(s.action + " " + s.kind + " " + QString::number(s.headId) + ": " + message));
    }
    QVERIFY(Fx::ledgerRowCount() > 0);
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
    QVERIFY(Fx::count("select count(*) from Yw_KcData_Change where ObjType='SC'") > 0);
    QCOMPARE(Fx::value("select Shr from Yw_SaHead where SaHead_Id=1").toString(), QString("测试员"));
}

QTEST_MAIN(TestInvxApp)
#include "tst_invxapp.moc"
