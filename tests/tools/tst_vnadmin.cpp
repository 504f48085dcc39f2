#include "DbConnectionInfo.h"
#include "IniInfo.h"
#include "SchemaInstaller.h"
#include "SecretStore.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnadminRun.h"
#include <QtTest>
#include <sodium.h>

namespace {

using Run = VnadminRun;
using Variables = VnadminVariables;

Run vnadmin(const TestHome& home, const QStringList& args, const QString& password = QString(),
            const Variables& variables = {}) {
    return RunVnadmin(home, args, password, variables);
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
    void refusalsOfEmptyRequests_data();
    void refusalsOfEmptyRequests();
    void administratorPassword_data();
    void administratorPassword();
    void failedInitLeavesNoTables_data() { TestDatabase::addEngineRows(); }
    void failedInitLeavesNoTables();
    void refusalTellsCompleteFromIncomplete_data();
    void refusalTellsCompleteFromIncomplete();
    void connectionSettingWithoutSecretsIsPlain();
    void updateKeysAndSignatures();
    void settingSealedForAnotherUser_data();
    void settingSealedForAnotherUser();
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
    QCOMPARE(vnadmin(home, {"--user", "admin", "newid", "Jb_Goods\n", "Goods_Id"}, "807315").code, 2);
    QCOMPARE(vnadmin(home, {"--user", "admin", "newid", "Jb_Goods", "Goods_Id"}, "bad").code, 1);
}

// Requests that name nothing are refused, not answered with a success.
void TestVnAdmin::refusalsOfEmptyRequests_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty statement") << QStringList{"sql", ""} << 2 << "SQL 语句是空的";
    QTest::newRow("blank statement") << QStringList{"sql", " ;\n "} << 2 << "SQL 语句是空的";
    QTest::newRow("missing sales document") << QStringList{"check-sales", "999999"} << 1 << "该单据不存在";
}

void TestVnAdmin::refusalsOfEmptyRequests() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    TestHome home;
    QCOMPARE(vnadmin(home, {"init", "--demo"}).code, 0);
    const Run r = vnadmin(home, QStringList{"--user", "admin"} + args, "807315");
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

// Without a password the built-in one stays, and init says so and how to
// change it; a password can come from the environment instead of the
// command line, and passwd changes it.
void TestVnAdmin::administratorPassword_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("password");
    QTest::newRow("built-in default") << QString() << "807315";
    QTest::newRow("from VNDESK_ADMIN_PASSWORD") << "Env Secret 2"
                                                << "Env Secret 2";
}

void TestVnAdmin::administratorPassword() {
    QFETCH(QString, variable);
    QFETCH(QString, password);
    TestHome home;
    Variables env;
    if (!variable.isEmpty())
        env.append({"VNDESK_ADMIN_PASSWORD", variable});
    Run r = vnadmin(home, {"init"}, QString(), env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const bool warned = r.out.contains("内置默认口令 807315") && r.out.contains("--user admin passwd");
    QCOMPARE(warned, variable.isEmpty());
    QCOMPARE(vnadmin(home, {"--user", "admin", "check-login"}, password).code, 0);
    if (!variable.isEmpty())
        QCOMPARE(vnadmin(home, {"--user", "admin", "check-login"}, "807315").code, 1);

    r = vnadmin(home, {"--user", "admin", "passwd"}, password, {{"VNDESK_NEW_PASSWORD", "Changed 3"}});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(vnadmin(home, {"--user", "admin", "check-login"}, "Changed 3").code, 0);
    QCOMPARE(vnadmin(home, {"--user", "admin", "check-login"}, password).code, 1);
    // No new password given (no terminal here): refused, nothing changed.
    r = vnadmin(home, {"--user", "admin", "passwd"}, "Changed 3");
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("VNDESK_NEW_PASSWORD"));
    QCOMPARE(vnadmin(home, {"--user", "admin", "check-login"}, "Changed 3").code, 0);
}

// Init fails at its last step (the connection setting cannot be written):
// schema, data and demo documents are rolled back with it, and a new init
// starts from scratch.
void TestVnAdmin::failedInitLeavesNoTables() {
    QFETCH(int, engine);
    TestHome home;
    QStringList args{"init", "--demo"};
    QScopedPointer<TestDatabase> pg;
    if (engine == SqlDialect::PostgreSQL) {
        pg.reset(new TestDatabase(SqlDialect::PostgreSQL));
        QVERIFY(pg->ok());
        const DbConnectionInfo i = pg->info();
        args << "--engine"
             << "postgresql"
             << "--database"
             << QString("postgresql://%1@%2:%3/%4").arg(i.user, i.host).arg(i.port).arg(i.database);
    }
    QFile::remove(IniInfo::ConfigIni());
    QVERIFY(QDir().mkpath(IniInfo::ConfigIni())); // a folder where the file should be
    Run r = vnadmin(home, args);
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("初始化失败，数据库中没有留下任何数据表"), qPrintable(r.err));
    if (pg) {
        TVnQuery tables;
        pg->db().Query(pg->db().Dialect().listTablesSql(), {}, tables);
        QVERIFY(tables.IsEmpty());
    } else {
        QVERIFY(!QFileInfo::exists(home.file("vndesk.db")));
    }
    QVERIFY(QDir(IniInfo::ConfigIni()).removeRecursively());
    r = vnadmin(home, args);
    QVERIFY2(r.code == 0, qPrintable(r.err));
}

// A second init names what it found and what to do about it.
void TestVnAdmin::refusalTellsCompleteFromIncomplete_data() {
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("message");
    QTest::newRow("complete") << true << "它已是一个完整的安装";
    QTest::newRow("interrupted") << false << "不是一个完整的安装";
}

void TestVnAdmin::refusalTellsCompleteFromIncomplete() {
    QFETCH(bool, complete);
    QFETCH(QString, message);
    TestHome home;
    if (complete) {
        QCOMPARE(vnadmin(home, {"init"}).code, 0);
    } else {
        // What an interrupted init of an older version left: some tables.
        TDBAction db;
        DbConnectionInfo info;
        QVERIFY(DbConnectionInfo::fromUrl(home.file("vndesk.db"), &info));
        QVERIFY(db.Open(info));
        db.Exec("create table APP_User(User_Id integer)");
        db.Close();
    }
    const Run r = vnadmin(home, {"init", "--demo"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.err.contains("删除数据库文件 " + home.file("vndesk.db")), !complete);
    QCOMPARE(r.err.contains("connect"), complete);
    QVERIFY(QFileInfo::exists(home.file("vndesk.db")));
}

// A file path is no secret: another user (another key file) or a copied
// home reads it; only a password is sealed.
// keygen writes the public key where the update library reads it and a
// secret key only its owner can read; sign writes signatures that verify
// against that public key and no longer verify once a file changes.
void TestVnAdmin::updateKeysAndSignatures() {
    QVERIFY(sodium_init() >= 0);
    TestHome home;
    QCOMPARE(vnadmin(home, {"init", "--demo"}).code, 0);
    const QString secretFile = home.file("keys/update.key");
    QVERIFY(QDir().mkpath(home.file("keys")));

    Run r = vnadmin(home, {"--user", "admin", "update", "keygen", secretFile}, "807315");
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(QFile::permissions(secretFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    const QByteArray publicKey = QByteArray::fromBase64(
        IniInfo::ReadString(IniInfo::ConfigIni(), "Security", "UpdatePublicKey").toLatin1());
    QCOMPARE(publicKey.size(), int(crypto_sign_PUBLICKEYBYTES));
    QVERIFY(r.out.contains(QString::fromLatin1(publicKey.toBase64())));

    // An existing key file is never overwritten.
    QFile key(secretFile);
    QVERIFY(key.open(QIODevice::ReadOnly));
    const QByteArray secretText = key.readAll();
    key.close();
    r = vnadmin(home, {"--user", "admin", "update", "keygen", secretFile}, "807315");
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("密钥文件已存在"));
    QVERIFY(key.open(QIODevice::ReadOnly));
    QCOMPARE(key.readAll(), secretText);
    key.close();

    home.writeFile("updates/v9/Report/新报表.ini", "[报表]\n");
    home.writeFile("updates/v9/docs/readme.txt", "第九版");
    r = vnadmin(home, {"update", "sign", home.file("updates/v9"), "--key", secretFile});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.contains("已签名 2 个文件"));
    auto verifies = [&](const QString& file) {
        QFile data(file), sig(file + ".sig");
        if (!data.open(QIODevice::ReadOnly) || !sig.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = data.readAll();
        const QByteArray signature = QByteArray::fromBase64(sig.readAll().trimmed());
        return signature.size() == crypto_sign_BYTES &&
               crypto_sign_verify_detached(
                   reinterpret_cast<const unsigned char*>(signature.constData()),
                   reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()),
                   reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
    };
    QVERIFY(verifies(home.file("updates/v9/Report/新报表.ini")));
    QVERIFY(verifies(home.file("updates/v9/docs/readme.txt")));
    home.writeFile("updates/v9/docs/readme.txt", "第九版（改）");
    QVERIFY(!verifies(home.file("updates/v9/docs/readme.txt")));

    // A key file that holds no key, a missing folder, a user without the right.
    home.writeFile("keys/bad.key", "不是密钥");
    r = vnadmin(home, {"update", "sign", home.file("updates/v9"), "--key", home.file("keys/bad.key")});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("不是升级签名密钥"));
    r = vnadmin(home, {"update", "sign", home.file("updates/none"), "--key", secretFile});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("升级目录不存在"));
    QCOMPARE(vnadmin(home, {"update", "keygen", secretFile}).code, 2);
    TDBAction db;
    QVERIFY(db.TestConnect());
    db.Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(7,'店员',7)");
    db.Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
            "values(7,'clerk','店员甲',?,7)",
            {db.ScalarQuery("select UserPassword from APP_User where User_Id<0").AsString()});
    r = vnadmin(home, {"--user", "clerk", "update", "keygen", home.file("keys/clerk.key")}, "807315");
    QCOMPARE(r.code, 1);
    QVERIFY(!QFile::exists(home.file("keys/clerk.key")));
}

void TestVnAdmin::connectionSettingWithoutSecretsIsPlain() {
    TestHome home;
    QCOMPARE(vnadmin(home, {"init"}).code, 0);
    QCOMPARE(IniInfo::ReadString(IniInfo::ConfigIni(), "VNCONSET", "SQLite"),
             QString("Engine=SQLite;Database=vndesk.db"));
    qputenv("VNDESK_KEYFILE", QFile::encodeName(home.file("other-user/secret.key")));
    TDBAction db;
    QVERIFY(db.TestConnect());

    DbConnectionInfo pg;
    QVERIFY(DbConnectionInfo::fromUrl("postgresql://clerk:s3cret@db.example:5433/shop", &pg));
    QVERIFY(pg.saveToConfig());
    const QString plain = IniInfo::ReadString(IniInfo::ConfigIni(), "VNCONSET", "PostgreSQL");
    QVERIFY2(!plain.contains("s3cret") && plain.contains("Host=db.example"), qPrintable(plain));
    QVERIFY(SecretStore::isSealed(IniInfo::ReadString(IniInfo::ConfigIni(), "VNCONSET", "PASSWORD")));
    DbConnectionInfo read;
    QVERIFY(DbConnectionInfo::loadFromConfig(&read));
    QCOMPARE(read.toConnectionString(), pg.toConnectionString());
}

// Settings sealed whole by earlier versions are still read with their key;
// with another key the message says so and how to set the connection again,
// and connect does it.
void TestVnAdmin::settingSealedForAnotherUser_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sealed");
    QTest::newRow("whole connection string") << "SQLite"
                                             << "Engine=SQLite;Database=vndesk.db";
    QTest::newRow("password") << "PASSWORD"
                              << "pw";
}

void TestVnAdmin::settingSealedForAnotherUser() {
    QFETCH(QString, key);
    QFETCH(QString, sealed);
    TestHome home;
    QCOMPARE(vnadmin(home, {"init"}).code, 0);
    IniInfo::WriteString(IniInfo::ConfigIni(), "VNCONSET", key, SecretStore::encrypt(sealed));
    DbConnectionInfo info;
    QVERIFY(DbConnectionInfo::loadFromConfig(&info));
    QCOMPARE(key == "PASSWORD" ? info.password : info.toConnectionString(), sealed);

    qputenv("VNDESK_KEYFILE", QFile::encodeName(home.file("other-user/secret.key")));
    QString problem;
    QVERIFY(!DbConnectionInfo::loadFromConfig(&info, &problem));
    QVERIFY2(problem.contains("另一个系统用户") && problem.contains("connect"), qPrintable(problem));
    Run r = vnadmin(home, {"--user", "admin", "check-login"}, "807315");
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("连接错误！数据库连接设置是用另一个系统用户"), qPrintable(r.err));

    r = vnadmin(home, {"connect", "--database", "vndesk.db"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(vnadmin(home, {"--user", "admin", "check-login"}, "807315").code, 0);
    // connect never makes a database, nor names one without an installation.
    QCOMPARE(vnadmin(home, {"connect", "--database", "missing.db"}).code, 1);
    QVERIFY(!QFileInfo::exists(home.file("missing.db")));
}

QTEST_MAIN(TestVnAdmin)
#include "tst_vnadmin.moc"
