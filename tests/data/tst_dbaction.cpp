/*
 * Tests TDBAction on each database engine. Most tests take their engine from a data row, open a
 * TestHome and a TestDatabase, and build the fixture tables with createFixture. Each test then
 * covers one area: the $SOFT_DATA prefix token, id counters in APP_SysId, nested transactions, the
 * statement log in APP_SqlLog, lookups, blobs, connection settings, failure advice or
 * reconnection. Any message the code would show is caught by a RecordingMessageService and
 * compared. Settings written through IniInfo::WriteString take effect during a test, so where they
 * are written matters. The concurrency tests start the idworker program several times at once
 * through RunWorkersAtOnce and check the ids it prints.
 */
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "WorkerProcesses.h"
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {

// The framework tables this service uses, plus one table of our own.
void createFixture(TDBAction& db, const QString& prefix = QString()) {
    // With a prefix such as "HQ_", the same four tables are made again under prefixed names, so a
    // test can see which set a statement reached.
    db.Exec("create table " + prefix +
            "APP_SysId(IDTable varchar(100), IdName varchar(100), IDValue integer)");
    // The unique index keeps one counter row per table and column pair; idsFromCounters relies on
    // this when it counts the rows of APP_SysId.
    db.Exec("create unique index ix_" + prefix + "sysid on " + prefix + "APP_SysId(IDTable, IdName)");
    db.Exec("create table " + prefix + "APP_SqlLog(LogTime varchar(30), LogSql text)");
    // PicOle's type is chosen per engine: bytea on PostgreSQL, blob otherwise. filesInBlobs writes
    // files into this column.
    db.Exec("create table " + prefix +
            "Jb_Client(Client_Id integer, ClientName varchar(50), Flag varchar(5), "
            "Extension varchar(10), PicOle " +
            QString(db.Dialect().engine() == SqlDialect::PostgreSQL ? "bytea" : "blob") + ")");
}

// Data rows carry the engine as an int, read with QFETCH(int, engine); this casts it back to
// SqlDialect::Engine.
SqlDialect::Engine engineOf(int e) {
    return SqlDialect::Engine(e);
}

// The dialect may need several statements to make one temporary view; they run in the order it
// returns them.
void createTempView(TDBAction& db, const QString& name, const QString& select) {
    for (const QString& statement : db.Dialect().createTempView(name, select))
        db.Exec(statement);
}

// Ends this connection's server session from a second connection, as a
// server restart or a network failure would.
void killSession(TDBAction& db) {
    // pg_backend_pid only exists on PostgreSQL, so only brokenConnectionReconnects calls this, and
    // it skips when no server is available.
    const qint64 pid = db.ScalarQuery("select pg_backend_pid()").AsLargeInt();
    // A second connection, opened with the same connection info, ends the first session from
    // outside, as the server itself would.
    TDBAction admin;
    QVERIFY(admin.Open(db.ConnectionInfo()));
    QVERIFY(admin.ScalarQuery("select pg_terminate_backend(?)", {pid}).AsBoolean());
    // Termination is not immediate: this polls pg_stat_activity up to 500 times at 10 ms, about
    // five seconds, until the pid is gone.
    for (int i = 0; i < 500; ++i) {
        if (admin.ScalarQuery("select count(*) from pg_stat_activity where pid=?", {pid}).AsInteger() == 0)
            return;
        QThread::msleep(10);
    }
    // QFAIL and QVERIFY in a helper return from killSession only; the failure is still recorded
    // against the running test.
    QFAIL("the session did not end");
}

} // namespace

// Slots with a _data twin run once per data row. Most twins add one row per engine; the twins of
// statementLogRecordsEveryWrite, plainIdentifiers, failuresGetChineseAdvice and
// unusableDatabaseFileIsRefused add rows of their own.
class TestDbAction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void prefixTokenInAnyCase_data() { TestDatabase::addEngineRows(); }
    void prefixTokenInAnyCase();
    void idsFromCounters_data() { TestDatabase::addEngineRows(); }
    void idsFromCounters();
    void writeHandingBackAValue_data() { TestDatabase::addEngineRows(); }
    void writeHandingBackAValue();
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
    void failedStatementKeepsSession_data() { TestDatabase::addEngineRows(); }
    void failedStatementKeepsSession();
    void uniqueViolationKeepsServerCode_data() { TestDatabase::addEngineRows(); }
    void uniqueViolationKeepsServerCode();
    void brokenConnectionReconnects();
    void statementLogRecordsEveryWrite_data();
    void statementLogRecordsEveryWrite();
    void plainIdentifiers_data();
    void plainIdentifiers();
    void reseedRefusesOddNames_data() { TestDatabase::addEngineRows(); }
    void reseedRefusesOddNames();
    void reseedNeverSetsCounterBack_data() { TestDatabase::addEngineRows(); }
    void reseedNeverSetsCounterBack();
    void lookupsIgnoreCaseOnAnyColumn_data();
    void lookupsIgnoreCaseOnAnyColumn();
    void failuresGetChineseAdvice_data();
    void failuresGetChineseAdvice();
    void unusableDatabaseFileIsRefused_data();
    void unusableDatabaseFileIsRefused();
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
    // The setting is not written yet, so the token resolves to no prefix and row 1 lands in the
    // bare Jb_Client.
    t.db().ExecuteSQL("insert into $SOFT_DATA.Jb_Client(Client_Id,ClientName) values(1,'bare')");
    // The new value is read by the next statement; the token matches whether it is written
    // $soft_data or $Soft_Data.
    IniInfo::WriteString(IniInfo::ConfigIni(), "OtherSet", "SOFT_DATA", "HQ_");
    t.db().ExecuteSQL("insert into $soft_data.Jb_Client(Client_Id,ClientName) values(2,'prefixed')");
    t.db().GetSerData("select ClientName from $Soft_Data.Jb_Client");
    // HQ_Jb_Client holds exactly one row, so the earlier bare insert did not reach it.
    QCOMPARE(t.db().AdoQrTool().RecordCount(), 1);
    // The name is looked up as "clientname" and found on both engines, although the column was
    // created as ClientName.
    QCOMPARE(t.db().AdoQrTool().FieldByName("clientname").AsString(), QString("prefixed"));
    IniInfo::WriteString(IniInfo::ConfigIni(), "OtherSet", "SOFT_DATA", "");
    // With the setting cleared, the bare table still holds only the row written before the prefix
    // was set.
    QCOMPARE(t.db().GetFileValue("Jb_Client", "ClientName", ""), QString("bare"));
}

void TestDbAction::idsFromCounters() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("1")); // empty table: max reads as 0
    // The counter row is stored under the upper-cased table and column names and holds the id just
    // handed out, 1.
    t.db().GetSerData("select IDValue from APP_SysId where IDTable='JB_CLIENT' and IdName='CLIENT_ID'");
    QCOMPARE(t.db().AdoQrTool().FieldByName("IDValue").AsInteger(), 1);
    // Lower-case names reach the same row: the next draw gives 2, and APP_SysId still has a single
    // row.
    QCOMPARE(t.db().GetTbId("jb_client", "client_id"), QString("2")); // one counter whatever the case
    QCOMPARE(t.db().ScalarQuery("select count(*) from APP_SysId").AsInteger(), 1);
}

// "update … returning" in one call: the new value comes back, the write is
// in the statement log like any other, and no matching row gives null.
void TestDbAction::writeHandingBackAValue() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    // The counter starts at 40, so adding 5 must give back 45.
    t.db().Exec("insert into APP_SysId(IDTable,IdName,IDValue) values('T','ID',40)");
    // From here on, writes are logged; the log shows bound values written into the text.
    IniInfo::WriteString(IniInfo::OptionListIni(), "其他设置", "SQL_LOG", "Y");
    const QString draw =
        "update APP_SysId set IDValue=IDValue+? where IDTable=? and IdName=? returning IDValue";
    QCOMPARE(t.db().ExecScalar(draw, {5, "T", "ID"}).AsLargeInt(), 45);
    QCOMPARE(t.db().ScalarQuery("select IDValue from APP_SysId").AsLargeInt(), 45);
    // No row matches 'NONE', so the result is null and the counter stays 45.
    QVERIFY(t.db().ExecScalar(draw, {5, "NONE", "ID"}).IsNull());
    QCOMPARE(t.db().ScalarQuery("select IDValue from APP_SysId").AsLargeInt(), 45);
    TVnQuery log;
    // Ordering by the text puts the 'NONE' update first, because N sorts before T at the first
    // point where the two logged statements differ. The quotes around values appear as ’ in the
    // log.
    t.db().Query("select LogSql from APP_SqlLog order by LogSql", {}, log);
    QCOMPARE(log.RecordCount(), 2);
    log.First();
    QCOMPARE(
        log.Field(0).AsString(),
        QString(
            "update APP_SysId set IDValue=IDValue+5 where IDTable=’NONE’ and IdName=’ID’ returning IDValue"));
}

void TestDbAction::reseedCounters() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    // Id 41 is inserted directly, bypassing the counter, which does not exist yet.
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(41,'x')");
    // The first draw starts from the table's maximum, 41, and hands out 42.
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("42"));
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(90,'y')");
    // Id 90 also bypassed the counter; the re-seed bases every counter on its table's current
    // maximum.
    t.db().CheckAllIdData();
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("92")); // the reseed skips one number
}

void TestDbAction::valuesWithQuotes() {
    QFETCH(int, engine);
    TestHome home;
    // Any message box the calls below would raise is recorded; the test ends by requiring none.
    RecordingMessageService msgs;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    // The quotes travel as bound values, so the stored names keep them exactly.
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName,Flag) values(?,?,?)", {1, "O'Brien", "1"});
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName,Flag) values(?,?,?)", {2, "张's", "0"});
    QVERIFY(t.db().CheckSameValue("Jb_Client", "ClientName", "O'Brien"));
    QVERIFY(t.db().CheckSameValue("Jb_Client", "ClientName", "o'brien")); // duplicates ignore letter case
    // Text shaped like an extra condition is compared as a plain value and matches no row.
    QVERIFY(!t.db().CheckSameValue("Jb_Client", "ClientName", "' or '1'='1"));
    // The first argument may be a whole select: only rows with Flag '0' are searched, so 张's is
    // found and O'Brien (Flag '1') is not.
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
    // With true, the call answers 1 for the insert that succeeded and -1 for the one that failed.
    QCOMPARE(t.db().ExecuteSQL("insert into Jb_Client(Client_Id) values(1)", true), 1);
    QCOMPARE(t.db().ExecuteSQL("insert into No_Such_Table(x) values(1)", true), -1);
    QCOMPARE(msgs.messages.size(), 1);
    // The text holds a backslash and an n as two characters, not a line break, with the failed
    // statement after them.
    QCOMPARE(msgs.lastText(), QString("对不起,数据保存失败!\\ninsert into No_Such_Table(x) values(1)"));
    QCOMPARE(msgs.lastCaption(), QString("提示"));
    // The failed call leaves no transaction open.
    QVERIFY(!t.db().InTransaction());

    // A guard left by an exception undoes every statement of the work, also
    // those of an inner (savepoint) level that had committed.
    try {
        // Row 2 from the outer level and row 3 from the committed savepoint are both undone when
        // the throw below skips outer.commit().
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
    // Only row 1, inserted before this block, remains.
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 1);

    // An inner level that fails is undone alone; the outer work stays.
    const auto aroundAFailedLevel = [&](int first, int second) {
        TDbTransaction outer(&t.db());
        t.db().Exec("insert into Jb_Client(Client_Id) values(?)", {first});
        try {
            TDbTransaction inner(&t.db());
            // When inner unwinds without its commit, it rolls back to its savepoint, and the catch
            // lets the outer work go on.
            t.db().Exec("insert into No_Such_Table(x) values(1)");
            inner.commit();
        } catch (const TDbError&) {
        }
        t.db().Exec("insert into Jb_Client(Client_Id) values(?)", {second});
        outer.commit();
    };
    aroundAFailedLevel(4, 5);
    // Rows 4 and 5 join row 1, giving 3.
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 3);

    // Steps of one unit stand or fall together: one step left without its
    // commit makes the unit's commit fail, and no step's work stays.
    {
        // In OneUnit mode, inner guards join the unit instead of making savepoints.
        TDbTransaction unit(&t.db(), TDbTransaction::Nesting::OneUnit);
        {
            TDbTransaction step(&t.db());
            t.db().Exec("insert into Jb_Client(Client_Id) values(6)");
            step.commit();
        }
        {
            TDbTransaction step(&t.db());
            // This step's guard ends without a commit, which dooms the whole unit.
            t.db().Exec("insert into Jb_Client(Client_Id) values(7)");
        }
        QVERIFY_THROWS_EXCEPTION(TDbError, unit.commit());
    }
    QVERIFY(!t.db().InTransaction());
    // Row 6, although its step committed, is gone with the unit; the count stays 3.
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 3);
    // A failed unit inside an outer transaction is undone alone: the outer
    // work stays and its commit commits it.
    {
        TDbTransaction outer(&t.db());
        t.db().Exec("insert into Jb_Client(Client_Id) values(10)");
        try {
            // A unit inside an outer transaction is rolled back alone when its commit throws.
            TDbTransaction unit(&t.db(), TDbTransaction::Nesting::OneUnit);
            {
                TDbTransaction step(&t.db());
                t.db().Exec("insert into Jb_Client(Client_Id) values(11)");
            }
            unit.commit();
            QFAIL("a unit with a failed step was committed");
        } catch (const TDbError&) {
        }
        // The outer transaction is still open after the failed unit.
        QVERIFY(t.db().InTransaction());
        outer.commit();
    }
    QVERIFY(!t.db().InTransaction());
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client where Client_Id=10").AsInteger(), 1);
    // 3 earlier rows plus row 10 make 4; row 11 is gone.
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 4);
    // Removing row 10 brings the table back to 3 rows before the next case.
    t.db().Exec("delete from Jb_Client where Client_Id=10");
    {
        // Every level commits here, including one deeper than a step, so rows 6 and 7 stay: 3 + 2
        // = 5.
        TDbTransaction unit(&t.db(), TDbTransaction::Nesting::OneUnit);
        TDbTransaction step(&t.db());
        t.db().Exec("insert into Jb_Client(Client_Id) values(6)");
        {
            TDbTransaction deeper(&t.db());
            t.db().Exec("insert into Jb_Client(Client_Id) values(7)");
            deeper.commit();
        }
        step.commit();
        unit.commit();
    }
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 5);

    // After the unit, inner levels are savepoints again: a failed one is
    // undone alone, even on PostgreSQL, where a failed statement spoils the
    // transaction short of a savepoint.
    aroundAFailedLevel(8, 9);
    // Rows 8 and 9 bring the count to 7.
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 7);
}

void TestDbAction::statementLog() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    // SQL_LOG is not set yet, so nothing is logged.
    t.db().ExecuteSQL("update Jb_Client set ClientName='A'");
    QCOMPARE(t.db().ScalarQuery("select count(*) from APP_SqlLog").AsInteger(), 0);
    // A transaction asks once, when it begins: its writes are logged all or none.
    {
        TDbTransaction tx(&t.db());
        // The transaction began before the option was set and keeps the choice it made then, so
        // its update is not logged.
        IniInfo::WriteString(IniInfo::OptionListIni(), "其他设置", "SQL_LOG", "Y");
        t.db().ExecuteSQL("update Jb_Client set ClientName='B'");
        tx.commit();
    }
    QCOMPARE(t.db().ScalarQuery("select count(*) from APP_SqlLog").AsInteger(), 0);

    // Outside any transaction the option is now read as Y, and this update is logged.
    t.db().ExecuteSQL("update Jb_Client set ClientName='A'");
    // Statements that carry a password never reach the log.
    t.db().ExecuteSQL("update Jb_Client set ClientName='UserPassword' where 1=0");
    TVnQuery log;
    t.db().Query("select LogTime, LogSql from APP_SqlLog", {}, log);
    QCOMPARE(log.RecordCount(), 1);
    log.First();
    QCOMPARE(log.FieldByName("LogSql").AsString(), QString("update Jb_Client set ClientName=’A’"));
    // The log time must lie within two minutes of the local clock.
    QVERIFY(qAbs(log.FieldByName("LogTime").AsDateTime().secsTo(QDateTime::currentDateTime())) < 120);

    // A log that cannot be written never fails the caller's work.
    t.db().Exec("drop table APP_SqlLog");
    TDbTransaction tx(&t.db());
    // Both writes go through although the log table is gone.
    QCOMPARE(t.db().ExecuteSQL("insert into Jb_Client(Client_Id) values(7)"), 1);
    t.db().Exec("insert into Jb_Client(Client_Id) values(8)");
    tx.commit();
    // The table was empty before (the updates matched no row), so rows 7 and 8 make 2.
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
    // A read that fails throws, and clears the shared result instead of keeping the previous one.
    QVERIFY_THROWS_EXCEPTION(TDbError, t.db().GetSerData("select * from No_Such_Table"));
    QVERIFY(t.db().AdoQrTool().IsEmpty()); // never the previous, stale result

    // A null target makes SelectTable answer false without showing a message.
    QVERIFY(!t.db().SelectTable("select 1", nullptr));
    QVERIFY(msgs.messages.isEmpty());
    TVnQuery q;
    // A bad statement gives false and a message whose caption is the SQL-error title and whose
    // text is the statement.
    QVERIFY(!t.db().SelectTable("select * from No_Such_Table", &q));
    QCOMPARE(msgs.lastCaption(), QString("SQL语句错误"));
    QCOMPARE(msgs.lastText(), QString("select * from No_Such_Table"));

    t.db().GetSerData("select * from Jb_Client");
    t.db().Close();
    msgs.clear();
    // On a closed connection GetSerData does not throw: it leaves the result empty and shows the
    // connection-failed message.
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
    // On an empty table the list is empty and the single value is an empty string.
    QCOMPARE(t.db().GetDbFileValueToItems("Jb_Client", "ClientName", ""), QStringList());
    QCOMPARE(t.db().GetFileValue("Jb_Client", "ClientName", ""), QString());
    // Flag gets i % 2, that is 1, 0 and 1, so rows 1 and 3 have Flag '1'.
    for (int i = 1; i <= 3; ++i)
        t.db().Exec("insert into Jb_Client(Client_Id,ClientName,Flag) values(?,?,?)",
                    {i, QString("客户%1").arg(i), i % 2});
    // The third argument is appended after the table, here to sort the names by descending id.
    QCOMPARE(t.db().GetDbFileValueToItems("Jb_Client", "ClientName", "order by Client_Id desc"),
             QStringList({"客户3", "客户2", "客户1"}));
    // The source may be a select; only 客户1 and 客户3 carry Flag '1'.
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
    // At midnight both formats give the bare quoted date; FormatDateTime drops a zero time.
    QCOMPARE(t.db().FormatDate(midnight), QString("'2024-03-05'"));
    QCOMPARE(t.db().FormatDateTime(midnight), QString("'2024-03-05'"));
    // A time other than midnight is kept down to the second.
    QCOMPARE(t.db().FormatDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
             QString("'2024-03-05 14:07:09'"));
    // The server clock must lie within two minutes of the local one.
    QVERIFY(qAbs(t.db().GetServerTime().secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(t.db().DbmsName(), engine == SqlDialect::PostgreSQL ? QString("PostgreSQL") : QString("SQLite"));
}

void TestDbAction::filesInBlobs() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(1,'a')");
    // The explicit length of 16 keeps the embedded zero bytes, which a C string would cut off.
    QByteArray picture("\x89PNG\r\n\x1a\n\0\0binary", 16);
    home.writeFile("in.png", picture);
    // The file goes into PicOle of the row whose Client_Id is 1.
    QVERIFY(t.db().SendFileToDatabase(home.file("in.png"), "PicOle", "Jb_Client", "Client_Id", 1));
    TVnQuery q;
    QVERIFY(t.db().SelectTable("select * from Jb_Client", &q));
    q.First();
    // The file's suffix is stored in Extension along with the bytes.
    QCOMPARE(q.FieldByName("Extension").AsString(), QString(".png"));
    QVERIFY(t.db().LoadFileFromDatabase(q, "PicOle", home.file("out.png")));
    QFile out(home.file("out.png"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The bytes come back unchanged.
    QCOMPARE(out.readAll(), picture);
    t.db().Exec("update Jb_Client set PicOle=null");
    QVERIFY(t.db().SelectTable("select * from Jb_Client", &q));
    q.First();
    // With a null blob the call answers false and writes no file.
    QVERIFY(!t.db().LoadFileFromDatabase(q, "PicOle", home.file("none.png")));
    QVERIFY(!QFile::exists(home.file("none.png")));
    // An empty path is refused.
    QVERIFY(!t.db().SendFileToDatabase(QString(), "PicOle", "Jb_Client", "Client_Id", 1));
}

void TestDbAction::testConnectFromSettings() {
    TestHome home;
    TDBAction db;
    // A fresh home holds no connection settings, so the connection test fails.
    QVERIFY(!db.TestConnect()); // no settings
    { TestDatabase t(SqlDialect::SQLite); }
    QVERIFY(db.TestConnect());
    QVERIFY(db.IsOpen());
    db.Close();
    QFile::remove(home.file("vndesk_test.db"));
    // Once the file is deleted, the connection test refuses it rather than making a new one.
    QVERIFY(!db.TestConnect()); // a missing database file is not created silently
    IniInfo::WriteString(IniInfo::ConfigIni(), "VNCONSET", "CONTYPE", "ABC"); // odd length: not a cipher text
    QVERIFY(!db.TestConnect());
}

// The tests' program folder holds no report library; a library in the home
// (which any user of the installation may write) is never loaded.
void TestDbAction::reportLibraryMissingGivesMinusOne() {
    TestHome home;
    // The library is copied into the home under the report library's name. Its exports answer 77,
    // so each -1 below shows it was not loaded.
    QVERIFY(QFile::copy(FAKE_PRN_LIBRARY, home.file("libVnPrnReport.so")));
    TDBAction db;
    TVnQuery data;
    data.SetData({"a"}, {{1}});
    QCOMPARE(db.RunPrnDll(&data, "销售管理"), -1);
    QCOMPARE(db.RunPrnDll_NoForm(&data, "销售管理", true), -1);
    QCOMPARE(db.RunTjbbDll("销售统计"), -1);
    TVnQuery empty;
    QCOMPARE(db.RunPrnDll(&empty, "销售管理"), -1);
}

void TestDbAction::twoProcessesNeverShareAnId() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    bool ok = false;
    // Two idworker processes each draw 500 ids at the same time from the same home.
    const QStringList ids = RunWorkersAtOnce(QCoreApplication::applicationDirPath() + "/idworker",
                                             {{home.path(), "500"}, {home.path(), "500"}}, &ok);
    QVERIFY(ok);
    QCOMPARE(ids.size(), 1000);
    // All 1000 printed ids are distinct.
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 1000);
    // The counter stands at 1000, so the next draw is 1001: no id was lost or handed out twice.
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("1001"));
}

// A typo in one statement leaves the session alone: its temporary views
// (and settings) survive, and no new session is started.
void TestDbAction::failedStatementKeepsSession() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(1,'a')");
    createTempView(t.db(), "vn_keep", "select ClientName from Jb_Client");
    // The generation changes only when the connection is opened again.
    const int generation = t.db().ConnectionGeneration();

    // Four different calls fail: a misspelt keyword, an unknown column, a missing table read
    // through SelectTable, which answers false, and an update of a missing table.
    QVERIFY_THROWS_EXCEPTION(TDbError, t.db().GetSerData("selct * from Jb_Client"));
    TVnQuery q;
    QVERIFY_THROWS_EXCEPTION(TDbError, t.db().Query("select nothing from Jb_Client", {}, q));
    QVERIFY(!t.db().SelectTable("select * from No_Such_Table", &q));
    QVERIFY_THROWS_EXCEPTION(TDbError, t.db().Exec("update No_Such_Table set x=1"));

    // An unchanged generation means no reconnection took place.
    QCOMPARE(t.db().ConnectionGeneration(), generation);
    // The temporary view, which only its session holds, still answers.
    t.db().GetSerData("select ClientName from vn_keep");
    QCOMPARE(t.db().AdoQrTool().FieldByName("ClientName").AsString(), QString("a"));
}

// A duplicate is told apart by the server's code as well as its text, so a
// server answering in Chinese still gets the duplicate message.
void TestDbAction::uniqueViolationKeepsServerCode() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    // A unique index on Client_Id makes the second insert of id 1 a duplicate.
    t.db().Exec("create unique index ix_client_id on Jb_Client(Client_Id)");
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(1,'a')");
    try {
        t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(1,'b')");
        QFAIL("the duplicate was written");
    } catch (const TDbError& e) {
        QVERIFY2(t.db().Dialect().isUniqueViolation(e.detail()), qPrintable(e.detail()));
        // On PostgreSQL the detail carries the server's code 23505 in parentheses.
        if (engineOf(engine) == SqlDialect::PostgreSQL)
            QVERIFY2(e.detail().contains("(23505)"), qPrintable(e.detail()));
    }
    // These checks need no server: a Chinese text carrying 23505 counts as a duplicate, and one
    // carrying 42P01 does not.
    const SqlDialect pg(SqlDialect::PostgreSQL);
    QVERIFY(pg.isUniqueViolation("错误:  重复键违反唯一约束\"ix_client_id\" (23505)"));
    QVERIFY(!pg.isUniqueViolation("错误:  关系 \"jb_x\" 不存在 (42P01)"));
}

// A session the server ended is opened again and the read retried; what the
// session handlers keep (a temporary view) is there again for the retry.
// Inside a transaction nothing is reopened: the work fails as a whole.
void TestDbAction::brokenConnectionReconnects() {
    if (!TestDatabase::postgresAvailable())
        QSKIP("needs a PostgreSQL server (VNDESK_TEST_PG): a SQLite file connection does not break");
    TestHome home;
    TestDatabase t(SqlDialect::PostgreSQL);
    createFixture(t.db());
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(1,'a')");
    int recreated = 0;
    // The handler runs after each reopening, recreating the temporary view and counting how often
    // it ran.
    const int handler = t.db().AddSessionHandler([&] {
        ++recreated;
        createTempView(t.db(), "vn_keep", "select ClientName from Jb_Client");
    });
    // The handler did not run when it was added, so the first view is made here by hand.
    createTempView(t.db(), "vn_keep", "select ClientName from Jb_Client");
    const int generation = t.db().ConnectionGeneration();

    killSession(t.db());
    // The read fails on the ended session; the connection is opened again, the handler runs once,
    // and the read is retried.
    t.db().GetSerData("select ClientName from vn_keep");
    QCOMPARE(t.db().AdoQrTool().FieldByName("ClientName").AsString(), QString("a"));
    QCOMPARE(recreated, 1);
    QCOMPARE(t.db().ConnectionGeneration(), generation + 1);

    killSession(t.db());
    TVnQuery q;
    // Query retries the same way; the generation moves to +2.
    t.db().Query("select count(*) from Jb_Client where Client_Id=?", {1}, q);
    QCOMPARE(q.Field(0).AsInteger(), 1);

    {
        TDbTransaction tx(&t.db());
        // Inside a transaction the broken session is not reopened, and the query throws.
        killSession(t.db());
        QVERIFY_THROWS_EXCEPTION(TDbError, t.db().Query("select * from Jb_Client", {}, q));
    }
    // Still +2: the failed read in the transaction reopened nothing.
    QCOMPARE(t.db().ConnectionGeneration(), generation + 2);
    t.db().RemoveSessionHandler(handler);
}

void TestDbAction::statementLogRecordsEveryWrite_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    // Rows pair a statement and its bound values with the single log line expected, or with an
    // empty string when nothing may be logged.
    QTest::addColumn<QString>("logged"); // empty: never logged
    // The quote in O'Brien is doubled inside the logged literal, and a null value appears as null.
    QTest::newRow("service insert with bound values")
        << "insert into Jb_Client(Client_Id,ClientName,Flag) values(?,?,?)"
        << QVariantList{7, "O'Brien", QVariant()}
        << "insert into Jb_Client(Client_Id,ClientName,Flag) values(7,’O’’Brien’,null)";
    // The ? inside the quoted text stays; only the placeholder outside quotes takes the value 2.
    QTest::newRow("question mark inside text stays")
        << "update Jb_Client set ClientName='谁?' where Client_Id=?" << QVariantList{2}
        << "update Jb_Client set ClientName=’谁?’ where Client_Id=2";
    // A date is logged as '2026-01-15', a double as 2.5 and a qint64 as 1.
    QTest::newRow("numbers and dates")
        << "update Jb_Client set ClientName=?, Flag=? where Client_Id=?"
        << QVariantList{QDate(2026, 1, 15), 2.5, qint64(1)}
        << "update Jb_Client set ClientName=’2026-01-15’, Flag=2.5 where Client_Id=1";
    // An APP_User update that leaves the password column alone is still logged.
    QTest::newRow("user row without password")
        << "update APP_User set TureName=? where User_Id=?" << QVariantList{"张三", 1}
        << "update APP_User set TureName=’张三’ where User_Id=1";
    // Without a column list, the values may include the password, so the insert is not logged.
    QTest::newRow("positional user insert")
        << "insert into APP_User values(?,?,?,?)"
        << QVariantList{2, "li", "李四", "e10adc3949ba59abbe56e057f20f883e"} << QString();
    QTest::newRow("user insert with columns")
        << "INSERT INTO app_user (User_Id, UserName, UserPassword) VALUES (3, 'wang', 'digest')"
        << QVariantList{} << QString();
    // An insert that copies UserPassword through a select is not logged either.
    QTest::newRow("user insert from a select")
        << "insert into APP_User select 4, UserName, TureName, UserPassword from APP_User where User_Id=1"
        << QVariantList{} << QString();
    QTest::newRow("password update") << "update APP_User set UserPassword=? where User_Id=?"
                                     << QVariantList{"digest", 1} << QString();
    // Key words and names in another letter case are still recognised.
    QTest::newRow("password update in other case")
        << "UPDATE app_user SET userpassword='digest' WHERE user_id=1" << QVariantList{} << QString();
}

// Every statement that changes data is logged, whichever call ran it, with
// its values; nothing that may carry a user's password is.
void TestDbAction::statementLogRecordsEveryWrite() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(QString, logged);
    // The rows are per statement, so each row loops over the engines itself, with a fresh home and
    // database each time.
    for (const auto engine : TestDatabase::engines()) {
        TestHome home;
        TestDatabase t(engine);
        createFixture(t.db());
        t.db().Exec("create table APP_User(User_Id integer, UserName varchar(50), TureName varchar(50), "
                    "UserPassword varchar(255))");
        // This row is written before logging is turned on and is not logged.
        t.db().Exec("insert into APP_User values(1, 'admin', 'Admin', 'x')");
        IniInfo::WriteString(IniInfo::OptionListIni(), "其他设置", "SQL_LOG", "Y");
        t.db().Exec(sql, params);
        TVnQuery q;
        // Reads are run to show that they add nothing to the log.
        t.db().Query("select count(*) from Jb_Client", {}, q); // reads are not logged
        t.db().Query("select LogSql from APP_SqlLog", {}, q);
        const QStringList expected = logged.isEmpty() ? QStringList() : QStringList{logged};
        QStringList got;
        for (q.First(); !q.Eof(); q.Next())
            got << q.Field(0).AsString();
        QCOMPARE(got, expected);
    }
}

void TestDbAction::plainIdentifiers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    // Plain means ASCII letters, digits and underscores, not starting with a digit and not empty.
    QTest::newRow("table") << "Jb_Client" << true;
    QTest::newRow("underscore first") << "_x1" << true;
    QTest::newRow("digit first") << "1abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "a b" << false;
    QTest::newRow("statement") << "Jb_Client;drop table APP_User" << false;
    QTest::newRow("comment") << "Client_Id--" << false;
    QTest::newRow("quote") << "a'b" << false;
    QTest::newRow("dot") << "a.b" << false;
    // Letters outside ASCII count as not plain.
    QTest::newRow("chinese") << "客户" << false;
    // Even a trailing line break makes a name not plain.
    QTest::newRow("trailing newline") << "Jb_Client\n" << false;
}

void TestDbAction::plainIdentifiers() {
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(TDBAction::IsPlainIdentifier(name), plain);
}

// A counter row naming something other than a plain table and column stops
// the re-seed before anything changed.
void TestDbAction::reseedRefusesOddNames() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(41,'x')");
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("42"));
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(90,'y')");
    // The table name of this counter row holds a second statement.
    t.db().Exec("insert into APP_SysId(IDTable,IdName,IDValue) values(?,?,?)",
                {"Jb_Client; drop table Jb_Client", "Client_Id", 5});
    try {
        t.db().CheckAllIdData();
        QFAIL("the odd row must be refused");
    } catch (const TDbError& e) {
        // The message carries the refusal text and the offending name.
        QVERIFY(e.message().contains("不合规"));
        QVERIFY(e.message().contains("Jb_Client; drop table Jb_Client"));
    }
    // The refusal leaves no transaction open.
    QVERIFY(!t.db().InTransaction());
    // The table still has its 2 rows.
    QCOMPARE(t.db().ScalarQuery("select count(*) from Jb_Client").AsInteger(), 2);
    // The JB_CLIENT counter still holds 42; the re-seed changed nothing before it stopped.
    QCOMPARE(t.db().ScalarQuery("select IDValue from APP_SysId where IDTable='JB_CLIENT'").AsInteger(), 42);
    // With the odd row gone the re-seed runs.
    t.db().Exec("delete from APP_SysId where IDValue=5");
    t.db().CheckAllIdData();
    // With the odd row gone, the counter is re-seeded from the maximum 90, and the next draw is
    // 92.
    QCOMPARE(t.db().GetTbId("Jb_Client", "Client_Id"), QString("92"));
}

// Re-seeds racing id draws (each row inserted in its id's transaction)
// never set a counter below an id already drawn: every insert finds its id
// free under the unique index.
void TestDbAction::reseedNeverSetsCounterBack() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    // With this index, any id handed out twice would make a worker's insert fail.
    t.db().Exec("create unique index ix_client_id on Jb_Client(Client_Id)");
    // One draw makes the counter row before the workers start.
    t.db().GetTbId("Jb_Client", "Client_Id");
    bool ok = false;
    const QString worker = QCoreApplication::applicationDirPath() + "/idworker";
    // Two workers draw and insert 200 ids each while a third re-seeds 60 times; the re-seeding
    // worker prints nothing.
    const QStringList ids = RunWorkersAtOnce(
        worker,
        {{home.path(), "200", "insert"}, {home.path(), "200", "insert"}, {home.path(), "60", "reseed"}}, &ok);
    QVERIFY(ok);
    // 200 + 200 = 400 ids, all distinct.
    QCOMPARE(ids.size(), 400);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 400);
    const qint64 max = t.db().ScalarQuery("select max(Client_Id) from Jb_Client").AsLargeInt();
    // After all this, the next id lies above every stored one.
    QVERIFY(t.db().GetTbId("Jb_Client", "Client_Id").toLongLong() > max);
}

void TestDbAction::lookupsIgnoreCaseOnAnyColumn_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    // These rows carry their own engine column, named by the dialect's name.
    for (auto e : TestDatabase::engines()) {
        const QString n = SqlDialect(e).name();
        QTest::newRow(qPrintable(n + " same case")) << int(e) << "ClientName"
                                                    << "O'Brien" << true;
        QTest::newRow(qPrintable(n + " other case")) << int(e) << "ClientName"
                                                     << "o'BRIEN" << true;
        QTest::newRow(qPrintable(n + " other text")) << int(e) << "ClientName"
                                                     << "O'Brie" << false;
        // The value "5" is compared with an integer column, where letter case plays no part.
        QTest::newRow(qPrintable(n + " integer column")) << int(e) << "Client_Id"
                                                         << "5" << true;
        QTest::newRow(qPrintable(n + " integer not there")) << int(e) << "Client_Id"
                                                            << "6" << false;
    }
}

// Duplicate tests ignore letter case the same way through both calls and on
// both engines, also on a column that is not text.
void TestDbAction::lookupsIgnoreCaseOnAnyColumn() {
    QFETCH(int, engine);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, found);
    TestHome home;
    RecordingMessageService msgs;
    TestDatabase t(engineOf(engine));
    createFixture(t.db());
    // The doubled quote in the literal stores O'Brien.
    t.db().Exec("insert into Jb_Client(Client_Id,ClientName) values(5,'O''Brien')");
    QCOMPARE(t.db().CheckTbHaveData("Jb_Client", field, value), found);
    QCOMPARE(t.db().CheckSameValue("Jb_Client", field, value), found);
    // The first column, whatever the engine calls an expression or alias.
    QCOMPARE(t.db().GetFileValue("Jb_Client", "max(Client_Id)", ""), QString("5"));
    QCOMPARE(t.db().GetFileValue("Jb_Client", "ClientName as n", "where Client_Id=5"), QString("O'Brien"));
    QVERIFY(msgs.messages.isEmpty());
}

void TestDbAction::failuresGetChineseAdvice_data() {
    QTest::addColumn<QString>("driverText");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("adviceSays");
    // Each row gives a driver text, the DbFailure class it must fall into, and a phrase the advice
    // must contain.
    QTest::newRow("sqlite busy") << "database is locked Unable to fetch row" << int(DbFailure::Busy)
                                 << "另一台工作站正在保存";
    QTest::newRow("postgres deadlock")
        << "ERROR:  deadlock detected\nQPSQL: Unable to create query" << int(DbFailure::Busy) << "再试";
    // This text has no English words; the only shared marker is the code 55P03, and it must still
    // be classed Busy.
    QTest::newRow("postgres lock wait over, server in another language")
        << "FEHLER:  storniere Anfrage wegen Zeitüberschreitung einer Sperre (55P03)" << int(DbFailure::Busy)
        << "另一台工作站正在保存";
    QTest::newRow("not a database") << "file is not a database Unable to execute statement"
                                    << int(DbFailure::NotADatabase) << "备份恢复";
    QTest::newRow("damaged file") << "database disk image is malformed" << int(DbFailure::NotADatabase)
                                  << "损坏";
    QTest::newRow("read-only file") << "attempt to write a readonly database Unable to fetch row"
                                    << int(DbFailure::ReadOnly) << "写入权限";
    QTest::newRow("server gone") << "server closed the connection unexpectedly\n\tThis probably means the "
                                    "server terminated abnormally"
                                 << int(DbFailure::ConnectionLost) << "网络";
    QTest::newRow("server refused") << "could not connect to server: Connection refused"
                                    << int(DbFailure::ConnectionLost) << "数据库服务器";
    QTest::newRow("disk full") << "database or disk is full" << int(DbFailure::DiskFull) << "磁盘";
    // An ordinary SQL error gets the class Other and no advice.
    QTest::newRow("typo stays as it is")
        << "no such table: Jb_Clent Unable to execute statement" << int(DbFailure::Other) << "";
}

void TestDbAction::failuresGetChineseAdvice() {
    QFETCH(QString, driverText);
    QFETCH(int, failure);
    QFETCH(QString, adviceSays);
    QCOMPARE(int(ClassifyDbFailure(driverText)), failure);
    // The error keeps the driver text as its detail and the statement as its sql, unchanged.
    const TDbError e = TDbError::FromDriver(driverText, "update APP_SysId set IDValue=IDValue+1");
    QCOMPARE(e.detail(), driverText);
    QCOMPARE(e.sql(), QString("update APP_SysId set IDValue=IDValue+1"));
    RecordingMessageService msgs;
    // The shown message always has the error caption.
    ShowDbError(e);
    QCOMPARE(msgs.lastCaption(), QString("错误"));
    if (adviceSays.isEmpty()) {
        QVERIFY(e.advice().isEmpty());
        // Without advice, the message is the driver text alone.
        QCOMPARE(e.message(), driverText);
        return;
    }
    QVERIFY(e.advice().contains(adviceSays));
    // With advice, the message is the advice, a blank line, then the driver text.
    QCOMPARE(e.message(), e.advice() + "\n\n" + driverText);
    // The advice first; the driver text and the statement only as details.
    QCOMPARE(msgs.lastText(),
             e.advice() + "\n\n" + driverText + "\n\nupdate APP_SysId set IDValue=IDValue+1");
}

void TestDbAction::unusableDatabaseFileIsRefused_data() {
    // The zero-bytes row also has empty content; its exists flag makes the test write a file of 0
    // bytes.
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reasonSays");
    QTest::newRow("missing") << QByteArray() << false << "不存在";
    QTest::newRow("zero bytes") << QByteArray() << true << "空文件";
    // 2048 bytes of 'x' form a file that is not a database.
    QTest::newRow("not a database") << QByteArray(2048, 'x') << true << "不是本系统的数据库";
}

// The program never starts a new, empty database in place of the user's
// file: it refuses and says what is wrong and how to restore it.
void TestDbAction::unusableDatabaseFileIsRefused() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, reasonSays);
    TestHome home;
    { TestDatabase t(SqlDialect::SQLite); }
    const QString file = home.file("vndesk_test.db");
    QFile::remove(file);
    if (exists)
        home.writeFile("vndesk_test.db", content);
    TDBAction db;
    QString reason;
    // The refusal must come with a reason naming what is wrong.
    QVERIFY(!db.TestConnect(&reason));
    QVERIFY2(reason.contains(reasonSays), qPrintable(reason));
    // For a missing or zero-byte file, the reason also names vnadmin init.
    if (content.isEmpty())
        QVERIFY(reason.contains("vnadmin init"));
    // The file is left as it was: still absent, or still the same size.
    QCOMPARE(QFileInfo::exists(file), exists);
    QCOMPARE(QFileInfo(file).size(), qint64(content.size()));
}

// QTEST_MAIN runs every private slot of TestDbAction in declaration order, with each _data twin
// first; the moc include is needed because Q_OBJECT sits in this .cpp.
QTEST_MAIN(TestDbAction)
#include "tst_dbaction.moc"
