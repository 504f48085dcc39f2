/*
 * Tests the connection-settings dialog TfrmConnetDbUdl, whose Button1Click validates the chosen
 * engine's fields and tries the connection. On success it writes the setting to the config file
 * and returns true. Refusals are checked by the recorded message and by comparing the config file
 * bytes before and after. The SQLite case moves an installed database to a new path and reopens it
 * through the program's own connection. The PostgreSQL case runs only when a cluster is available.
 */
#include "DbConnectionInfo.h"
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "frm_ConnetDbUdl.h"
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Returns the raw config bytes, or an empty array when the file cannot be opened, so the
// before/after comparisons also cover a file that does not exist.
QByteArray configText() {
    QFile f(IniInfo::ConfigIni());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestConnectDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void refusalsLeaveTheSettingAlone_data();
    void refusalsLeaveTheSettingAlone();
    void sqliteFileIsTestedAndWritten();
    void serverFieldsStaySeparate();
};

// Rows give the engine (true selects the server radio button), the host text, the database text
// and a fragment of the expected message. The database text goes to both the server combo and the
// file edit, so each row feeds whichever one the chosen engine reads.
void TestConnectDialog::refusalsLeaveTheSettingAlone_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("message");
    // A host of only spaces is refused as missing.
    QTest::newRow("no server") << true << "  "
                               << "vn"
                               << "请输入数据库服务器IP或名称！";
    // A database name of a single space is likewise refused.
    QTest::newRow("no database") << true << "127.0.0.1"
                                 << " "
                                 << "请输入数据库名称！";
    QTest::newRow("no file") << false << ""
                             << ""
                             << "请选择数据库文件！";
    // Opening a missing file would create an empty database.
    QTest::newRow("missing file") << false << ""
                                  << "nothere.db"
                                  << "测试连接失败,请重新测试或选用其他的服务器";
    // A database without an installation would only fail at the next start.
    QTest::newRow("empty database") << false << ""
                                    << "empty.db"
                                    << "该数据库中没有完整的安装";
}

void TestConnectDialog::refusalsLeaveTheSettingAlone() {
    QFETCH(bool, server);
    QFETCH(QString, host);
    QFETCH(QString, database);
    QFETCH(QString, message);
    TestHome home;
    RecordingMessageService messages;
    TestDatabase t{SqlDialect::SQLite};
    t.install(false);
    // empty.db gets one unrelated table, the case the empty-database row expects to be refused for
    // lacking an installation.
    TDBAction empty;
    DbConnectionInfo emptyFile;
    emptyFile.database = QStringLiteral("empty.db");
    QVERIFY(empty.Open(emptyFile));
    empty.Exec("create table Other(A integer)");
    // Snapshot taken after all setup writes, so any difference afterwards comes from the dialog.
    const QByteArray before = configText();

    TfrmConnetDbUdl form;
    (server ? form.rbServer : form.rbSqlite)->setChecked(true);
    form.cbServerName->setEditText(host);
    form.cbDbName->setEditText(database);
    form.edFile->setText(database);
    // Every row must be refused; the last recorded message must contain the row's fragment and is
    // printed if it does not.
    QVERIFY(!form.Button1Click());
    QVERIFY2(messages.lastText().contains(message), qPrintable(messages.lastText()));
    QVERIFY(!form.bResult);
    QCOMPARE(configText(), before);
}

// A file holding an installation is written together with its engine, and
// the program's own connection then opens it.
void TestConnectDialog::sqliteFileIsTestedAndWritten() {
    TestHome home;
    RecordingMessageService messages;
    {
        // Destroyed at the end of this block, so the file is no longer held open when it is
        // renamed.
        TestDatabase other{SqlDialect::SQLite};
        other.install(false);
    }
    QVERIFY(QDir().mkpath(home.file("其他")));
    // Moves the installed file to a non-ASCII subfolder, so the stored path must survive such
    // names.
    QVERIFY(QFile::rename(home.file("vndesk_test.db"), home.file("其他/店铺.db")));
    // Blanks CONTYPE, so the engine read back below can only come from the dialog's write.
    IniInfo::WriteString(IniInfo::ConfigIni(), "VNCONSET", "CONTYPE", QString());

    TfrmConnetDbUdl form;
    form.rbSqlite->setChecked(true);
    form.edFile->setText(home.file("其他/店铺.db"));
    QVERIFY(form.Button1Click());
    QCOMPARE(messages.lastText(), QString("测试连接成功"));
    DbConnectionInfo stored;
    QVERIFY(DbConnectionInfo::loadFromConfig(&stored));
    QCOMPARE(stored.engine, SqlDialect::SQLite);
    // Canonical paths are compared, so two spellings of the same file still match.
    QCOMPARE(QFileInfo(stored.sqliteFile()).canonicalFilePath(),
             QFileInfo(home.file("其他/店铺.db")).canonicalFilePath());
    TDBAction db;
    QVERIFY(db.TestConnect());
    // Expects exactly one user row with a negative id, as the installation leaves it.
    QCOMPARE(db.ScalarQuery("select count(*) from APP_User where User_Id<0").AsInteger(), 1);
}

// Host, port, database, user and password are separate fields: a ";" or
// "=" in the password cannot change the connection.
void TestConnectDialog::serverFieldsStaySeparate() {
    if (!TestDatabase::postgresAvailable())
        QSKIP("no PostgreSQL cluster");
    TestHome home;
    RecordingMessageService messages;
    TestDatabase t{SqlDialect::PostgreSQL};
    t.install(false);
    const DbConnectionInfo server = t.info();
    IniInfo::WriteString(IniInfo::ConfigIni(), "VNCONSET", "CONTYPE", QString());

    TfrmConnetDbUdl form;
    form.rbServer->setChecked(true);
    form.cbServerName->setEditText(server.host);
    form.sePort->setValue(server.port);
    form.cbDbName->setEditText(server.database);
    form.edUser->setText(server.user);
    // A password shaped like connection-string options; it must come back verbatim and must not
    // redirect the connection to another database.
    form.edPwd->setText(QStringLiteral("a;Database=postgres=b"));
    QVERIFY2(form.Button1Click(), qPrintable(messages.lastText()));
    DbConnectionInfo stored;
    QVERIFY(DbConnectionInfo::loadFromConfig(&stored));
    QCOMPARE(stored.engine, SqlDialect::PostgreSQL);
    QCOMPARE(stored.database, server.database);
    QCOMPARE(stored.password, QString("a;Database=postgres=b"));
    // The password never lies in the file in the clear.
    QVERIFY(!configText().contains("Database=postgres=b"));
    TDBAction db;
    QVERIFY(db.TestConnect());
    QCOMPARE(db.ScalarQuery("select count(*) from APP_User where User_Id<0").AsInteger(), 1);

    // A database that does not exist on the server: refused, setting kept.
    const QByteArray before = configText();
    // Only the database name changes; the retry must fail and leave the config bytes unchanged.
    form.cbDbName->setEditText(QStringLiteral("no_such_database_xyz"));
    QVERIFY(!form.Button1Click());
    QVERIFY(messages.lastText().startsWith("测试连接失败"));
    QCOMPARE(configText(), before);
}

QTEST_MAIN(TestConnectDialog)
#include "tst_connectdialog.moc"
