/*
 * Checks login, password recheck, logging, rights, toolbar building, tips and detail rows, and the
 * `vnadmin check-login` command against each test database engine. Most slots build a fresh
 * `Fixture`, which installs the data and creates a `TMySoft`. The checks then go through
 * `TMySoft::CheckLogin` and the `TOperation` it creates, and read the results back with direct
 * SQL. `RecordingMessageService` collects every message box so refusals can be checked by text,
 * caption and icon. `toolBarFromActions` needs no database and builds a `TOperation` by hand,
 * while `checkLoginCommand` runs the built program as a child process.
 */
#include "IniInfo.h"
#include "Operation.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QAction>
#include <QProcess>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// A database with the installation data, the administrator's password set,
// and a session object, for one test.
struct Fixture {
    TestHome home;
    TestDatabase t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

    // Members are built in declaration order, so the test home exists before the database and the
    // message recorder exists before the session. The administrator (user -1) gets a real password
    // hash before `TMySoft` is created, so every test can log in as admin with a known password.
    explicit Fixture(int engine) : t(SqlDialect::Engine(engine)) {
        t.install(true);
        setPassword(-1, PasswordHash::hash("secret"));
        soft = std::make_unique<TMySoft>();
    }
    void setPassword(qint64 userId, const QString& stored) {
        t.db().Exec("update APP_User set UserPassword=? where User_Id=?", {stored, userId});
    }
    // Inserts a user with fixed defaults for the unused columns. `role` defaults to -1, the
    // administrator role, and the user's id is reused as its sort order.
    void addUser(qint64 id, const QString& code, const QString& realName, const QString& stored,
                 qint64 role = -1) {
        t.db().Exec(
            "insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User,ImeName,MySkinId,"
            "DepartmentId_User,UserOrder,uRemakr) values(?,?,?,?,?,'',3,0,?,'')",
            {id, code, realName, stored, role, id});
    }
    QString storedPassword(qint64 userId) {
        return t.db().ScalarQuery("select UserPassword from APP_User where User_Id=?", {userId}).AsString();
    }
    int count(const QString& sql, const QVariantList& params = {}) {
        return t.db().ScalarQuery(sql, params).AsInteger();
    }
};

// Crosses every case with every available engine. Each row is named "<engine>: <label>", starts
// with the engine number and then holds the case's values as strings. For example, two engines and
// four cases give eight rows.
void addCaseRows(const QList<QPair<QString, QVariantList>>& cases) {
    for (auto engine : TestDatabase::engines())
        for (const auto& c : cases) {
            auto& row = QTest::newRow(qPrintable(SqlDialect(engine).name() + ": " + c.first)) << int(engine);
            for (const QVariant& v : c.second)
                row << v.toString();
        }
}

// Flattens a toolbar into its visible order, writing "|" for each separator so a whole layout
// compares as one list.
QStringList actionTexts(QToolBar* bar) {
    QStringList texts;
    for (QAction* a : bar->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

// A detail target that only collects the field maps it is given. Its table and id names tell
// `AddDetailDataFromQr` which id column to fill.
class ListTarget : public TDetailDataTarget {
public:
    QString MyTbName() const override { return "Yw_SaDetail"; }
    QString MyIdName() const override { return "SaDetail_Id"; }
    void AppendRecord(const QVariantMap& fields) override { rows << fields; }
    QList<QVariantMap> rows;
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void loginAccepted_data();
    void loginAccepted();
    void loginRefused_data();
    void loginRefused();
    void legacyDigestUpgradedOnLogin_data() { TestDatabase::addEngineRows(); }
    void legacyDigestUpgradedOnLogin();
    void ambiguousNameTakesTheLoginCode_data() { TestDatabase::addEngineRows(); }
    void ambiguousNameTakesTheLoginCode();
    void passwordRecheckByUserId_data() { TestDatabase::addEngineRows(); }
    void passwordRecheckByUserId();
    void logEntriesKeepQuotes_data() { TestDatabase::addEngineRows(); }
    void logEntriesKeepQuotes();
    void rights_data() { TestDatabase::addEngineRows(); }
    void rights();
    void rightRegistration_data() { TestDatabase::addEngineRows(); }
    void rightRegistration();
    void toolBarFromActions_data();
    void toolBarFromActions();
    void tipsAndDetailRows_data() { TestDatabase::addEngineRows(); }
    void tipsAndDetailRows();
    void checkLoginCommand_data() { TestDatabase::addEngineRows(); }
    void checkLoginCommand();
};

void TestSession::loginAccepted_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    addCaseRows({{"login code", {"admin", "secret"}},
                 {"real name", {"系统管理员", "secret"}},
                 {"code in other letter case", {"ADMIN", "secret"}},
                 {"password with blanks around it", {"admin", "  secret\t"}}});
}

// Each accepted name form must log in as the same administrator. No message box may appear, and
// the session must be filled in: ids, names, the `Operation` object and the init flag.
void TestSession::loginAccepted() {
    QFETCH(int, engine);
    QFETCH(QString, name);
    QFETCH(QString, password);
    Fixture f(engine);
    // Sets an input method for the administrator so that the login can be checked for copying it
    // into the option-list ini.
    f.t.db().Exec("update APP_User set ImeName='五笔' where User_Id=-1");
    QVERIFY(f.soft->CheckLogin(name, password));
    QVERIFY(f.messages.messages.isEmpty());
    QCOMPARE(f.soft->FInfo.UserId, QString("-1"));
    QCOMPARE(f.soft->FInfo.CurUserRoleId, QString("-1"));
    QCOMPARE(f.soft->FInfo.CurUserNo, QString("admin"));
    QCOMPARE(f.soft->FInfo.CurUserName, QString("系统管理员"));
    QCOMPARE(f.soft->FInfo.CurSoftName, QString("进销存管理系统"));
    QCOMPARE(f.soft->FInfo.CurSoftFlag, QString("VnSoft"));
    QVERIFY(f.soft->Operation());
    QCOMPARE(f.soft->Operation()->UserId(), QString("-1"));
    QCOMPARE(f.soft->Operation()->UserName(), QString("系统管理员"));
    QCOMPARE(f.soft->Operation()->RoleId(), QString("-1"));
    QVERIFY(f.soft->SoftInInit());
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "用户设置", "输入法"), QString("五笔"));
    QCOMPARE(TMySoft::ShortDateFormat(), QString("yyyy-MM-dd"));
    QCOMPARE(TMySoft::FormatShortDate(QDate(2010, 3, 5)), QString("2010-03-05"));
}

// Each refusal has an exact message and caption. Blank fields are refused with caption "连接" before
// any lookup, and every other refusal uses "登录".
void TestSession::loginRefused_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    const QString unknown = "您的代码未登记，请与系统管理员联系。";
    // A name with a leading blank is not trimmed and is reported as unknown, whereas passwords are
    // trimmed. Names shaped like SQL fragments must also come back as unknown, which shows they
    // are matched only as text.
    addCaseRows({
        {"blank name", {"  ", "secret", "操作员名称或代码不能空。", "连接"}},
        {"blank password", {"admin", "   ", "操作员口令不能空。", "连接"}},
        {"unknown name", {"nobody", "secret", unknown, "登录"}},
        {"name with blanks", {" admin", "secret", unknown, "登录"}},
        {"wrong password", {"admin", "secret2", "用户名或密码不正确，请您重新输入！", "登录"}},
        {"crafted name", {"x') or ('1'='1", "secret", unknown, "登录"}},
        {"crafted name with comment", {"admin' --", "secret", unknown, "登录"}},
        {"crafted union", {"x' union select * from APP_User where '1'='1", "secret", unknown, "登录"}},
    });
}

void TestSession::loginRefused() {
    QFETCH(int, engine);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    Fixture f(engine);
    // A refusal shows exactly one warning and leaves no user id, no `Operation` and no init state
    // behind.
    QVERIFY(!f.soft->CheckLogin(name, password));
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.lastText(), message);
    QCOMPARE(f.messages.lastCaption(), caption);
    QCOMPARE(f.messages.messages.last().icon, MsgIcon::Warning);
    QCOMPARE(f.soft->FInfo.UserId, QString());
    QVERIFY(!f.soft->Operation());
    QVERIFY(!f.soft->SoftInInit());
}

void TestSession::legacyDigestUpgradedOnLogin() {
    QFETCH(int, engine);
    Fixture f(engine);
    // Stores the user with an old-style digest of "a b" to check the upgrade path.
    f.addUser(5, "wang", "王五", PasswordHash::legacyDigest("a b"));
    // A failed login must not touch the stored value, which stays in the legacy format.
    QVERIFY(!f.soft->CheckLogin("wang", "wrong"));
    QVERIFY(PasswordHash::isLegacy(f.storedPassword(5)));

    // Stored as typed without the outer blanks, checked the same way.
    QVERIFY(f.soft->CheckLogin("wang", " a b "));
    // After the first good login the stored value is a new argon2id hash of the trimmed password.
    const QString upgraded = f.storedPassword(5);
    QVERIFY(upgraded.startsWith("$argon2id$"));
    QVERIFY(PasswordHash::verify(upgraded, "a b"));
    // A second login, by real name this time, checks against the new hash and must not rewrite it,
    // so the stored string is unchanged.
    QVERIFY(f.soft->CheckLogin("王五", "a b"));
    QCOMPARE(f.storedPassword(5), upgraded);
}

void TestSession::ambiguousNameTakesTheLoginCode() {
    QFETCH(int, engine);
    Fixture f(engine);
    // User 3's real name is user 7's login code.
    f.addUser(3, "li", "zhang", PasswordHash::hash("three"));
    f.addUser(7, "zhang", "张三", PasswordHash::hash("seven"));
    // "zhang" is user 7's code and user 3's real name. The code wins, so only user 7's password is
    // accepted.
    QVERIFY(f.soft->CheckLogin("zhang", "seven"));
    QCOMPARE(f.soft->FInfo.UserId, QString("7"));
    // The refused attempt leaves the previous session's user id in place.
    QVERIFY(!f.soft->CheckLogin("zhang", "three"));
    QCOMPARE(f.messages.lastText(), QString("用户名或密码不正确，请您重新输入！"));
    QCOMPARE(f.soft->FInfo.UserId, QString("7"));
    QVERIFY(f.soft->CheckLogin("li", "three"));
    QCOMPARE(f.soft->FInfo.UserId, QString("3"));
}

void TestSession::passwordRecheckByUserId() {
    QFETCH(int, engine);
    Fixture f(engine);
    // A 40-character code and a 30-character real name check that long values survive the lookup
    // and come back whole.
    const QString longCode = QString(40, QChar(u'甲'));
    f.addUser(9, longCode, QString(30, QChar(u'乙')), PasswordHash::hash("pw"));
    // With no logged-in user there is no id to check against, so even the right password is
    // refused.
    QVERIFY(!f.soft->CheckPassWord("pw")); // nobody logged in yet
    QCOMPARE(f.messages.lastText(), QString("密码不正确，请您重新输入！"));
    QVERIFY(f.soft->CheckLogin(longCode, "pw"));
    QCOMPARE(f.soft->FInfo.CurUserNo, longCode);
    QCOMPARE(f.soft->FInfo.CurUserName, QString(30, QChar(u'乙')));
    f.messages.clear();
    // The recheck trims blanks just like login does, and shows no message on success.
    QVERIFY(f.soft->CheckPassWord(" pw "));
    QVERIFY(f.messages.messages.isEmpty());
    QVERIFY(!f.soft->CheckPassWord("other"));
    QCOMPARE(f.messages.lastText(), QString("密码不正确，请您重新输入！"));
    QCOMPARE(f.messages.lastCaption(), QString("登录"));
}

void TestSession::logEntriesKeepQuotes() {
    QFETCH(int, engine);
    Fixture f(engine);
    // The real name contains a straight quote, and the login goes through that name.
    f.addUser(4, "obrien", "O'Brien 王", PasswordHash::hash("pw"));
    QVERIFY(f.soft->CheckLogin("O'Brien 王", "pw"));
    f.soft->Operation()->AddLog("登录系统", "登录电脑:it's mine");
    f.soft->Operation()->AddLog("删除'单据", "");
    TVnQuery log;
    f.t.db().Query("select * from APP_SysLog order by Log_Id", {}, log);
    QCOMPARE(log.RecordCount(), 2);
    log.First();
    QCOMPARE(log.FieldByName("LogUser").AsString(), QString("O'Brien 王"));
    QCOMPARE(log.FieldByName("LogType").AsString(), QString("登录系统"));
    // The remark's straight apostrophe comes back as a typographic one. The user and type columns
    // keep the straight quote.
    QCOMPARE(log.FieldByName("LogRemark").AsString(), QString("登录电脑:it’s mine"));
    const QDateTime logged =
        QDateTime::fromString(log.FieldByName("LogTime").AsString(), "yyyy-MM-dd HH:mm:ss");
    QVERIFY(logged.isValid());
    // The log time is compared with the server clock within an hour, so a small clock skew or
    // time-zone gap between the machines still passes.
    QVERIFY(qAbs(logged.secsTo(f.t.db().GetServerTime())) < 3600);
    log.Next();
    QCOMPARE(log.FieldByName("LogType").AsString(), QString("删除'单据"));
    QVERIFY(log.FieldByName("Log_Id").AsLargeInt() > 0);
}

void TestSession::rights() {
    QFETCH(int, engine);
    Fixture f(engine);
    // Role 2 gets no rights at all, which gives the refusal cases below.
    f.t.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder) values(2,'没有权限的角色',1)");
    f.addUser(6, "guest", "访客", PasswordHash::hash("pw"), 2);

    QVERIFY(f.soft->CheckLogin("admin", "secret"));
    TOperation* op = f.soft->Operation();
    // The second argument decides whether a refusal shows a message. The checks below show that
    // granted rights and silent refusals both leave the recorder empty.
    QVERIFY(op->CheckHaveRight("销售管理_新增", true));
    QVERIFY(op->CheckHaveRight("表格显示内容设置", true));
    QVERIFY(op->CheckHaveRight("销售管理_审核", false));
    QVERIFY(f.messages.messages.isEmpty());
    QVERIFY(!op->CheckHaveRight("销售管理_不存在", false));
    QVERIFY(f.messages.messages.isEmpty());
    // A right name shaped like an SQL condition is not granted, and with the message flag it shows
    // the standard refusal.
    QVERIFY(!op->CheckHaveRight("x' or '1'='1", true));
    QCOMPARE(f.messages.lastText(), QString("对不起，您没有该操作权限！"));
    QCOMPARE(f.messages.lastCaption(), QString("提示"));

    // Every call asks the database.
    f.t.db().Exec("delete from APP_Role_Right where RIGHTID in (select Right_Id from APP_SysRight where "
                  "Right_Flag='销售管理_新增')");
    // Rights are not cached: removing the role's grant is seen by the next call on the same
    // `Operation`.
    QVERIFY(!op->CheckHaveRight("销售管理_新增", false));

    // Logging in as the guest replaces the session's `Operation` with one for role 2, which is why
    // it is fetched again here.
    QVERIFY(f.soft->CheckLogin("guest", "pw"));
    f.messages.clear();
    QVERIFY(!f.soft->Operation()->CheckHaveRight("销售管理_审核", true));
    QCOMPARE(f.messages.messages.size(), 1);
    QVERIFY(!f.soft->Operation()->CheckHaveRight("表格显示内容设置", false));
}

void TestSession::rightRegistration() {
    QFETCH(int, engine);
    Fixture f(engine);
    QVERIFY(f.soft->CheckLogin("admin", "secret"));
    // Two existing rights, 900 and 901, which the registration below is expected to delete.
    f.t.db().Exec("insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) "
                  "values(900,'VnSoft','已删除模块','已删除模块_新增','已删除模块_新增')");
    f.t.db().Exec("insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) "
                  "values(901,'VnSoft',NULL,'无模块','无模块')");
    const int before = f.count("select count(*) from APP_SysRight");

    QToolBar bar;
    // The toolbar's "hint" property supplies the module prefix of each right name: action "新增"
    // becomes "销售管理_新增".
    bar.setProperty("hint", "销售管理");
    bar.addAction("新增");
    bar.addSeparator();
    bar.addAction("新功能");
    bar.addAction("隐藏功能")->setVisible(false);
    // A second call with the same toolbar must add nothing more.
    QVERIFY(f.soft->Operation()->AddRightData(QString(), &bar));
    QVERIFY(f.soft->Operation()->AddRightData(QString(), &bar));

    QCOMPARE(f.count("select count(*) from APP_SysRight where Right_Id in (900,901)"), 0);
    // Worked count: rights 900 and 901 are removed and "销售管理_新功能" is added once. "新增" already
    // exists, the separator adds nothing and the hidden action is skipped. That gives `before` − 2
    // + 1.
    QCOMPARE(f.count("select count(*) from APP_SysRight"), before - 2 + 1);
    QCOMPARE(f.count("select count(*) from APP_SysRight where Right_Flag='销售管理_新增'"), 1);
    QCOMPARE(f.count("select count(*) from APP_SysRight where Right_Flag='销售管理_隐藏功能'"), 0);
    TVnQuery added;
    f.t.db().Query("select * from APP_SysRight where Right_Flag='销售管理_新功能'", {}, added);
    QCOMPARE(added.RecordCount(), 1);
    QCOMPARE(added.FieldByName("RightType").AsString(), QString("销售管理"));
    QCOMPARE(added.FieldByName("RightName").AsString(), QString("销售管理_新功能"));
    QCOMPARE(added.FieldByName("RightSysFlag").AsString(), QString("VnSoft"));
    // The plain-named rights belong to a catalogue item and stay.
    QCOMPARE(f.count("select count(*) from APP_SysRight where Right_Flag='表格显示内容设置'"), 1);

    // An explicit module name becomes the type; the name still comes from the hint.
    bar.addAction("另一个");
    // The module argument is used as `RightType`, while the right's name still takes its prefix
    // from the toolbar hint.
    QVERIFY(f.soft->Operation()->AddRightData("系统管理", &bar));
    QCOMPARE(
        f.count(
            "select count(*) from APP_SysRight where Right_Flag='销售管理_另一个' and RightType='系统管理'"),
        1);
}

void TestSession::toolBarFromActions_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("buttons");
    // The action "价格" has the single category "商品", so it shows in both modules whose names
    // contain it. Its separator only follows it in those modules.
    QTest::newRow("goods data") << "商品资料" << QStringList{"新增", "价格", "|", "打印"};
    QTest::newRow("goods types") << "商品类型" << QStringList{"新增", "价格", "|", "打印"};
    // "往来" has the category "客户", so among these modules it shows only in client data.
    QTest::newRow("client data") << "客户资料" << QStringList{"新增", "往来", "打印"};
    // A list of captions shows the action in exactly the modules it names.
    QTest::newRow("sales") << "销售管理" << QStringList{"新增", "审核", "打印"};
    QTest::newRow("transfers") << "调拨管理" << QStringList{"新增", "审核", "打印"};
    QTest::newRow("production plans") << "生产计划管理" << QStringList{"新增", "打印"};
    // "销售" is only part of the listed name "销售管理", so "审核" stays hidden.
    QTest::newRow("part of a listed name") << "销售" << QStringList{"新增", "打印"};
}

void TestSession::toolBarFromActions() {
    QFETCH(QString, module);
    QFETCH(QStringList, buttons);
    // A hand-built `TOperation` with administrator values, so this test needs no database.
    TOperation op("-1", "系统管理员", "-1");
    QToolBar bar;
    // A design-time button that must be gone from the result, because the bar is rebuilt from the
    // given actions alone.
    bar.addAction("设计时的按钮");
    QList<QAction*> actions;
    // Makes an action owned by the bar, so it is deleted with it. An empty category leaves the
    // property unset, and such actions show in every module.
    auto add = [&](const QString& text, const QString& category) {
        auto* a = new QAction(text, &bar);
        if (!category.isEmpty())
            a->setProperty("category", category);
        actions << a;
        return a;
    };
    add("新增", "");
    add("价格", "商品");
    add("往来", "客户");
    add("审核", "原料进货管理,代理产品进货管理,生产入库管理,销售管理,调拨管理");
    // An action that carries a "|" hint is expected to appear as a separator, and only where its
    // category "商品" applies.
    add("-", "商品")->setProperty("hint", "|");
    add("隐藏", "")->setVisible(false);
    add("打印", "");
    op.InitActionToToolButton(&bar, actions, module);
    QCOMPARE(actionTexts(&bar), buttons);
    // Every button the bar builds must also use the pointing-hand cursor.
    for (QAction* a : bar.actions())
        if (!a->isSeparator())
            QCOMPARE(bar.widgetForAction(a)->cursor().shape(), Qt::PointingHandCursor);
}

void TestSession::tipsAndDetailRows() {
    QFETCH(int, engine);
    Fixture f(engine);
    QVERIFY(f.soft->CheckLogin("admin", "secret"));
    TOperation* op = f.soft->Operation();
    // The text contains straight quotes, and the empty show time is expected to be stored as NULL.
    op->InsertDataToTips("库存", "商品'A'不足", "2", "");
    op->InsertDataToTips("合同", "到期", "1.5", "2026-03-05 08:30:00");
    TVnQuery tips;
    f.t.db().Query("select * from App_Tips order by TipsId", {}, tips);
    QCOMPARE(tips.RecordCount(), 2);
    QCOMPARE(tips.FieldByName("TipsNr").AsString(), QString("商品'A'不足"));
    QCOMPARE(tips.FieldByName("ViewFlag").AsInteger(), 0);
    QCOMPARE(tips.FieldByName("TimeFlag").AsFloat(), 2.0);
    QVERIFY(tips.FieldByName("ShowTime").IsNull());
    tips.Next();
    QCOMPARE(tips.FieldByName("TimeFlag").AsFloat(), 1.5);
    QCOMPARE(tips.FieldByName("ShowTime").AsString(), QString("2026-03-05 08:30:00"));
    // A time flag or show time that is not a valid value raises `TDbError`. Neither bad call adds
    // a row, so the count stays 2.
    QVERIFY_THROWS_EXCEPTION(TDbError, op->InsertDataToTips("x", "y", "1);drop table App_Tips;--", ""));
    QVERIFY_THROWS_EXCEPTION(TDbError, op->InsertDataToTips("x", "y", "1", "明天"));
    QCOMPARE(f.count("select count(*) from App_Tips"), 2);

    // A field map for "销售明细": target field = source field. A value starting with "@" is a literal,
    // so "SaleUnit" gets "件".
    f.home.writeFile("Config/DetailData_Mui.ini",
                     "[销售明细]\nGoodsId_Sa=Goods_Id\nGoodsName=GoodsName\nSaleUnit=@件\n");
    TVnQuery source;
    source.SetData({"Goods_Id", "GoodsName"}, {{11, "螺丝"}, {12, "螺母"}});
    // `First` then `Next` leaves the source on its second row, so the copies take goods 12 rather
    // than 11.
    source.First();
    source.Next();
    ListTarget target;
    op->AddDetailDataFromQr(target, source, "SaMain_Id", "77", "销售明细");
    // With an empty master field name the master id field is left out of the row.
    op->AddDetailDataFromQr(target, source, "", "", "销售明细");
    QCOMPARE(target.rows.size(), 2);
    const QVariantMap first = target.rows[0];
    QCOMPARE(first.value("GoodsId_Sa").toString(), QString("12"));
    QCOMPARE(first.value("GoodsName").toString(), QString("螺母"));
    QCOMPARE(first.value("SaleUnit").toString(), QString("件"));
    QCOMPARE(first.value("SaMain_Id").toString(), QString("77"));
    QVERIFY(!target.rows[1].contains("SaMain_Id"));
    // Each row draws its own id from the counter.
    QCOMPARE(target.rows[1].value("SaDetail_Id").toLongLong(), first.value("SaDetail_Id").toLongLong() + 1);
}

void TestSession::checkLoginCommand() {
    QFETCH(int, engine);
    Fixture f(engine);
    struct Case {
        QStringList args;
        QString password;
        int code;
        QString said;
    };
    // Each case gives the arguments, the password passed through the environment, the expected
    // exit code (0 logged in, 1 refused) and text the output must contain.
    const QList<Case> cases{
        {{"--user", "admin", "check-login"}, "secret", 0, "登录成功：系统管理员"},
        {{"--user", "系统管理员", "check-login"}, " secret ", 0, "登录成功：系统管理员"},
        {{"--user", "admin", "check-login"}, "wrong", 1, "用户名或密码不正确，请您重新输入！"},
        {{"--user", "x') or ('1'='1", "check-login"}, "secret", 1, "您的代码未登记，请与系统管理员联系。"},
        {{"check-login"}, "secret", 1, "操作员名称或代码不能空。"},
    };
    for (const Case& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VNDESK_PASSWORD", c.password);
        p.setProcessEnvironment(env);
        // The program is taken from the build directory named by `VNDESK_BUILD_HOME` and pointed
        // at this fixture's home, so it reads the same database.
        p.start(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/vnadmin",
                QStringList{"--home", f.home.path()} + c.args);
        QVERIFY(p.waitForFinished(60000));
        // Standard output and standard error are joined, because the message may come on either
        // one.
        const QString said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(said.contains(c.said), qPrintable(said));
        QCOMPARE(p.exitCode(), c.code);
    }
    // Without a database the command fails before any login.
    TestHome empty;
    QProcess p;
    // An empty home has no database, and the command must exit with code 3 instead of the refusal
    // code 1.
    p.start(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/vnadmin",
            {"--home", empty.path(), "--user", "admin", "check-login"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 3);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
