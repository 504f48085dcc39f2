// The main window's post-start steps with a logged-in session, on both
// engines: the update question, the caption, the grid-layout flag and the
// user's skin.
#include "DeskSession.h"
#include "IniInfo.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnSoft.h"
#include "VnWinSkin.h"
#include "frm_Main.h"
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

// Qt Test fixture for the main window after a successful login. QTEST_MAIN runs initTestCase once,
// then each test function once per row that its same-named _data function adds.
class TestMainSession : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any row of any test function.
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void postStartStepsWithASession_data();
    void postStartStepsWithASession();
    // The rows come from TestDatabase::addEngineRows, and the test fetches an int column named
    // "engine" from each of them.
    void databaseErrorOfTheUpdateCheckIsShown_data() { TestDatabase::addEngineRows(); }
    void databaseErrorOfTheUpdateCheckIsShown();
};

// Each engine gets four rows. An empty checkFlag means the CheckHaveUpdate key is never written.
// The rows show that only an exact upper-case "N" skips the update question: a missing key, "Y"
// and a lower-case "n" all ask it. In the "N" row the queued answer is never consumed.
void TestMainSession::postStartStepsWithASession_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("checkFlag");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    for (auto e : TestDatabase::engines()) {
        const QString name = SqlDialect(e).name();
        QTest::newRow(qPrintable(name + " flag missing, yes")) << int(e) << "" << true << true;
        QTest::newRow(qPrintable(name + " flag Y, no")) << int(e) << "Y" << false << true;
        QTest::newRow(qPrintable(name + " flag n, no")) << int(e) << "n" << false << true;
        QTest::newRow(qPrintable(name + " flag N")) << int(e) << "N" << true << false;
    }
}

// Trace for the row "flag Y, no": the question is asked once and answered false, so no update
// starts. MAINEXE/EXE stays empty, and the caption, grid flag and start page are still set.
void TestMainSession::postStartStepsWithASession() {
    QFETCH(int, engine);
    QFETCH(QString, checkFlag);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    TestHome home;
    TestDatabase t(static_cast<SqlDialect::Engine>(engine));
    QVERIFY(t.ok());
    // The password is set to the hash of "secret" so that CheckLogin("admin", "secret") below
    // succeeds. Skin 4 lets the test follow the value from the user row through DeskSession into
    // the window.
    t.install(true);
    t.db().Exec("update APP_User set UserPassword=?, MySkinId=? where User_Id=-1",
                {PasswordHash::hash("secret"), 4});
    // An update that no workstation has applied yet (UdComputerId NULL).
    t.db().Exec("insert into APP_SoftUpDate(SoftUpDate_Id,UdType,UdItem,UdItemValue) values(?,?,?,?)",
                {900, "软件升级", "程序文件", "Update/1"});
    // One group holding one item with image index 3, so the post-start steps have a first item to
    // open; the window should end with that single page.
    IniInfo::WriteString(IniInfo::MainIni(), "headers", "进销存业务", "");
    IniInfo::WriteString(IniInfo::MainIni(), "进销存业务", "销售管理", "3");
    if (!checkFlag.isEmpty())
        IniInfo::WriteString(IniInfo::OptionListIni(), "LoginFlag", "CheckHaveUpdate", checkFlag);

    // The answers queue supplies the reply to the next question shown; the recorder keeps every
    // message's text, caption and flags.
    RecordingMessageService messages;
    messages.answers.enqueue(answer);
    TMySoft soft;
    // CurSoft is set to point at the local soft. Reset is declared after soft, so its destructor
    // runs first and clears the pointer at every exit from this function, including an early
    // return from a failed QVERIFY.
    CurSoft = &soft;
    struct Reset {
        ~Reset() { CurSoft = nullptr; }
    } reset;
    QVERIFY(soft.CheckLogin("admin", "secret"));
    QCOMPARE(DeskSession::SkinId(), 4);

    // The window is built with the session's skin id, and the global skin data must then report
    // the same 4.
    TfrmMain w(DeskSession::SkinId());
    QCOMPARE(TSkinData::Current(), 4);
    // The spy is attached before show() so that a PostStartFinished emitted early is still
    // counted.
    QSignalSpy done(&w, &TfrmMain::PostStartFinished);
    w.resize(900, 600);
    w.show();
    QVERIFY(done.wait());

    QCOMPARE(messages.messages.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(messages.messages.first().text, QString("系统检测到需要更新文件,您是否确定更新?"));
        QCOMPARE(messages.messages.first().caption, QString("提示"));
        QVERIFY(messages.messages.first().question);
    }
    // Only a yes starts the update, which first names the program to restart.
    const bool updated = asked && answer;
    // The MAINEXE/EXE key is written only when an update actually starts, so it is empty exactly
    // when updated is false.
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "MAINEXE", "EXE").isEmpty(), !updated);
    QCOMPARE(w.windowTitle(), QString("进销存管理系统"));
    // With a logged-in session the grid-layout flag ends as "Y". tst_mainwindow shows it ends as
    // "N" when there is no session.
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "DBG_FMT", "FMT"), QString("Y"));
    QVERIFY(w.StatusText(1).startsWith("〖系统管理员〗登录时间："));
    QCOMPARE(w.Pager()->count(), 1);
    QCOMPARE(w.Pager()->tabText(0), QString("销售管理"));
}

// The update check reads APP_SoftUpDate, so dropping that table makes its query fail. The rest of
// the post-start steps must still run.
void TestMainSession::databaseErrorOfTheUpdateCheckIsShown() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase t(static_cast<SqlDialect::Engine>(engine));
    QVERIFY(t.ok());
    t.install(true);
    t.db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash("secret")});
    IniInfo::WriteString(IniInfo::MainIni(), "headers", "进销存业务", "");
    IniInfo::WriteString(IniInfo::MainIni(), "进销存业务", "销售管理", "3");
    RecordingMessageService messages;
    TMySoft soft;
    CurSoft = &soft;
    struct Reset {
        ~Reset() { CurSoft = nullptr; }
    } reset;
    QVERIFY(soft.CheckLogin("admin", "secret"));
    // The drop comes after CheckLogin so that the login itself runs against the complete schema.
    t.db().ExecuteSQL("drop table APP_SoftUpDate");

    TfrmMain w(DeskSession::SkinId());
    QSignalSpy done(&w, &TfrmMain::PostStartFinished);
    w.show();
    QVERIFY(done.wait());
    // The failed check is shown; the window still gets its start page,
    // caption and flag.
    QVERIFY(!messages.messages.isEmpty());
    // The error message is the last one recorded, and it is shown with the error icon.
    QCOMPARE(messages.messages.last().icon, MsgIcon::Error);
    QCOMPARE(w.Pager()->count(), 1);
    QCOMPARE(w.windowTitle(), QString("进销存管理系统"));
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "DBG_FMT", "FMT"), QString("Y"));
}

QTEST_MAIN(TestMainSession)
#include "tst_mainsession.moc"
