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
    void sqlNeedsTheAdvancedRight();
    void numbersAndIds();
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
    // The demo's approved documents moved stock through the ledger service.
    QVERIFY(db.ScalarQuery("select count(*) from Yw_KcData").AsInteger() > 0);
    QVERIFY(db.ScalarQuery("select count(*) from Yw_SaHead where SaFlag=1").AsInteger() > 0);

    r = vnadmin(home, args);
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("已有数据表"));
}

void TestVnAdmin::sqlNeedsTheAdvancedRight() {
    TestHome home;
    QCOMPARE(vnadmin(home, {"init", "--demo"}).code, 0);
    // The administrator: rows as tab-separated lines with a header.
    Run r =
        vnadmin(home, {"--user", "admin", "sql", "select UserName, TureName from APP_User where User_Id<0"},
                "807315");
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(r.out, QString("UserName\tTureName\nadmin\t系统管理员\n"));
    r = vnadmin(home, {"--user", "系统管理员", "sql", "update Jb_Goods set GoodsName_E='x' where 1=0"},
                "807315");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), QString("0 行受影响"));
    r = vnadmin(home, {"--user", "admin", "sql", "select * from No_Such_Table"}, "807315");
    QCOMPARE(r.code, 3);
    QVERIFY(r.err.contains("SQL语句错误"));

    // Wrong password, unknown user, a user without the right.
    r = vnadmin(home, {"--user", "admin", "sql", "select 1"}, "wrong");
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("用户名或密码不正确"));
    r = vnadmin(home, {"--user", "nobody", "sql", "select 1"}, "807315");
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("您的代码未登记"));
    r = vnadmin(
        home,
        {"--user", "admin", "sql", "insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(7,'店员',7)"},
        "807315");
    QCOMPARE(r.code, 0);
    TDBAction db;
    QVERIFY(db.TestConnect());
    db.Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
            "values(7,'clerk','店员甲',?,7)",
            {db.ScalarQuery("select UserPassword from APP_User where User_Id<0").AsString()});
    r = vnadmin(home, {"--user", "clerk", "sql", "select 1"}, "807315");
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("对不起，您没有该操作权限！"));
    r = vnadmin(home, {"--user", "admin", "sql"}, "807315");
    QCOMPARE(r.code, 2);
}

void TestVnAdmin::numbersAndIds() {
    TestHome home;
    QCOMPARE(vnadmin(home, {"init", "--demo"}).code, 0);
    const Run first = vnadmin(home, {"--user", "admin", "number", "XSD"}, "807315");
    QVERIFY2(first.code == 0, qPrintable(first.err));
    const Run second = vnadmin(home, {"--user", "admin", "number", "XSD"}, "807315");
    QVERIFY(first.out.trimmed().startsWith("XS"));
    QCOMPARE(second.out.trimmed().right(4).toInt(), first.out.trimmed().right(4).toInt() + 1);
    QCOMPARE(vnadmin(home, {"--user", "admin", "number", "NO_SUCH_RULE"}, "807315").code, 1);

    TDBAction db;
    QVERIFY(db.TestConnect());
    const int max = db.ScalarQuery("select max(Goods_Id) from Jb_Goods").AsInteger();
    const Run id = vnadmin(home, {"--user", "admin", "newid", "Jb_Goods", "Goods_Id"}, "807315");
    QCOMPARE(id.code, 0);
    QCOMPARE(id.out.trimmed().toInt(), max + 1);
    QCOMPARE(vnadmin(home, {"--user", "admin", "newid", "Jb_Goods;drop table x", "Goods_Id"}, "807315").code,
             2);
    QCOMPARE(vnadmin(home, {"--user", "admin", "newid", "Jb_Goods", "Goods_Id"}, "bad").code, 1);
}

QTEST_MAIN(TestVnAdmin)
#include "tst_vnadmin.moc"
