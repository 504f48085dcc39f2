/*
 * Checks the workstation setup done by `TSoftInit::Shared()` against each engine's installed data.
 * It covers downloading option lists and navigation groups into ini files, tracking which
 * workstations have applied update rows, and installing update files. Each test makes its own
 * `TestHome` and database, so ini paths from `IniInfo` point into a fresh home. Ini files are
 * seeded with old sections before a download, so the checks can show which sections are replaced
 * and which are kept. The update tests copy the update library beside the home, sign files with
 * libsodium keys and read the resulting `APP_SoftUpDate` rows back.
 */
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "SoftInit.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QFile>
#include <QtTest>
#include <sodium.h>

namespace {

using Sections = QList<QPair<QString, QStringList>>; // section -> "key=value" in file order

// Turns a section into "key=value" strings in file order, so a whole section can be compared as
// one list. A missing section gives an empty list.
QStringList entries(const QString& file, const QString& section) {
    QStringList list;
    for (const auto& [key, value] : IniInfo::ReadSectionValues(file, section))
        list << key + "=" + value;
    return list;
}

// Grants the named top-level items (`ItemType` 0) to a role. The new row ids are offset by the
// role, `pId`+1000*role, so grants for different roles never clash. For example, role 2 and `pId`
// 10 give 2010.
void grant(TDBAction& db, int role, const QStringList& items) {
    for (const QString& item : items)
        db.Exec("insert into APP_SysParameter_Role(prId,RoleId,pId) select pId+1000*?,?,pId from "
                "APP_SysParameter "
                "where ItemName=? and ItemType=0",
                {role, role, item});
}

// Adds one update row whose folder may be relative to the home or absolute. `computerIds` is the
// list of workstations that have applied it and may be NULL.
void addUpdate(TDBAction& db, qint64 id, const QString& item, const QString& folder,
               const QVariant& computerIds) {
    db.Exec("insert into APP_SoftUpDate(SoftUpDate_Id,UdType,UdItem,UdItemValue,UdDateTime,UdComputerName,"
            "UdComputerId) values(?,'软件升级',?,?,'2026-01-01 00:00:00','服务器',?)",
            {id, item, folder, computerIds});
}

// A fresh Ed25519 key pair from libsodium for each instance. `sign` gives the detached signature
// bytes, and `publicBase64` gives the form stored in the config ini.
struct KeyPair {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
    QByteArray sign(const QByteArray& bytes) const {
        QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()),
                             secretKey);
        return signature;
    }
    QString publicBase64() const {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey).toBase64());
    }
};

// Returns an empty array for a missing file, so an absent result compares unequal to real content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSoftInit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestDatabase::notePostgresMissing();
        // `sodium_init` returns 1 when it is already set up and -1 on failure, so anything at or
        // above zero is accepted.
        QVERIFY(sodium_init() >= 0);
    }
    void optionLists_data() { TestDatabase::addEngineRows(); }
    void optionLists();
    void failedDownloadKeepsTheSettings_data() { TestDatabase::addEngineRows(); }
    void failedDownloadKeepsTheSettings();
    void navigation_data();
    void navigation();
    void blankGroupSectionsCount_data() { TestDatabase::addEngineRows(); }
    void blankGroupSectionsCount();
    void updateCheck_data();
    void updateCheck();
    void workstationRegisteredOnce_data() { TestDatabase::addEngineRows(); }
    void workstationRegisteredOnce();
    void updateInstallsSignedFilesOnly_data() { TestDatabase::addEngineRows(); }
    void updateInstallsSignedFilesOnly();
    void missingUpdateLibraryIsSilent();
};

void TestSoftInit::optionLists() {
    QFETCH(int, engine);
    TestHome home;
    // The seeded file has a flag section and three lists with old items. The checks show that
    // "LoginFlag" survives while the list sections are replaced from the database.
    home.writeFile("Config/OptionList.ini", "[LoginFlag]\nDownLoadOptions=Y\n\n[空列表]\n旧项目=\n\n"
                                            "[付款方式]\n旧方式=默认\n\n[帐套用户资料]\n旧资料=1\n");
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(true);
    // An option list with no items, to check that its section is written empty and its old item
    // removed.
    t.db().Exec("insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Group,OptionList_Level) "
                "values(99,'空列表','基本设置','系统级')");
    TSoftInit::Shared()->DownLoadOptions();
    const QString file = IniInfo::OptionListIni();
    QCOMPARE(entries(file, "付款方式"), (QStringList{"现金=默认", "银行转账=", "支票=", "月结="}));
    QCOMPARE(entries(file, "时薪"), (QStringList{"10=", "12=默认", "15=", "20="}));
    QCOMPARE(entries(file, "空列表"), QStringList()); // a list without items
    // Changes a company setting so the second download shows that "帐套用户资料" follows `APP_PuFlag`,
    // one entry per row.
    t.db().Exec("update APP_PuFlag set PuValue='启衡商贸' where PuFlag='公司名称'");
    TSoftInit::Shared()->DownLoadOptions();
    QCOMPARE(IniInfo::ReadString(file, "帐套用户资料", "公司名称"), QString("启衡商贸"));
    QVERIFY(!entries(file, "帐套用户资料").contains("旧资料=1"));
    QCOMPARE(entries(file, "帐套用户资料").size(),
             t.db().ScalarQuery("select count(*) from APP_PuFlag where Fz_Flag='帐套用户资料'").AsInteger());
    QCOMPARE(IniInfo::ReadString(file, "LoginFlag", "DownLoadOptions"), QString("Y"));

    // Items follow OptionItem_Order, not their ids.
    t.db().Exec("update APP_OptionItem set OptionItem_Order=0 where OptionItem_Name='月结'");
    TSoftInit::Shared()->DownLoadOptions();
    QCOMPARE(entries(file, "付款方式").first(), QString("月结="));
}

// The settings are read whole before the file is written: a statement that
// fails half-way leaves every section as it was.
void TestSoftInit::failedDownloadKeepsTheSettings() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(true);
    TSoftInit::Shared()->DownLoadOptions();
    const QByteArray before = readAll(IniInfo::OptionListIni());
    QVERIFY(before.contains("现金=默认"));
    // Dropping the items table makes the next download fail part-way, after the option-list rows
    // would already have been read.
    t.db().Exec("drop table APP_OptionItem");
    QVERIFY_THROWS_EXCEPTION(TDbError, TSoftInit::Shared()->DownLoadOptions());
    QCOMPARE(readAll(IniInfo::OptionListIni()), before);
}

void TestSoftInit::navigation_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("granted");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstGroup");
    for (auto e : TestDatabase::engines()) {
        const QString n = SqlDialect(e).name();
        QTest::newRow(qPrintable(n + ": administrator"))
            << int(e) << -1 << QStringList()
            << QStringList{"进销存业务=", "商品资料=", "基础资料=", "库存查询=", "查询提醒=", "系统维护="}
            << QStringList{"原料进货管理=0", "代理产品进货管理=1", "生产入库管理=2", "销售管理=3",
                           "调拨管理=4",     "生产计划管理=5",     "POS销售管理=6"};
        // Role 2 gets two navigation items and one data item. Only the groups holding them appear,
        // and the items keep their numbers from the full list.
        QTest::newRow(qPrintable(n + ": some items"))
            << int(e) << 2 << QStringList{"客户信息", "调拨管理", "销售管理"}
            << QStringList{"进销存业务=", "基础资料="} << QStringList{"销售管理=3", "调拨管理=4"};
        // With nothing granted the headers are emptied, but the old "进销存业务" section from the
        // seeded file is left as it was.
        QTest::newRow(qPrintable(n + ": nothing granted"))
            << int(e) << 3 << QStringList() << QStringList() << QStringList{"旧项目=9"};
    }
}

void TestSoftInit::navigation() {
    QFETCH(int, engine);
    QFETCH(int, role);
    QFETCH(QStringList, granted);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, firstGroup);
    TestHome home;
    // The seeded file holds a start item that the download must keep, old headers it must replace,
    // and an old group entry.
    home.writeFile("Config/SYS_HQ.ini",
                   "[开始启动]\nItem=销售管理\n\n[headers]\n旧分组=\n\n[进销存业务]\n旧项目=9\n");
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(true);
    t.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(2,'业务员',1)");
    t.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(3,'新角色',2)");
    grant(t.db(), role, granted);
    TSoftInit::Shared()->DowmLoadOutLookParameter(QString::number(role));
    const QString file = IniInfo::MainIni();
    QCOMPARE(entries(file, "headers"), headers);
    QCOMPARE(entries(file, "进销存业务"), firstGroup);
    if (role == -1) {
        QCOMPARE(entries(file, "系统维护"), (QStringList{"系统管理=19", "通用模板管理=20"}));
        QCOMPARE(entries(file, "基础资料").size(), 5);
    }
    if (role == 2) {
        QCOMPARE(entries(file, "基础资料"), QStringList{"客户信息=10"});
        QVERIFY(!IniInfo::SectionExists(file, "商品资料"));
    }
    QCOMPARE(IniInfo::ReadString(file, "开始启动", "Item"), QString("销售管理"));
}

// Blank and single-space `ItemSection` values still count as group sections. `UseFlag`=0 hides an
// item, and `iXh`=0 moves "系统维护" to the front of the headers.
void TestSoftInit::blankGroupSectionsCount() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(true);
    t.db().Exec("update APP_SysParameter set ItemSection='' where ItemName='商品资料' and ItemType=0");
    t.db().Exec("update APP_SysParameter set ItemSection=' ' where ItemName='基础资料' and ItemType=0");
    t.db().Exec("update APP_SysParameter set UseFlag=0 where ItemName='查询提醒' and ItemType=0");
    t.db().Exec("update APP_SysParameter set UseFlag=0 where ItemName='库存管理(分批)'");
    t.db().Exec("update APP_SysParameter set iXh=0 where ItemName='系统维护' and ItemType=0");
    TSoftInit::Shared()->DowmLoadOutLookParameter("-1");
    const QString file = IniInfo::MainIni();
    QCOMPARE(IniInfo::ReadSection(file, "headers"),
             (QStringList{"系统维护", "进销存业务", "商品资料", "基础资料", "库存查询"}));
    QCOMPARE(entries(file, "库存查询"), QStringList{"库存管理=15"});
    // An empty role id reads as role 0, which has nothing.
    TSoftInit::Shared()->DowmLoadOutLookParameter("");
    QCOMPARE(IniInfo::ReadSection(file, "headers"), QStringList());
}

void TestSoftInit::updateCheck_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QVariant>("computerIds");
    QTest::addColumn<bool>("waiting");
    for (auto e : TestDatabase::engines()) {
        const QString n = SqlDialect(e).name() + ": ";
        QTest::newRow(qPrintable(n + "applied nowhere (NULL)")) << int(e) << QVariant() << true;
        QTest::newRow(qPrintable(n + "applied nowhere (empty)")) << int(e) << QVariant("") << true;
        // `UdComputerId` is a list of workstation ids, and "12" counts as applied only when a
        // whole entry equals it. "123" and "1234" do not match, so the update still waits.
        QTest::newRow(qPrintable(n + "applied by 123 only")) << int(e) << QVariant("123") << true;
        QTest::newRow(qPrintable(n + "applied by 512 and 1234")) << int(e) << QVariant("512;1234") << true;
        QTest::newRow(qPrintable(n + "applied by 12")) << int(e) << QVariant("12") << false;
        // "123;12" holds "12" as its own entry, and the comma list "7, 12" matches after its
        // blank, so the update is no longer waiting.
        QTest::newRow(qPrintable(n + "applied by 123 and 12")) << int(e) << QVariant("123;12") << false;
        QTest::newRow(qPrintable(n + "comma list")) << int(e) << QVariant("7, 12") << false;
    }
}

void TestSoftInit::updateCheck() {
    QFETCH(int, engine);
    QFETCH(QVariant, computerIds);
    QFETCH(bool, waiting);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(true);
    // With no update rows nothing is waiting. This first check also registers workstation "12",
    // which the later counts must ignore.
    QVERIFY(!TSoftInit::Shared()->CheckHaveUpdate("12"));
    addUpdate(t.db(), 50, "v2", "updates/v2", computerIds);
    QCOMPARE(TSoftInit::Shared()->CheckHaveUpdate("12"), waiting);
    QCOMPARE(TSoftInit::WaitingUpdates(&t.db(), "12").size(), waiting ? 1 : 0);
}

void TestSoftInit::workstationRegisteredOnce() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(true);
    // Repeated checks from one workstation add a single "升级用户" row. A second id adds its own row,
    // which gives two rows in total.
    TSoftInit::Shared()->CheckHaveUpdate("12");
    TSoftInit::Shared()->CheckHaveUpdate("12");
    TSoftInit::Shared()->CheckHaveUpdate("123");
    TVnQuery rows;
    t.db().Query("select * from APP_SoftUpDate where UdItem='升级用户' order by SoftUpDate_Id", {}, rows);
    QCOMPARE(rows.RecordCount(), 2);
    QCOMPARE(rows.FieldByName("UdItemValue").AsString(), QString("12"));
    QCOMPARE(rows.FieldByName("UdType").AsString(), QString("软件升级"));
    QCOMPARE(rows.FieldByName("UdComputerName").AsString(), SysInfo::GetNowComputerName());
    QVERIFY(
        QDateTime::fromString(rows.FieldByName("UdDateTime").AsString(), "yyyy-MM-dd HH:mm:ss").isValid());
    // A workstation's own row is never an update waiting for it.
    QVERIFY(!TSoftInit::Shared()->CheckHaveUpdate("12"));
}

void TestSoftInit::updateInstallsSignedFilesOnly() {
    QFETCH(int, engine);
    TestHome home;
    RecordingMessageService messages;
    TestDatabase t{SqlDialect::Engine(engine)};
    t.install(true);
    // The update library is copied into the test home, which is where `ExecSoftUpdate` looks for
    // it.
    QVERIFY(QFile::copy(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/libVnUpdate.so",
                        home.file("libVnUpdate.so")));
    const KeyPair key;
    const KeyPair stranger;
    IniInfo::WriteString(IniInfo::ConfigIni(), "Security", "UpdatePublicKey", key.publicBase64());
    const QByteArray report = "[报表]\n名称=新报表\n";
    const QByteArray manual = "手册 v2";
    home.writeFile("updates/v2/Report/new.ini", report);
    // A signature is accepted either Base64-encoded, as here, or as raw bytes, as for the manual
    // below.
    home.writeFile("updates/v2/Report/new.ini.sig", key.sign(report).toBase64());
    home.writeFile("updates/v2/docs/manual.txt", manual);
    home.writeFile("updates/v2/docs/manual.txt.sig", key.sign(manual)); // raw bytes
    // Update v3 mixes a file signed by another key with an unsigned file. Neither file may be
    // installed, and the update stays unapplied.
    home.writeFile("updates/v3/Sys/evil.txt", "坏文件");
    home.writeFile("updates/v3/Sys/evil.txt.sig", stranger.sign("坏文件"));
    home.writeFile("updates/v3/Sys/unsigned.txt", "无签名");
    addUpdate(t.db(), 50, "v2", "updates/v2", QVariant());
    // v3 uses an absolute folder and already lists workstation "abc", which must stay in the list.
    addUpdate(t.db(), 51, "v3", home.file("updates/v3"), "abc");
    addUpdate(t.db(), 52, "v4", "updates/missing", QVariant());

    // An empty name installs what is waiting for this workstation. This call returns 1, and it
    // also records the program's file name under "MAINEXE".
    QCOMPARE(TSoftInit::Shared()->ExecSoftUpdate(QString()), 1);
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "MAINEXE", "EXE"),
             QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QCOMPARE(readAll(home.file("Report/new.ini")), report);
    QCOMPARE(readAll(home.file("docs/manual.txt")), manual);
    QVERIFY(!QFile::exists(home.file("Sys/evil.txt")));
    QVERIFY(!QFile::exists(home.file("Sys/unsigned.txt")));
    const QString me = TSoftInit::WorkstationId();
    auto appliedBy = [&](int id) {
        return t.db()
            .ScalarQuery("select UdComputerId from APP_SoftUpDate where SoftUpDate_Id=?", {id})
            .AsString();
    };
    QCOMPARE(appliedBy(50), me);
    QCOMPARE(appliedBy(51), QString("abc"));
    QVERIFY(appliedBy(52).isEmpty());
    // The final message sums up each update: the installed file count, a refusal, or a missing
    // folder.
    QVERIFY(messages.lastText().contains("v2：已安装 2 个文件"));
    QVERIFY(messages.lastText().contains("v3：未安装"));
    QVERIFY(messages.lastText().contains("v4：未安装，升级目录不存在"));

    // Applied once: only the refused ones still wait.
    QCOMPARE(TSoftInit::WaitingUpdates(&t.db(), me).size(), 2);
    QCOMPARE(TSoftInit::Shared()->ExecSoftUpdate("v2"), 0);

    // Without a public key nothing is installed.
    home.writeFile("updates/v3/Sys/evil.txt.sig", key.sign("坏文件"));
    QFile::remove(home.file("updates/v3/Sys/unsigned.txt"));
    IniInfo::WriteString(IniInfo::ConfigIni(), "Security", "UpdatePublicKey", "");
    // With an empty public key the call returns -1 and no file is written.
    QCOMPARE(TSoftInit::Shared()->ExecSoftUpdate(QString()), -1);
    QVERIFY(!QFile::exists(home.file("Sys/evil.txt")));
    IniInfo::WriteString(IniInfo::ConfigIni(), "Security", "UpdatePublicKey", key.publicBase64());
    QCOMPARE(TSoftInit::Shared()->ExecSoftUpdate("v3"), 1);
    QVERIFY(QFile::exists(home.file("Sys/evil.txt")));
    // Applying v3 adds this workstation after the existing entry, separated by ";".
    QCOMPARE(appliedBy(51), "abc;" + me);

    // "Auto" installs every update still waiting, whatever its name.
    home.writeFile("updates/v6/Sys/six.txt", "六");
    home.writeFile("updates/v6/Sys/six.txt.sig", key.sign("六").toBase64());
    addUpdate(t.db(), 53, "v6", "updates/v6", QVariant());
    // v6 is installed under the name "Auto", and v4 is still missing, yet the call returns 1 and
    // records this workstation on row 53.
    QCOMPARE(TSoftInit::Shared()->ExecSoftUpdate("Auto"), 1);
    QVERIFY(QFile::exists(home.file("Sys/six.txt")));
    QCOMPARE(appliedBy(53), me);
}

void TestSoftInit::missingUpdateLibraryIsSilent() {
    TestHome home;
    RecordingMessageService messages;
    // This check only makes sense when no update library can be found, so it is skipped otherwise.
    if (!TSoftInit::UpdateLibraryPath().isEmpty())
        QSKIP("an update library lies beside the test program");
    // Without the library the call returns -1 and shows no message at all.
    QCOMPARE(TSoftInit::Shared()->ExecSoftUpdate(QString()), -1);
    QVERIFY(messages.messages.isEmpty());
}

QTEST_MAIN(TestSoftInit)
#include "tst_softinit.moc"
