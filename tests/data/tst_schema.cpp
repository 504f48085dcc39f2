/*
 * Tests the schema installer: how it splits an SQL script into statements, and how it reads demo
 * approval lines from comment markers. On each available engine it also installs the schema and
 * checks that the tables, views and constraints behave as the tests require. Each engine row
 * builds a fresh TestDatabase and checks that the empty database reports no tables. It then
 * installs with demo data, selects from every listed table, and probes the numbering, batch-code
 * and administrator rules.
 */
#include "SchemaInstaller.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include <QtTest>

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test, ahead of the data functions that add one row per engine.
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void splitsStatements_data();
    void splitsStatements();
    void readsDemoActions();
    void installsOnEveryEngine_data() { TestDatabase::addEngineRows(); }
    void installsOnEveryEngine();
};

// Each row pairs a script with the list SplitStatements must return. The trailing semicolon goes,
// '--' lines and blank lines vanish, and line breaks inside a statement stay. A semicolon inside a
// line does not split, and a last statement without a semicolon still counts.
void TestSchema::splitsStatements_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("two") << "create table a(x int);\ninsert into a values(1);\n"
                         << QStringList{"create table a(x int)", "insert into a values(1)"};
    QTest::newRow("comments and blanks") << "-- note;\n\ninsert into a values(1);\n"
                                         << QStringList{"insert into a values(1)"};
    QTest::newRow("multi-line") << "create view v as\nselect 1 as x\nfrom a;\n"
                                << QStringList{"create view v as\nselect 1 as x\nfrom a"};
    QTest::newRow("semicolon inside a line") << "insert into a values('x;y');\n"
                                             << QStringList{"insert into a values('x;y')"};
    QTest::newRow("last without semicolon") << "select 1" << QStringList{"select 1"};
}

void TestSchema::splitsStatements() {
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(TSchemaInstaller::SplitStatements(script), statements);
}

// Three of the four lines carry an action marker. The space after '--' is optional and the kind is
// lower-cased, so '--approve: SALES 12' gives kind 'sales' and head id 12; '-- note' is skipped.
void TestSchema::readsDemoActions() {
    const auto list = TSchemaInstaller::ApprovalsOf(
        "-- approve: purchase 1\n-- note\n--approve: SALES 12\n-- allocate: sales 3\n");
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[1].kind, QString("sales"));
    QCOMPARE(list[1].headId, 12);
    QCOMPARE(list[2].action, QString("allocate"));
}

void TestSchema::installsOnEveryEngine() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    TSchemaInstaller installer(&t.db(), qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema");
    // Before install(true) the installer must see no tables; afterwards it must see some, and the
    // demo script must yield approvals.
    QVERIFY(!installer.DatabaseHasTables());
    t.install(true);
    QVERIFY(installer.DatabaseHasTables());
    QVERIFY(!installer.DemoApprovals().isEmpty());

    // Every table and view reads without error.
    TVnQuery names;
    t.db().Query(t.db().Dialect().listTablesSql(), {}, names);
    QVERIFY(names.RecordCount() > 30);
    // No rows are checked: the loop passes only if selecting from each table and view raises
    // nothing.
    for (names.First(); !names.Eof(); names.Next()) {
        TVnQuery rows;
        t.db().Query("select * from " + names.FieldByName("name").AsString(), {}, rows);
    }
    // Races fail loudly; batch codes are never NULL.
    QVERIFY_THROWS_EXCEPTION(
        TDbError, t.db().Exec("insert into APP_Numbering(Numbering_ID,Numbering_Flag) "
                              "select 999, Numbering_Flag from APP_Numbering where Numbering_Flag='XSD'"));
    // Row 9001 leaves Pc out, so its default applies: it must read as an empty string that is not
    // NULL.
    t.db().Exec("insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc) values(9001,1,1)");
    QCOMPARE(t.db().ScalarQuery("select Pc from Yw_KcData where KcData_Id=9001").AsString(), QString(""));
    QVERIFY(!t.db().ScalarQuery("select Pc from Yw_KcData where KcData_Id=9001").IsNull());
    // A second row that differs only in its id must be refused by the schema.
    QVERIFY_THROWS_EXCEPTION(
        TDbError, t.db().Exec("insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc) values(9002,1,1)"));
    // The built-in administrator holds every right and every catalogue item.
    QCOMPARE(t.db()
                 .ScalarQuery("select count(*) from APP_SysRight where Right_Id not in "
                              "(select RIGHTID from APP_Role_Right where ROLEID=-1)")
                 .AsInteger(),
             0);
    // Every right type must also appear as an item name in APP_SysParameter.
    QCOMPARE(t.db()
                 .ScalarQuery("select count(*) from APP_SysRight where RightType not in "
                              "(select ItemName from APP_SysParameter)")
                 .AsInteger(),
             0);
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
