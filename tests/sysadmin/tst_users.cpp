#include "AdminChange.h"
#include "AdminFixture.h"
#include "IniInfo.h"
#include "LoginGuard.h"
#include "UserAdmin.h"
#include "VnEntityManager.h"
#include "VnadminRun.h"
#include "frm_Login.h"
#include "frm_UserAdd.h"
#include "frm_UserMain.h"
#include "frm_UserPwGl.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");
const QString kDefault = QStringLiteral("807315");

QString stored(AdminFixture& f, qint64 userId) {
    return f.text("select UserPassword from APP_User where User_Id=?", {userId});
}

int mustChange(AdminFixture& f, qint64 userId) {
    return f.count("select MustChangePsw from APP_User where User_Id=?", {userId});
}

int failedLogins(AdminFixture& f) {
    return f.count("select count(*) from APP_SysLog where LogType=?", {QStringLiteral("登录失败")});
}

void selectUser(TfrmUserMain& list, const QString& name) {
    for (int row = 0; row < list.dbgUser->rowCount(); ++row)
        if (list.dbgUser->item(row, 1)->text() == name)
            list.SelectRow(row);
}

// Answers the password dialog that the login opens, then saves or cancels it.
void answerPasswordDialog(const QString& oldPassword, const QString& newPassword, bool save) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<TfrmUserPwGl*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->edOld->setText(oldPassword);
        dialog->edNew->setText(newPassword);
        dialog->edConfirm->setText(newPassword);
        if (save)
            dialog->SaveClick();
        else
            dialog->reject();
    });
}

} // namespace

class TestUsers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void ownPasswordChecks_data();
    void ownPasswordChecks();
    void waitGrowsAfterFiveFailures_data();
    void waitGrowsAfterFiveFailures();
    void resetNeedsRightAndOwnPassword_data();
    void resetNeedsRightAndOwnPassword();
    void loginAsksForTheNewPassword_data() { TestDatabase::addEngineRows(); }
    void loginAsksForTheNewPassword();
    void legacyDigests_data();
    void legacyDigests();
    void failedLoginsWaitAndAreLogged_data() { TestDatabase::addEngineRows(); }
    void failedLoginsWaitAndAreLogged();
    void userDialogAddsAndEdits_data() { TestDatabase::addEngineRows(); }
    void userDialogAddsAndEdits();
    void commandLine_data() { TestDatabase::addEngineRows(); }
    void commandLine();
};

void TestUsers::ownPasswordChecks_data() {
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("confirmTyped");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    QTest::newRow("no old password") << " "
                                     << "a"
                                     << "a"
                                     << "对不起，请输入旧密码！" << 0;
    QTest::newRow("wrong old password") << "px"
                                        << "a"
                                        << "a"
                                        << "对不起，旧密码错误，请重新输入！" << 0;
    QTest::newRow("no new password") << "pw"
                                     << ""
                                     << "a"
                                     << "对不起，请输入新密码！" << 1;
    QTest::newRow("no confirmation") << "pw"
                                     << "a"
                                     << " "
                                     << "对不起，请确认新密码！" << 2;
    QTest::newRow("confirmation differs") << "pw"
                                          << "a"
                                          << "b"
                                          << "对不起，新密码与确认新密码不相同！" << 2;
    QTest::newRow("same as the old one") << "pw"
                                         << " pw"
                                         << "pw "
                                         << "对不起，新密码不能与旧密码相同！" << 1;
    QTest::newRow("blanks at the ends do not count") << " pw "
                                                     << " new "
                                                     << "new"
                                                     << "" << -1;
}

void TestUsers::ownPasswordChecks() {
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, confirmTyped);
    QFETCH(QString, message);
    QFETCH(int, field);
    static const QString hash = PasswordHash::hash("pw");
    int at = -1;
    QCOMPARE(UserAdmin::OwnPasswordProblem(hash, oldTyped, newTyped, confirmTyped, &at), message);
    QCOMPARE(at, field);
}

void TestUsers::waitGrowsAfterFiveFailures_data() {
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("seconds");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("four") << 4 << 0;
    QTest::newRow("five") << 5 << 1;
    QTest::newRow("six") << 6 << 2;
    QTest::newRow("ten") << 10 << 32;
    QTest::newRow("thirteen") << 13 << 256;
    QTest::newRow("fourteen: capped") << 14 << 300;
    QTest::newRow("many") << 1000 << 300;
}

void TestUsers::waitGrowsAfterFiveFailures() {
    QFETCH(int, failures);
    QFETCH(int, seconds);
    QCOMPARE(TLoginGuard::WaitSeconds(failures), seconds);
}

void TestUsers::resetNeedsRightAndOwnPassword_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QString>("ownPassword");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reset");
    for (auto engine : TestDatabase::engines()) {
        const QString e = SqlDialect(engine).name() + ": ";
        QTest::newRow(qPrintable(e + "without the right")) << int(engine) << "op"
                                                           << "pw" << kNoRight << false;
        QTest::newRow(qPrintable(e + "own password wrong")) << int(engine) << "admin"
                                                            << "px"
                                                            << "密码不正确，请您重新输入！" << false;
        QTest::newRow(qPrintable(e + "own password not typed"))
            << int(engine) << "admin"
            << ""
            << "请输入您自己的登录密码以确认该操作。" << false;
        QTest::newRow(qPrintable(e + "right and own password"))
            << int(engine) << "admin"
            << "pw"
            << "已成功进行该操作。该操作员下次登录时须设置新密码。" << true;
    }
}

// "恢复为默认密码" needs 系统设置 and the acting user's own password; the
// default password is never shown, and the user must replace it.
void TestUsers::resetNeedsRightAndOwnPassword() {
    QFETCH(int, engine);
    QFETCH(QString, actor);
    QFETCH(QString, ownPassword);
    QFETCH(QString, message);
    QFETCH(bool, reset);
    AdminFixture f(engine);
    f.db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User,UserOrder) "
                "values(3,'clerk','Clerk',?,2,2)",
                {PasswordHash::hash("mine")});
    f.grant(2, AdminRight::Personal);
    QVERIFY(f.login(actor));
    const QString before = stored(f, 3);

    TfrmUserMain list;
    list.LoadUsers();
    selectUser(list, "clerk");
    list.AskOwnPassword = [ownPassword] { return ownPassword; };
    f.messages.answers.enqueue(true);
    QCOMPARE(list.ResetPswClick(), reset);
    QCOMPARE(f.messages.lastText(), message);
    QVERIFY(!f.texts().join('|').contains(kDefault));
    QCOMPARE(stored(f, 3) != before, reset);
    QCOMPARE(mustChange(f, 3), reset ? 1 : 0);
    if (reset) {
        QVERIFY(PasswordHash::verify(stored(f, 3), kDefault));
        QVERIFY(!PasswordHash::isLegacy(stored(f, 3)));
    }
}

// A user whose password was reset logs in, and the login dialog asks for
// his own password before the program goes on; cancelling stops the login.
void TestUsers::loginAsksForTheNewPassword() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    UserAdmin::SetPasswordByAdministrator(&f.db(), 2, kDefault);
    f.soft = std::make_unique<TMySoft>();
    CurSoft = f.soft.get();

    {
        TfrmLogin login;
        login.edUser->setEditText("op");
        login.edMm->setText(kDefault);
        answerPasswordDialog(kDefault, "fresh", false);
        login.abtnLoginClick();
        QVERIFY(!login.Login());
        QCOMPARE(f.messages.lastText(), QStringLiteral("您需要先设置新密码才能进入系统。"));
        QCOMPARE(mustChange(f, 2), 1);
    }
    {
        TfrmLogin login;
        login.edUser->setEditText("op");
        login.edMm->setText(kDefault);
        answerPasswordDialog(kDefault, "fresh", true);
        login.abtnLoginClick();
        QVERIFY(login.Login());
        QCOMPARE(mustChange(f, 2), 0);
    }
    QVERIFY(f.login("op", "fresh"));
    QVERIFY(!TLoginGuard::MustChangePassword(&f.db(), 2));
    QVERIFY(!f.login("op", kDefault));
}

void TestUsers::legacyDigests_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("accepted");
    for (auto engine : TestDatabase::engines()) {
        const QString e = SqlDialect(engine).name() + ": ";
        QTest::newRow(qPrintable(e + "not set")) << int(engine) << QString() << true;
        QTest::newRow(qPrintable(e + "Y")) << int(engine) << "Y" << true;
        QTest::newRow(qPrintable(e + "N")) << int(engine) << "N" << false;
        QTest::newRow(qPrintable(e + "n")) << int(engine) << "n" << false;
    }
}

// A user still on the legacy digest is marked in the list and in
// vnadmin; [Security] AcceptLegacyDigests=N refuses such a login.
void TestUsers::legacyDigests() {
    QFETCH(int, engine);
    QFETCH(QString, setting);
    QFETCH(bool, accepted);
    AdminFixture f(engine);
    f.db().Exec("update APP_User set UserPassword=? where User_Id=2", {PasswordHash::legacyDigest("secret")});
    if (!setting.isEmpty())
        IniInfo::WriteString(IniInfo::ConfigIni(), "Security", "AcceptLegacyDigests", setting);

    QVERIFY(f.login("admin"));
    TfrmUserMain list;
    list.LoadUsers();
    selectUser(list, "op");
    QCOMPARE(list.dbgUser->item(list.dbgUser->currentRow(), 6)->text(), QStringLiteral("旧密码格式"));

    const int logged = failedLogins(f);
    QCOMPARE(f.login("op", "secret"), accepted);
    QCOMPARE(PasswordHash::isLegacy(stored(f, 2)), !accepted); // rehashed on a login
    if (!accepted) {
        QCOMPARE(f.messages.lastText(),
                 QStringLiteral("该操作员的密码仍是旧格式，系统已不再接受，请与系统管理员联系重设密码。"));
        QCOMPARE(failedLogins(f), logged + 1);
    }
}

// Five failures in a row make the name wait, on every workstation; each
// failure is logged with the workstation; a success clears the count.
void TestUsers::failedLoginsWaitAndAreLogged() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!f.login("op", "wrong"));
    QVERIFY(f.db().ScalarQuery("select LoginLockedUntil from APP_User where User_Id=2").IsNull());
    QVERIFY(!f.login("op", "wrong"));
    QCOMPARE(f.count("select LoginFailCount from APP_User where User_Id=2"), 5);
    QVERIFY(!f.db().ScalarQuery("select LoginLockedUntil from APP_User where User_Id=2").IsNull());
    QCOMPARE(failedLogins(f), 5);
    QVERIFY(f.text("select LogRemark from APP_SysLog where LogType=? order by Log_Id",
                   {QStringLiteral("登录失败")})
                .endsWith(QStringLiteral("登录电脑:") + SysInfo::GetNowComputerName()));
    QCOMPARE(f.text("select LogUser from APP_SysLog where LogType=?", {QStringLiteral("登录失败")}),
             QString("op"));

    // While the name waits, even the right password is refused.
    const qint64 later = f.db().GetServerTime().toSecsSinceEpoch() + 120;
    f.db().Exec("update APP_User set LoginLockedUntil=? where User_Id=2", {later});
    QVERIFY(!f.login("op"));
    QVERIFY(f.messages.lastText().startsWith(QStringLiteral("该操作员连续登录失败的次数过多，请在")));
    QCOMPARE(failedLogins(f), 6);
    QVERIFY(f.login("admin")); // other names are not affected

    f.db().Exec("update APP_User set LoginLockedUntil=? where User_Id=2", {later - 240});
    QVERIFY(f.login("op"));
    QCOMPARE(f.count("select LoginFailCount from APP_User where User_Id=2"), 0);
    QVERIFY(f.db().ScalarQuery("select LoginLockedUntil from APP_User where User_Id=2").IsNull());

    QVERIFY(!f.login("nobody", "x"));
    QCOMPARE(failedLogins(f), 7);
}

// The user dialog: a new user gets the default password (never shown) and
// must change it; editing never writes the password back.
void TestUsers::userDialogAddsAndEdits() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    QVERIFY(f.login("admin"));
    TfrmUserMain list;
    list.LoadUsers();

    TEntityManager manager;
    manager.DataSet = &list.qrUser;
    manager.SetCaption(QStringLiteral("操作员管理"));
    manager.GetIniParams();
    {
        TfrmUserAdd form;
        form.FEntityManager = &manager;
        form.FAction = faAdd;
        QVERIFY(form.DoShow());
        QVERIFY(!form.gbBase->title().contains(kDefault));
        QCOMPARE(form.UserOrderW->value(), 2); // op has 1; the built-in admin does not count
        form.UserNameW->setText("clerk");
        form.TureNameW->setText(QStringLiteral("张三"));
        form.cbRole->setCurrentIndex(form.cbRole->findData(qint64(2)));
        QVERIFY(form.SaveClick());
    }
    const qint64 id = UserAdmin::UserIdByName(&f.db(), "clerk");
    QVERIFY(id > 0);
    QCOMPARE(f.count("select RoleId_User from APP_User where User_Id=?", {id}), 2);
    QCOMPARE(mustChange(f, id), 1);
    QVERIFY(PasswordHash::verify(stored(f, id), kDefault));

    list.LoadUsers();
    selectUser(list, "clerk");
    TfrmUserAdd form;
    form.FEntityManager = &manager;
    form.FAction = faEdit;
    QVERIFY(form.DoShow());
    QCOMPARE(form.cbRole->currentText(), QStringLiteral("操作员"));
    // The user changes his password while the administrator edits the record.
    UserAdmin::SetOwnPassword(&f.db(), id, "own");
    form.TureNameW->setText(QStringLiteral("张三丰"));
    QVERIFY(form.SaveClick());
    QCOMPARE(f.text("select TureName from APP_User where User_Id=?", {id}), QStringLiteral("张三丰"));
    QVERIFY(PasswordHash::verify(stored(f, id), "own"));
    QCOMPARE(mustChange(f, id), 0);
}

// vnadmin user add / passwd / list, behind 系统设置 like the dialogs.
void TestUsers::commandLine() {
    QFETCH(int, engine);
    AdminFixture f(engine);
    f.db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User,UserOrder) "
                "values(4,'old','Old',?,2,4)",
                {PasswordHash::legacyDigest("x")});
    const VnadminVariables newPassword = {{"VNDESK_NEW_PASSWORD", "first"}};

    VnadminRun run =
        RunVnadmin(f.home, {"--user", "admin", "user", "add", "clerk", "--role", QStringLiteral("操作员")},
                   "pw", newPassword);
    QCOMPARE(run.code, 0);
    const qint64 id = UserAdmin::UserIdByName(&f.db(), "clerk");
    QVERIFY(id > 0);
    QCOMPARE(mustChange(f, id), 1);
    QVERIFY(PasswordHash::verify(stored(f, id), "first"));

    run = RunVnadmin(f.home, {"--user", "admin", "user", "add", "CLERK", "--role", QStringLiteral("操作员")},
                     "pw", newPassword);
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains(QStringLiteral("已存在")));
    run = RunVnadmin(f.home, {"--user", "admin", "user", "add", "x", "--role", "nope"}, "pw", newPassword);
    QCOMPARE(run.code, 1);

    UserAdmin::SetOwnPassword(&f.db(), id, "mine");
    run = RunVnadmin(f.home, {"--user", "admin", "user", "passwd", "clerk"}, "pw",
                     {{"VNDESK_NEW_PASSWORD", "second"}});
    QCOMPARE(run.code, 0);
    QVERIFY(PasswordHash::verify(stored(f, id), "second"));
    QCOMPARE(mustChange(f, id), 1);

    const qint64 later = f.db().GetServerTime().toSecsSinceEpoch() + 120;
    f.db().Exec("update APP_User set LoginLockedUntil=? where User_Id=4", {later});
    run = RunVnadmin(f.home, {"--user", "admin", "user", "list"}, "pw");
    QCOMPARE(run.code, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QString oldLine;
    for (const QString& line : lines)
        if (line.startsWith("4\t"))
            oldLine = line;
    QVERIFY2(oldLine.startsWith(QStringLiteral("4\told\tOld\t操作员\t旧密码格式\t")), qPrintable(run.out));
    QVERIFY(oldLine.endsWith(QDateTime::fromSecsSinceEpoch(later).toString("yyyy-MM-dd HH:mm:ss")));

    // Without 系统设置 nothing changes.
    run = RunVnadmin(f.home, {"--user", "op", "user", "passwd", "clerk"}, "pw",
                     {{"VNDESK_NEW_PASSWORD", "third"}});
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains(kNoRight) || run.out.contains(kNoRight));
    QVERIFY(PasswordHash::verify(stored(f, id), "second"));
}

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
