// The program from start to main window, in its own process, offscreen,
// against a demo installation made by vnadmin in a home outside the build
// folder; the login is typed into the dialog by the scripted start
// (vndesk_scripted.cpp), whose module packages lie in Plugin/ beside it.
#include "IniInfo.h"
#include "TestHome.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QStringList lines;
    QString line(const QString& prefix) const {
        for (const QString& l : lines)
            if (l.startsWith(prefix))
                return l.mid(prefix.size());
        return QString();
    }
    bool has(const QString& text) const { return lines.contains(text); }
};

Run runDesk(const QString& home, const QString& user, const QString& password) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VNDESK_TEST_USER", user);
    env.insert("VNDESK_TEST_PASSWORD", password);
    env.remove("VNDESK_HOME");
    p.setProcessEnvironment(env);
    p.start(VN_SCRIPTED_DESK, {"--home", home});
    Run run;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    if (!errors.trimmed().isEmpty())
        qInfo().noquote() << errors;
    return run;
}

} // namespace

class TestDeskStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loginReachesTheMainWindow_data();
    void loginReachesTheMainWindow();
    void refusedLoginShowsNoMainWindow();
    void noConnectionEndsBeforeTheLogin();
    void emptyDatabaseFileIsRefused();

private:
    TestHome m_home;
};

void TestDeskStart::initTestCase() {
    QProcess init;
    init.start(VN_ADMIN, {"--home", m_home.path(), "init", "--demo"});
    QVERIFY(init.waitForFinished(300000));
    QVERIFY2(init.exitCode() == 0, init.readAllStandardError().constData());
    // The home holds data and settings only; module packages are program code.
    QVERIFY(
        !m_home.path().startsWith(QDir(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/..").canonicalPath()));
    QVERIFY(QFile::exists(m_home.file("Config/SYS_HQ.ini")));
    QVERIFY(QFile::exists(m_home.file("Sys/VnTop.jpg")));
    QVERIFY(!QFileInfo::exists(m_home.file("Plugin")));
    // The test module serves the start item, so the run shows a frame with its command.
    IniInfo::WriteString(IniInfo::MainIni(), "插件名称", "销售管理", "Test_DemoGLYWPlugin");
    IniInfo::WriteString(IniInfo::MainIni(), "开始启动", "Item", "销售管理");
}

void TestDeskStart::loginReachesTheMainWindow_data() {
    QTest::addColumn<QString>("user");
    QTest::newRow("login code") << "admin";
    QTest::newRow("real name") << "系统管理员";
}

void TestDeskStart::loginReachesTheMainWindow() {
    QFETCH(QString, user);
    const Run run = runDesk(m_home.path(), user, "807315");
    QVERIFY2(run.has("MAINWINDOW"), qPrintable(run.lines.join('\n')));
    QCOMPARE(run.line("LOGIN DIALOG: "), QString("登录"));
    QVERIFY(!run.has("LOGIN STILL OPEN"));
    QCOMPARE(run.line("TITLE: "), QString("进销存管理系统"));
    // The administrator holds every group of the catalogue.
    QCOMPARE(run.line("GROUPS: "), QString("进销存业务|商品资料|基础资料|库存查询|查询提醒|系统维护"));
    QCOMPARE(run.line("ITEMS: "), QString("21"));
    QCOMPARE(run.line("PAGES: "), QString("销售管理"));
    QCOMPARE(run.line("FRAME: "), QString("销售管理"));
    // Packages from the program's Plugin/ folder: the test module and a real one.
    QCOMPARE(run.line("MODULES: "), QString("Std_GenQueryPlugin|Test_DemoGLYWPlugin"));
    // Approvals made in this session carry the user's real name, until it ends.
    QCOMPARE(run.line("APPROVER: "), QString("系统管理员"));
    QVERIFY(run.has("APPROVER AFTER EXIT: "));
    QCOMPARE(run.line("QT TEXTS: "), QString("查找范围：|取消|一月"));
    QVERIFY2(run.line("STATUS: ").startsWith("〖系统管理员〗登录时间："), qPrintable(run.line("STATUS: ")));
    QCOMPARE(run.line("EXIT: "), QString("0"));
    QCOMPARE(run.exitCode, 0);
}

void TestDeskStart::refusedLoginShowsNoMainWindow() {
    const Run run = runDesk(m_home.path(), "admin", "wrong-password");
    QVERIFY2(run.has("LOGIN STILL OPEN"), qPrintable(run.lines.join('\n')));
    QVERIFY(!run.line("MESSAGE: ").isEmpty());
    QVERIFY(!run.has("MAINWINDOW"));
    QCOMPARE(run.exitCode, 0);
}

void TestDeskStart::noConnectionEndsBeforeTheLogin() {
    QTemporaryDir empty;
    const Run run = runDesk(empty.path(), "admin", "807315");
    // The message says what is missing and how to set it.
    const QString message = run.line("MESSAGE: ");
    QVERIFY2(message.startsWith("连接错误！没有数据库连接设置") &&
                 message.contains("vnadmin --home " + empty.path()),
             qPrintable(message));
    QVERIFY(run.line("LOGIN DIALOG: ").isEmpty());
    QVERIFY(!run.has("MAINWINDOW"));
    QCOMPARE(run.exitCode, 1);
}

// A database file emptied by a failed copy is refused with the reason; it is
// never started as a new database.
void TestDeskStart::emptyDatabaseFileIsRefused() {
    QTemporaryDir home;
    QVERIFY(QDir().mkpath(home.filePath("Config")));
    QVERIFY(QFile::copy(m_home.file("Config/Config.ini"), home.filePath("Config/Config.ini")));
    QFile empty(home.filePath("vndesk.db"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const Run run = runDesk(home.path(), "admin", "807315");
    QCOMPARE(run.line("MESSAGE: "), QString("连接错误！"));
    QVERIFY2(run.lines.join('\n').contains("是空文件"), qPrintable(run.lines.join('\n')));
    QVERIFY(run.line("LOGIN DIALOG: ").isEmpty());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QFileInfo(home.filePath("vndesk.db")).size(), 0);
}

QTEST_MAIN(TestDeskStart)
#include "tst_deskstart.moc"
