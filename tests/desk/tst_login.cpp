/*
 * Drives the login dialog TfrmLogin inside the test process and checks what each path leaves
 * behind: the 登录系统 record in APP_SysLog, the remembered DLOGIN entries in the option list file,
 * and the downloaded sections such as 付款方式 and headers. Each test builds its own LoginFixture
 * before any dialog, because the dialog reads the installed database, the settings files and
 * CurSoft as it is built. Dialog texts go to the recording message service, so a test reads the
 * last text and caption instead of a box appearing. Dialogs are shown and activated before keys
 * are sent, since the focus checks need an active window.
 */
#include "IniInfo.h"
#include "Md5.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "SecretStore.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include "frm_Login.h"
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// An installed database with the administrator's password, the shipped
// settings files and a session, as the program has them before login.
struct LoginFixture {
    TestHome home;
    RecordingMessageService messages;
    TestDatabase t;
    std::unique_ptr<TMySoft> soft;

    // The engine defaults to SQLite. Only PasswordHash::hash of the password is stored, so tests
    // type the plain password into the dialog.
    explicit LoginFixture(int engine = SqlDialect::SQLite, const QString& password = "secret")
        : t(SqlDialect::Engine(engine)) {
        home.copyDist();
        t.install(true);
        // User_Id -1 is the administrator row; executeReturnsTheResult expects UserId "-1" after
        // logging in as admin.
        t.db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash(password)});
        soft = std::make_unique<TMySoft>();
        // CurSoft points at the object that soft owns, so it is valid only while this fixture
        // lives.
        CurSoft = soft.get();
    }
    QString remembered(const QString& key) const {
        return IniInfo::ReadString(IniInfo::OptionListIni(), "DLOGIN", key, "<none>");
    }
    // Counts only login records: refusals and cancel expect 0, and two successful logins in one
    // test expect 2.
    int logins() {
        return t.db().ScalarQuery("select count(*) from APP_SysLog where LogType='登录系统'").AsInteger();
    }
};

// Returns false if the window never became active; every caller wraps it in QVERIFY.
bool showActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void loginWithEnterKeys_data() { TestDatabase::addEngineRows(); }
    void loginWithEnterKeys();
    void refusalsKeepTheDialogOpen_data();
    void refusalsKeepTheDialogOpen();
    void rememberedPasswordIsSealed();
    void legacyRememberedPasswordIsRead_data();
    void legacyRememberedPasswordIsRead();
    void failedDownloadsGiveNoLogin();
    void downloadsFollowTheFlags();
    void cancelAndPicture();
    void executeReturnsTheResult();
};

// Return in the user box moves focus to the password, and Return there submits. A successful login
// hides and accepts the dialog, writes one log row under the real name, downloads the 付款方式 options
// and six headers, and remembers the user without a password.
void TestLogin::loginWithEnterKeys() {
    QFETCH(int, engine);
    LoginFixture f(engine);
    TfrmLogin dlg;
    QVERIFY(showActive(&dlg));
    QVERIFY(dlg.edUser->findText("admin") >= 0);
    // admin is listed in the combo, but no user is preselected on a first start.
    QCOMPARE(dlg.edUser->currentText(), QString());
    QCOMPARE(dlg.lbSoftName->text(), QString("进销存管理系统"));
    QCOMPARE(QApplication::focusWidget(), dlg.edUser);
    QTest::keyClicks(dlg.edUser, "admin");
    QTest::keyClick(dlg.edUser, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg.edMm);
    QTest::keyClicks(dlg.edMm, "secret");
    QTest::keyClick(dlg.edMm, Qt::Key_Return);

    QVERIFY(dlg.Login());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QVERIFY(f.messages.messages.isEmpty());
    TVnQuery log;
    f.t.db().Query("select * from APP_SysLog where LogType='登录系统'", {}, log);
    QCOMPARE(log.RecordCount(), 1);
    QCOMPARE(log.FieldByName("LogUser").AsString(), QString("系统管理员"));
    QCOMPARE(log.FieldByName("LogRemark").AsString(), "登录电脑:" + SysInfo::GetNowComputerName());
    QCOMPARE(IniInfo::ReadSection(IniInfo::OptionListIni(), "付款方式").value(0), QString("现金"));
    QCOMPARE(IniInfo::ReadSection(IniInfo::MainIni(), "headers").size(), 6);
    QCOMPARE(f.remembered("DUN"), QString("admin"));
    QCOMPARE(f.remembered("CFLAG"), QString("N"));
    QCOMPARE(f.remembered("DPW"), QString());
}

// A password of one space counts as empty. Captions separate the checks made on the fields (连接)
// from the ones made against the database (登录).
void TestLogin::refusalsKeepTheDialogOpen_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no user") << ""
                             << "secret"
                             << "操作员名称或代码不能空。"
                             << "连接";
    QTest::newRow("no password") << "admin"
                                 << " "
                                 << "操作员口令不能空。"
                                 << "连接";
    QTest::newRow("unknown user") << "nobody"
                                  << "secret"
                                  << "您的代码未登记，请与系统管理员联系。"
                                  << "登录";
    QTest::newRow("wrong password") << "admin"
                                    << "secre"
                                    << "用户名或密码不正确，请您重新输入！"
                                    << "登录";
}

void TestLogin::refusalsKeepTheDialogOpen() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    LoginFixture f;
    TfrmLogin dlg;
    QVERIFY(showActive(&dlg));
    dlg.edUser->setEditText(user);
    dlg.edMm->setText(password);
    // Even with the remember box checked, a refused login must write no DLOGIN section.
    dlg.cbPsw->setChecked(true);
    // Seeds a stale headers entry, so the final compare shows that no download ran on refusal.
    IniInfo::WriteString(IniInfo::MainIni(), "headers", "旧分组", "");
    const QStringList headersBefore = IniInfo::ReadSection(IniInfo::MainIni(), "headers");
    QTest::mouseClick(dlg.abtnLogin, Qt::LeftButton);
    QVERIFY(!dlg.Login());
    QVERIFY(dlg.isVisible());
    QCOMPARE(f.messages.lastText(), message);
    QCOMPARE(f.messages.lastCaption(), caption);
    QVERIFY(dlg.lbTips->isHidden());
    QCOMPARE(dlg.edUser->currentText(), user);
    QCOMPARE(f.logins(), 0);
    QVERIFY(!IniInfo::SectionExists(IniInfo::OptionListIni(), "DLOGIN"));
    QVERIFY(!IniInfo::SectionExists(IniInfo::OptionListIni(), "付款方式"));
    QCOMPARE(IniInfo::ReadSection(IniInfo::MainIni(), "headers"), headersBefore);
}

// The first login with the box checked stores the password sealed and sets CFLAG to Y. The second
// dialog loads the user, the box and the password, and puts focus on the password. Unchecking the
// box then clears DPW and sets CFLAG to N on the next login.
void TestLogin::rememberedPasswordIsSealed() {
    const QString password = "密码ab";
    LoginFixture f(SqlDialect::SQLite, password);
    {
        TfrmLogin dlg;
        QVERIFY(showActive(&dlg));
        dlg.edUser->setEditText("admin");
        dlg.edMm->setText(password);
        QTest::mouseClick(dlg.cbPsw, Qt::LeftButton);
        QVERIFY(dlg.cbPsw->isChecked());
        QTest::mouseClick(dlg.abtnLogin, Qt::LeftButton);
        QVERIFY(dlg.Login());
    }
    const QString sealed = f.remembered("DPW");
    QVERIFY(SecretStore::isSealed(sealed));
    QVERIFY(!sealed.contains(password));
    QCOMPARE(f.remembered("CFLAG"), QString("Y"));
    {
        TfrmLogin dlg;
        QVERIFY(showActive(&dlg));
        QCOMPARE(dlg.edUser->currentText(), QString("admin"));
        QVERIFY(dlg.cbPsw->isChecked());
        QCOMPARE(dlg.edMm->text(), password);
        QCOMPARE(QApplication::focusWidget(), dlg.edMm);
        QTest::mouseClick(dlg.cbPsw, Qt::LeftButton);
        dlg.edMm->setFocus();
        QTest::keyClick(dlg.edMm, Qt::Key_Return);
        QVERIFY(dlg.Login());
    }
    QCOMPARE(f.remembered("CFLAG"), QString("N"));
    QCOMPARE(f.remembered("DPW"), QString());
    QCOMPARE(f.remembered("DUN"), QString("admin"));
    QCOMPARE(f.logins(), 2);
}

void TestLogin::legacyRememberedPasswordIsRead_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // A remembered value in the older cipher form is shown as plain text and, after login, is
    // written back sealed.
    QTest::newRow("legacy cipher") << "Y" << Md5::GetEncryptStr("secret", "QuillStamp") << "secret";
    QTest::newRow("remembered but empty") << "Y"
                                          << ""
                                          << "";
    QTest::newRow("not remembered") << "N" << Md5::GetEncryptStr("secret", "QuillStamp") << "";
}

void TestLogin::legacyRememberedPasswordIsRead() {
    QFETCH(QString, flag);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    LoginFixture f;
    const QString file = IniInfo::OptionListIni();
    IniInfo::WriteString(file, "DLOGIN", "DUN", "admin");
    IniInfo::WriteString(file, "DLOGIN", "CFLAG", flag);
    IniInfo::WriteString(file, "DLOGIN", "DPW", stored);
    TfrmLogin dlg;
    QVERIFY(showActive(&dlg));
    QCOMPARE(dlg.edMm->text(), shown);
    QCOMPARE(dlg.cbPsw->isChecked(), flag == "Y");
    // Rows that show no password only check what is displayed; no login follows.
    if (shown.isEmpty())
        return;
    QTest::mouseClick(dlg.abtnLogin, Qt::LeftButton);
    QVERIFY(dlg.Login());
    QVERIFY(SecretStore::isSealed(f.remembered("DPW")));
}

void TestLogin::failedDownloadsGiveNoLogin() {
    LoginFixture f;
    // With APP_SysLog gone the login cannot finish. The dialog reports under caption 错误, stays
    // open, hides the tips and remembers nothing.
    f.t.db().Exec("drop table APP_SysLog");
    TfrmLogin dlg;
    QVERIFY(showActive(&dlg));
    dlg.edUser->setEditText("admin");
    dlg.edMm->setText("secret");
    QTest::mouseClick(dlg.abtnLogin, Qt::LeftButton);
    QVERIFY(!dlg.Login());
    QVERIFY(dlg.isVisible());
    QCOMPARE(f.messages.lastCaption(), QString("错误"));
    QVERIFY(dlg.lbTips->isHidden());
    QVERIFY(!IniInfo::SectionExists(IniInfo::OptionListIni(), "DLOGIN"));
}

void TestLogin::downloadsFollowTheFlags() {
    LoginFixture f;
    const QString file = IniInfo::OptionListIni();
    IniInfo::WriteString(file, "LoginFlag", "DownLoadOptions", "N");
    // The key is spelled as the dialog reads it. The lowercase "n" still leaves the headers
    // download on, so the stale 旧分组 entry is replaced.
    IniInfo::WriteString(file, "LoginFlag", "DowmLoadOutLookParameter", "n");
    IniInfo::WriteString(IniInfo::MainIni(), "headers", "旧分组", "");
    TfrmLogin dlg;
    QVERIFY(showActive(&dlg));
    // Logging in by real name stores that name, not the login code, as DUN.
    dlg.edUser->setEditText("系统管理员");
    dlg.edMm->setText("secret");
    QTest::mouseClick(dlg.abtnLogin, Qt::LeftButton);
    QVERIFY(dlg.Login());
    QVERIFY(!IniInfo::SectionExists(file, "付款方式"));
    // Only "N" switches a download off.
    QVERIFY(!IniInfo::ReadSection(IniInfo::MainIni(), "headers").contains("旧分组"));
    QCOMPARE(f.remembered("DUN"), QString("系统管理员"));
}

void TestLogin::cancelAndPicture() {
    LoginFixture f;
    // A picture at Sys/HqLogin.jpg replaces the soft name label with the image, in a dialog of
    // fixed size 475x275.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(f.home.file("Sys/HqLogin.jpg"), "JPG"));
    TfrmLogin dlg;
    QVERIFY(showActive(&dlg));
    QVERIFY(dlg.lbSoftName->isHidden());
    QVERIFY(dlg.ImgLogin->isVisible());
    QCOMPARE(dlg.windowTitle(), QString("登录"));
    QCOMPARE(dlg.size(), QSize(475, 275));
    dlg.edUser->setEditText("admin");
    dlg.edMm->setText("secret");
    // Cancel hides the dialog with Login() false and writes no login record.
    QTest::mouseClick(dlg.abtnCancel, Qt::LeftButton);
    QVERIFY(!dlg.Login());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(f.logins(), 0);
}

void TestLogin::executeReturnsTheResult() {
    LoginFixture f;
    bool typed = false;
    // A zero timeout fires once Execute has entered its modal loop. The lambda finds the active
    // modal login dialog, fills it and clicks login. typed shows that it really found the dialog,
    // rather than Execute returning on its own.
    QTimer::singleShot(0, [&typed] {
        auto* dlg = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        typed = true;
        dlg->edUser->setEditText("admin");
        dlg->edMm->setText("secret");
        dlg->abtnLogin->click();
    });
    QVERIFY(TfrmLogin::Execute());
    QVERIFY(typed);
    QCOMPARE(CurSoft->FInfo.UserId, QString("-1"));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
