#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "WorkerProcesses.h"
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {

// The framework tables this service uses, plus one table of our own.
void createFixture(TDBAction& db, const QString& prefix = QString()) {
    db.Exec("create table " + prefix +
            "APP_SysId(IDTable varchar(100), IdName varchar(100), IDValue integer)");
    db.Exec("create unique index ix_" + prefix + "sysid on " + prefix + "APP_SysId(IDTable, IdName)");
    db.Exec("create table " + prefix + "APP_SqlLog(LogTime varchar(30), LogSql text)");
    db.Exec("create table " + prefix +
            "Jb_Client(Client_Id integer, ClientName varchar(50), Flag varchar(5), "
            "Extension varchar(10), PicOle " +
            QString(db.Dialect().engine() == SqlDialect::PostgreSQL ? "bytea" : "blob") + ")");
}

SqlDialect::Engine engineOf(int e) {
    return SqlDialect::Engine(e);
}

} // namespace

class TestDbAction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void prefixTokenInAnyCase_data() { TestDatabase::addEngineRows(); }
    void prefixTokenInAnyCase();
    void idsFromCounters_data() { TestDatabase::addEngineRows(); }
    void idsFromCounters();
    void reseedCounters_data() { TestDatabase::addEngineRows(); }
    void reseedCounters();
    void valuesWithQuotes_data() { TestDatabase::addEngineRows(); }
    void valuesWithQuotes();
    void transactionRollsBackEverything_data() { TestDatabase::addEngineRows(); }
    void transactionRollsBackEverything();
    void statementLog_data() { TestDatabase::addEngineRows(); }
    void statementLog();
    void failedReadsClearSharedResult_data() { TestDatabase::addEngineRows(); }
    void failedReadsClearSharedResult();
    void lookups_data() { TestDatabase::addEngineRows(); }
    void lookups();
    void datesAndServerClock_data() { TestDatabase::addEngineRows(); }
    void datesAndServerClock();
    void filesInBlobs_data() { TestDatabase::addEngineRows(); }
    void filesInBlobs();
    void testConnectFromSettings();
    void reportLibraryMissingGivesMinusOne();
    void twoProcessesNeverShareAnId_data() { TestDatabase::addEngineRows(); }
    void twoProcessesNeverShareAnId();
};

void TestDbAction::prefixTokenInAnyCase() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    QVERIFY(t.ok());
    createFixture(t.db());
    createFixture(t.db(), "HQ_");
    t.db().ExecuteSQL("insert into $SOFT_DATA.Jb_Client(Client_Id,ClientName) values(1,'bare')");
    IniInfo::WriteString(IniInfo::ConfigIni(), "OtherSet", "SOFT_DATA", "HQ_");
    t.db().ExecuteSQL("insert into $soft_data.Jb_Client(Client_Id,ClientName) values(2,'prefixed')");
    t.db().GetSerData("select ClientName from $Soft_Data.Jb_Client");
    QCOMPARE(t.db().AdoQrTool().RecordCount(), 1);
    QCOMPARE(t.db().AdoQrTool().FieldByName("clientname").AsString(), QString("prefixed"));
    IniInfo::WriteString(IniInfo::ConfigIni(), "OtherSet", "SOFT_DATA", "");
    QCOMPARE(t.db().GetFileValue("Jb_Client", "ClientName", ""), QString("bare"));
}

void TestDbAction::idsFromCounters() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("1")); // empty table: max reads as 0
    t.db().GetSerData("select IDValue from APP_SysId where IDTable='JB_CLIENT' and IdName='CLIENT_ID'");
    QCOMPARE(t.db().AdoQrTool().FieldByName("IDValue").AsInteger(), 1);
    QCOMPARE(t.db().GetTbId("jb_client", "client_id"), QString("2")); // one counter whatever the case
    QCOMPARE(t.db().ScalarQuery("select count(*) from APP_SysId").AsInteger(), 1);
}

void TestDbAction::reseedCounters() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(41,'x')");
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("42"));
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(90,'y')");
    t.db().CheckAllIdData();
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("92")); // the reseed skips one number
}

void TestDbAction::valuesWithQuotes() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName,Flag) values(?,?,?)", {1, "O'Brien", "1"});
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName,Flag) values(?,?,?)", {2, "张's", "0"});
    QVERIFY(t.db().CheckSameValue("Jb_Client", "ClientName", "O'Brien"));
    QVERIFY(t.db().CheckSameValue("Jb_Client", "ClientName", "o'brien")); // duplicates ignore letter case
    QVERIFY(!t.db().CheckSameValue("Jb_Client", "ClientName", "' or '1'='1"));
    QVERIFY(t.db().CheckSameValue("select * from Jb_Client where Flag='0'", "ClientName", "张's"));
    QVERIFY(!t.db().CheckSameValue("select * from Jb_Client where Flag='0'", "ClientName", "O'Brien"));
    QVERIFY(t.db().CheckTbHaveData("Jb_Client", "ClientName", "张's"));
    QVERIFY(!t.db().CheckTbHaveData("Jb_Client", "ClientName", "x' or 'a'='a"));
    QVERIFY(msgs.messages.isEmpty());
}

void TestDbAction::transactionRollsBackEverything() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    QCOMPARE(t.db().ExecuteSQL("insert into Jb_Client(Client_Id) values(1)", true), 1);
    QCOMPARE(t.db().ExecuteSQL("insert into No_Such_Table(x) values(1)", true), -1);
    QCOMPARE(msgs.messages.size(), 1);
    QCOMPARE(msgs.lastText(), QString("对不起,数据保存失败!\\ninsert into No_Such_Table(x) values(1)"));
    QCOMPARE(msgs.lastCaption(), QString("提示"));
    QVERIFY(!t.db().InTransaction());

    // A guard left by an exception undoes every statement of the work, also
    // those of an inner (savepoint) level that had committed.
    try {
        TDbTransaction outer(&t.db());
        t.db().Exec("insert into Jb_Client(Client_Id) values(2)");
        {
            TDbTransaction inner(&t.db());
            t.db().Exec("insert into Jb_Client(Client_Id) values(3)");
            inner.commit();
        }
        t.db().Exec("insert into No_Such_Table(x) values(1)");
        outer.commit();
        QFAIL("the failing statement must throw");
    } catch (const TDbError& e) {
        QVERIFY(e.sql().contains("No_Such_Table"));
    }
    QVERIFY(!t.db().InTransaction());
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 1);

    // An inner level that fails is undone alone; the outer work stays.
    {
        TDbTransaction outer(&t.db());
        t.db().Exec("insert into Jb_Client(Client_Id) values(4)");
        try {
            TDbTransaction inner(&t.db());
            t.db().Exec("insert into No_Such_Table(x) values(1)");
            inner.commit();
        } catch (const TDbError&) {
        }
        t.db().Exec("insert into Jb_Client(Client_Id) values(5)");
        outer.commit();
    }
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 3);
}

void TestDbAction::statementLog() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    t.db().ExecuteSQL("update Jb_Client set ClientName='A'");
    QCOMPARE(t.db().ScalarQuery("select count(*) from APP_SqlLog").AsInteger(), 0);

    IniInfo::WriteString(IniInfo::OptionListIni(), "其他设置", "SQL_LOG", "Y");
    t.db().ExecuteSQL("update Jb_Client set ClientName='A'");
    // Statements that carry a password never reach the log.
    t.db().ExecuteSQL("update Jb_Client set ClientName='UserPassword' where 1=0");
    TVnQuery log;
    t.db().Query("select LogTime, LogSql from APP_SqlLog", {}, log);
    QCOMPARE(log.RecordCount(), 1);
    log.First();
    QCOMPARE(log.FieldByName("LogSql").AsString(), QString("update Jb_Client set ClientName=’A’"));
    QVERIFY(qAbs(log.FieldByName("LogTime").AsDateTime().secsTo(QDateTime::currentDateTime())) < 120);

    // A log that cannot be written never fails the caller's work.
    t.db().Exec("drop table APP_SqlLog");
    TDbTransaction tx(&t.db());
    QCOMPARE(t.db().ExecuteSQL("insert into Jb_Client(Client_Id) values(7)"), 1);
    t.db().Exec("insert into Jb_Client(Client_Id) values(8)");
    tx.commit();
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 2);
}

void TestDbAction::failedReadsClearSharedResult() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(1,'a')");
    t.db().GetSerData("select * from Jb_Client");
    QVERIFY(!t.db().AdoQrTool().IsEmpty());
    QVERIFY_THROWS_EXCEPTION(TDbError, t.db().GetSerData("select * from No_Such_Table"));
    QVERIFY(t.db().AdoQrTool().IsEmpty()); // never the previous, stale result

    QVERIFY(!t.db().SelectTable("select 1", nullptr));
    QVERIFY(msgs.messages.isEmpty());
    TVnQuery q;
    QVERIFY(!t.db().SelectTable("select * from No_Such_Table", &q));
    QCOMPARE(msgs.lastCaption(), QString("SQL语句错误"));
    QCOMPARE(msgs.lastText(), QString("select * from No_Such_Table"));

    t.db().GetSerData("select * from Jb_Client");
    t.db().Close();
    msgs.clear();
    t.db().GetSerData("select * from Jb_Client");
    QVERIFY(t.db().AdoQrTool().IsEmpty());
    QCOMPARE(msgs.lastText(), QString("数据库连接失败，请检查网络设置！"));
    QCOMPARE(msgs.lastCaption(), QString("错误"));
    QVERIFY(!t.db().SelectTable("select * from Jb_Client", &q));
}

void TestDbAction::lookups() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    QCOMPARE(t.db().GetDbFileValueToItems("Jb_Client", "ClientName", ""), QStringList());
    QCOMPARE(t.db().GetFileValue("Jb_Client", "ClientName", ""), QString());
    for (int i = 1; i <= 3; ++i)
        t.db().Exec("insert into Jb_Client(Client_Id,ClientName,Flag) values(?,?,?)",
                    {i, QString("客户%1").arg(i), i % 2});
    QCOMPARE(t.db().GetDbFileValueToItems("Jb_Client", "ClientName", "order by Client_Id desc"),
             QStringList({"客户3", "客户2", "客户1"}));
    QCOMPARE(t.db().GetDbFileValueToItems("select * from Jb_Client where Flag='1'", "ClientName",
                                          "order by ClientName"),
             QStringList({"客户1", "客户3"}));
    QCOMPARE(t.db().GetFileValue("Jb_Client", "ClientName", "where Client_Id=2"), QString("客户2"));
}

void TestDbAction::datesAndServerClock() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
    QCOMPARE(t.db().FormatDate(midnight), QString("'2024-03-05'"));
    QCOMPARE(t.db().FormatDateTime(midnight), QString("'2024-03-05'"));
    QCOMPARE(t.db().FormatDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
             QString("'2024-03-05 14:07:09'"));
    QVERIFY(qAbs(t.db().GetServerTime().secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(t.db().DbmsName(), engine == SqlDialect::PostgreSQL ? QString("PostgreSQL") : QString("SQLite"));
}

void TestDbAction::filesInBlobs() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(1,'a')");
    QByteArray picture("\x89PNG\r\n\x1a\n\0\0binary", 16);
    home.writeFile("in.png", picture);
    QVERIFY(t.db().SendFileToDatabase(home.file("in.png"), "PicOle", "Jb_Client", "Client_Id", 1));
    TVnQuery q;
    QVERIFY(t.db().SelectTable("select * from Jb_Client", &q));
    q.First();
    QCOMPARE(q.FieldByName("Extension").AsString(), QString(".png"));
    QVERIFY(t.db().LoadFileFromDatabase(q, "PicOle", home.file("out.png")));
    QFile out(home.file("out.png"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), picture);
    t.db().Exec("update Jb_Client set PicOle=null");
    QVERIFY(t.db().SelectTable("select * from Jb_Client", &q));
    q.First();
    QVERIFY(!t.db().LoadFileFromDatabase(q, "PicOle", home.file("none.png")));
    QVERIFY(!QFile::exists(home.file("none.png")));
    QVERIFY(!t.db().SendFileToDatabase(QString(), "PicOle", "Jb_Client", "Client_Id", 1));
}

void TestDbAction::testConnectFromSettings() {
    TestHome home;
    TDBAction db;
    QVERIFY(!db.TestConnect()); // no settings
    { TestDatabase t(SqlDialect::SQLite); }
    QVERIFY(db.TestConnect());
    QVERIFY(db.IsOpen());
    db.Close();
    QFile::remove(home.file("vndesk_test.db"));
    QVERIFY(!db.TestConnect()); // a missing database file is not created silently
    IniInfo::WriteString(IniInfo::ConfigIni(), "VNCONSET", "CONTYPE", "ABC"); // odd length: not a cipher text
    QVERIFY(!db.TestConnect());
}

void TestDbAction::reportLibraryMissingGivesMinusOne() {
    TestHome home;
    TDBAction db;
    TVnQuery data;
    data.SetData({"a"}, {{1}});
    QCOMPARE(db.RunPrnDll(&data, "销售管理"), -1);
    QCOMPARE(db.RunPrnDll_NoForm(&data, "销售管理", true), -1);
    QCOMPARE(db.RunTjbbDll("销售统计"), -1);
}

void TestDbAction::twoProcessesNeverShareAnId() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    bool ok = false;
    const QStringList ids = RunWorkersAtOnce(QCoreApplication::applicationDirPath() + "/idworker",
                                             {{home.path(), "500"}, {home.path(), "500"}}, &ok);
    QVERIFY(ok);
    QCOMPARE(ids.size(), 1000);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 1000);
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("1001"));
}

QTEST_MAIN(TestDbAction)
#include "tst_dbaction.moc"
