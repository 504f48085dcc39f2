#include "DbConnectionInfo.h"
#include "IniInfo.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include <QProcess>
#include <QtTest>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run vnadmin(const TestHome& home, const QStringList& args, const QString& password = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("VNDESK_PASSWORD");
    if (!password.isNull())
        env.insert("VNDESK_PASSWORD", password);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/vnadmin",
            QStringList{"--home", home.path()} + args);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestVnAdmin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void usageErrors_data();
    void usageErrors();
    void initCreatesAWorkingInstallation_data() { TestDatabase::addEngineRows(); }
    void initCreatesAWorkingInstallation();
};

void TestVnAdmin::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
    QTest::newRow("unknown option") << QStringList{"--colour", "init"} << 2;
    QTest::newRow("bad engine") << QStringList{"init", "--engine", "oracle"} << 2;
    QTest::newRow("bad url") << QStringList{"init", "--engine", "postgresql", "--database", "x"} << 2;
    QTest::newRow("help") << QStringList{"--help"} << 0;
}

void TestVnAdmin::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    TestHome home;
    const Run r = vnadmin(home, args);
    QCOMPARE(r.code, code);
    if (code == 2)
        QVERIFY(!r.err.trimmed().isEmpty());
}

void TestVnAdmin::initCreatesAWorkingInstallation() {
    QFETCH(int, engine);
    TestHome home;
    QStringList args{"init", "--demo", "--admin-password", "Secret 1"};
    QString pgName;
    if (engine == SqlDialect::PostgreSQL) {
        // An empty database made by the test support, then handed to init.
        TestDatabase t(SqlDialect::PostgreSQL);
        QVERIFY(t.ok());
        const DbConnectionInfo i = t.info();
        args << "--engine"
             << "postgresql"
             << "--database"
             << QString("postgresql://%1@%2:%3/%4").arg(i.user, i.host).arg(i.port).arg(i.database);
        IniInfo::EraseSection(IniInfo::ConfigIni(), "VNCONSET");
        Run r = vnadmin(home, args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        TDBAction db;
        QVERIFY(db.TestConnect());
        QVERIFY(db.ScalarQuery("select count(*) from Jb_Goods").AsInteger() > 0);
        r = vnadmin(home, args); // a database with tables is refused
        QCOMPARE(r.code, 1);
        return;
    }
    Run r = vnadmin(home, args);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(QFile::exists(home.file("vndesk.db")));
    QVERIFY(QFile::exists(home.file("Config/SYS_HQ.ini")));
    TDBAction db;
    QVERIFY(db.TestConnect());
    QCOMPARE(db.DbmsName(), QString("SQLite"));
    QVERIFY(db.ScalarQuery("select count(*) from Jb_Goods").AsInteger() > 0);
    const QString stored = db.ScalarQuery("select UserPassword from APP_User where User_Id<0").AsString();
    QVERIFY(stored.startsWith("$argon2id$"));

    r = vnadmin(home, args);
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("已有数据表"));
}

QTEST_MAIN(TestVnAdmin)
#include "tst_vnadmin.moc"
