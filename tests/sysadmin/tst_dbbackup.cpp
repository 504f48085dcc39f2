/*
 * Tests database backup and restore end to end: DbBackup::Backup writes a file, CheckBackupFile
 * checks it for one engine, and Restore loads it into a target that must hold no tables. Most
 * tests run once per engine row and build a MaintenanceFixture whose home folder holds the backup
 * files. A test passes when the source and the restored copy have the same sorted rows in every
 * table, when row counts match, or when the error text is right and no target file appears. The
 * same operations are also driven through two worker processes, the backup dialog and the vnadmin
 * command line.
 */
#include "DbBackup.h"
#include "DbCatalog.h"
#include "MaintenanceFixture.h"
#include "VnadminRun.h"
#include "WorkerProcesses.h"
#include "frm_DbBackup.h"
#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>

namespace {

// Every row of a table as text, sorted: two tables are equal when these are.
QStringList rowsOf(TDBAction& db, const QString& table) {
    TVnQuery q;
    // The select has no order, so the rows are sorted below; every caller here takes the table
    // name from DbCatalog::TableNames.
    db.Query("select * from " + table, {}, q);
    QStringList rows;
    for (int r = 0; r < q.RecordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.FieldCount(); ++c) {
            const QVariant v = q.Value(r, c);
            // NULL becomes "<null>" so it differs from an empty string. Byte arrays become hex so
            // binary cells compare as text: bytes 0x01 0xff give "01ff".
            cells << (v.isNull()                            ? QStringLiteral("<null>")
                      : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                            : v.toString());
        }
        // The 0x1f separator keeps cell boundaries apart: cells "a","bc" join differently from
        // "ab","c".
        rows << cells.join(QChar(0x1f));
    }
    // Sorting makes the comparison independent of the order in which the engine returns rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Every table of `source` has the same rows in `copy`.
void compareEveryTable(TDBAction& source, TDBAction& copy) {
    const QStringList tables = DbCatalog::TableNames(&source);
    // The demo database has more than 30 tables. This stops two empty lists from passing
    // trivially.
    QVERIFY(tables.size() > 30);
    // The names must match in the same order, so a table missing from the copy fails before any
    // rows are compared.
    QCOMPARE(DbCatalog::TableNames(&copy), tables);
    for (const QString& t : tables)
        QVERIFY2(rowsOf(source, t) == rowsOf(copy, t), qPrintable("table differs: " + t));
}

// Path of the backupworker executable, which sits beside the test binary.
QString workerPath() {
    return QCoreApplication::applicationDirPath() + "/backupworker";
}

} // namespace

class TestDbBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    // Each _data slot that calls addEngineRows gives its test one row per engine, read back with
    // QFETCH(int, engine).
    void roundTripEveryTable_data() { TestDatabase::addEngineRows(); }
    void roundTripEveryTable();
    void backupWhileAnotherProcessWrites_data() { TestDatabase::addEngineRows(); }
    void backupWhileAnotherProcessWrites();
    void restoreOverDataRefused_data() { TestDatabase::addEngineRows(); }
    void restoreOverDataRefused();
    void badBackupFileRefused_data();
    void badBackupFileRefused();
    void postgresBackupFileChecked();
    void dialogNeedsRightAndReportsFailure();
    void vnadminBackupAndRestore();
};

// A demo installation backed up and restored into an empty database holds
// exactly the same rows in every table.
void TestDbBackup::roundTripEveryTable() {
    QFETCH(int, engine);
    MaintenanceFixture f(SqlDialect::Engine(engine), true);
    QVERIFY(f.ok());
    const QString file = f.home.file("backup.bak");
    QString error;
    QVERIFY2(DbBackup::Backup(&f.db(), file, &error), qPrintable(error));
    // The file just written must pass the check for its own engine.
    QVERIFY2(DbBackup::CheckBackupFile(SqlDialect::Engine(engine), file, &error), qPrintable(error));

    // The restore goes into a spare database and not the fixture's own, because Restore refuses a
    // target that holds tables.
    const DbConnectionInfo target = f.database().spareDatabase("restored.db");
    QVERIFY2(DbBackup::Restore(target, file, &error), qPrintable(error));
    TDBAction restored;
    QVERIFY2(restored.Open(target, &error), qPrintable(error));
    compareEveryTable(f.db(), restored);
}

// The backup taken while another workstation writes pairs of rows in one
// transaction each holds whole transactions only.
void TestDbBackup::backupWhileAnotherProcessWrites() {
    QFETCH(int, engine);
    MaintenanceFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    const QString file = f.home.file("busy.bak");
    const QString stop = f.home.file("stop");
    bool ok = false;
    // Two backupworker processes start at the same time, one writing and one backing up into file.
    // Both get the home path and the same stop path. out collects their output lines and ok
    // reports whether they succeeded.
    const QStringList out = RunWorkersAtOnce(
        workerPath(), {{f.home.path(), "write", stop}, {f.home.path(), "backup", file, stop}}, &ok);
    QVERIFY2(ok, qPrintable(out.join('\n')));
    // The backup worker must report that it finished, or the file below may be incomplete.
    QVERIFY(out.contains("backup done"));

    const DbConnectionInfo target = f.database().spareDatabase("busy-restored.db");
    QString error;
    QVERIFY2(DbBackup::Restore(target, file, &error), qPrintable(error));
    TDBAction restored;
    QVERIFY2(restored.Open(target, &error), qPrintable(error));
    // Each writer transaction adds a Jb_Client row and a Jb_Posi row with the same id. With 25
    // clients, both counts and the join must all be 25. A half-copied transaction would make them
    // differ.
    const int clients = restored.ScalarQuery("select count(*) from Jb_Client").AsInteger();
    QVERIFY(clients >= 20);
    QCOMPARE(restored.ScalarQuery("select count(*) from Jb_Posi").AsInteger(), clients);
    QCOMPARE(restored.ScalarQuery("select count(*) from Jb_Client c join Jb_Posi p on p.Posi_Id=c.Client_Id")
                 .AsInteger(),
             clients);
    // The live database can only have grown since the backup was taken, because the writer may
    // keep going after it.
    QVERIFY(f.count("select count(*) from Jb_Client") >= clients);
}

// A database that holds tables is never overwritten, and it keeps its data.
void TestDbBackup::restoreOverDataRefused() {
    QFETCH(int, engine);
    MaintenanceFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    const QString file = f.home.file("backup.bak");
    QString error;
    QVERIFY2(DbBackup::Backup(&f.db(), file, &error), qPrintable(error));
    // This row is added after the backup, so finding it after the refused restore shows the
    // database was left untouched.
    f.db().Exec("insert into Jb_Posi(Posi_Id,PosiName) values(77,'备份后')");

    // The target is the fixture's own database, which already holds tables.
    QVERIFY(!DbBackup::Restore(f.database().info(), file, &error));
    QVERIFY2(error.contains(QStringLiteral("拒绝恢复")), qPrintable(error));
    QCOMPARE(f.count("select count(*) from Jb_Posi where Posi_Id=77"), 1);
}

// Each row gives the file content and a phrase the error must contain. The contents "foreign" and
// "truncated" are markers: the test builds a real file in their place instead of writing them
// literally.
void TestDbBackup::badBackupFileRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("空的");
    QTest::newRow("text file") << QByteArray("[PW]\nWORD=594\n") << QStringLiteral("不是 SQLite");
    QTest::newRow("foreign database") << QByteArray("foreign") << QStringLiteral("缺少数据表");
    QTest::newRow("truncated backup") << QByteArray("truncated") << QStringLiteral("备份");
}

// SQLite: a file that is not a whole backup of ours is refused before the
// target is touched (no file appears there).
void TestDbBackup::badBackupFileRefused() {
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    MaintenanceFixture f(SqlDialect::SQLite);
    QVERIFY(f.ok());
    const QString file = f.home.file("bad.bak");
    QString error;
    if (content == "foreign") {
        {
            // The result is a valid SQLite file whose only table, Other, is not one of the
            // application's tables.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec("create table Other(x integer)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("foreign");
    } else if (content == "truncated") {
        // A real backup is cut to half its size, so the file still starts like a backup but is
        // incomplete.
        QVERIFY2(DbBackup::Backup(&f.db(), file, &error), qPrintable(error));
        QFile whole(file);
        QVERIFY(whole.open(QIODevice::ReadWrite));
        QVERIFY(whole.resize(whole.size() / 2));
    } else {
        f.home.writeFile("bad.bak", content);
    }
    const DbConnectionInfo target = f.database().spareDatabase("never.db");
    QVERIFY(!DbBackup::Restore(target, file, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // No target file may exist, which shows the refusal happened before the target was created.
    QVERIFY(!QFile::exists(target.sqliteFile()));
}

// PostgreSQL: a file pg_restore cannot list, or an SQLite backup, is refused
// before anything is restored.
void TestDbBackup::postgresBackupFileChecked() {
    if (!TestDatabase::postgresAvailable())
        QSKIP("VNDESK_TEST_PG is not set");
    // The fixture is SQLite because one of the files checked is an SQLite backup. The target
    // engine passed to the check is PostgreSQL.
    MaintenanceFixture f(SqlDialect::SQLite);
    QVERIFY(f.ok());
    f.home.writeFile("text.dump", "[PW]\nWORD=594\n");
    const QString sqliteBackup = f.home.file("sqlite.bak");
    QString error;
    QVERIFY2(DbBackup::Backup(&f.db(), sqliteBackup, &error), qPrintable(error));
    for (const QString& file : {f.home.file("text.dump"), sqliteBackup}) {
        // The error is cleared on each pass so the second file's message is checked on its own.
        error.clear();
        QVERIFY(!DbBackup::CheckBackupFile(SqlDialect::PostgreSQL, file, &error));
        QVERIFY2(error.contains(QStringLiteral("不是可读的 PostgreSQL 备份")), qPrintable(error));
    }
}

// The dialog's backup needs "系统设置"; a failed backup says "备份失败！",
// never "备份成功！".
void TestDbBackup::dialogNeedsRightAndReportsFailure() {
    MaintenanceFixture f(SqlDialect::SQLite);
    QVERIFY(f.ok());
    TfrmDbBackup form;
    // The clerk holds only "个人设置", without the right the dialog's backup needs.
    QVERIFY(f.loginClerk({"个人设置"}));
    QVERIFY(!form.BackupTo(f.home.file("clerk.bak")));
    QVERIFY(f.messages.contains(QStringLiteral("对不起，您没有该操作权限！")));
    QVERIFY(!QFile::exists(f.home.file("clerk.bak")));

    QVERIFY(f.loginAdmin());
    // The messages are cleared so the checks below see only the admin's attempts.
    f.messages.clear();
    // The folder does not exist, so the backup fails.
    QVERIFY(!form.BackupTo(f.home.file("no-such-folder/x.bak")));
    QVERIFY(f.messages.lastText().startsWith(QStringLiteral("备份失败！")));
    QVERIFY(!f.messages.contains(QStringLiteral("备份成功！")));
    QVERIFY(form.BackupTo(f.home.file("admin.bak")));
    QCOMPARE(f.messages.lastText(), QStringLiteral("备份成功！"));
}

// vnadmin: backup behind a login; restore into an empty home, and refused
// over the installation it just restored.
void TestDbBackup::vnadminBackupAndRestore() {
    MaintenanceFixture f(SqlDialect::SQLite, true);
    QVERIFY(f.ok());
    const QString file = f.home.file("cli.bak");
    // With "wrong" as the third argument the backup must exit nonzero and write no file. With
    // "secret" it succeeds.
    VnadminRun run = RunVnadmin(f.home, {"--user", "admin", "backup", file}, "wrong");
    QVERIFY(run.code != 0);
    QVERIFY(!QFile::exists(file));
    run = RunVnadmin(f.home, {"--user", "admin", "backup", file}, "secret");
    QVERIFY2(run.code == 0, qPrintable(run.err));

    // No --user is passed for restore. The target second.db in the home is empty at this point.
    run = RunVnadmin(f.home, {"restore", file, "--database", "second.db"});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    TDBAction restored;
    DbConnectionInfo info;
    info.database = f.home.file("second.db");
    QString error;
    QVERIFY2(restored.Open(info, &error), qPrintable(error));
    compareEveryTable(f.db(), restored);

    // The second restore targets the same second.db, which now holds tables. vnadmin must exit
    // with 1 and an error containing "拒绝".
    run = RunVnadmin(f.home, {"restore", file, "--database", "second.db"});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("拒绝")), qPrintable(run.err));
}

QTEST_MAIN(TestDbBackup)
#include "tst_dbbackup.moc"
