/*
 * Qt Test cases for the template module frame; the cases that take an engine column run once for
 * each engine TestDatabase offers. Env builds a program home and a database installed with demo
 * data, and gives admin and op the password pw. grant adds role-2 rights by flag, login swaps the
 * global program object, and page makes a frame in a page and then sends the command that
 * configures it. The cases cover start-up configuration, print and export rights from both the
 * actions and the grid menu, registration of tool bar rights, frames opened for different
 * navigation items, the single-SELECT check on settings SQL and its read-only run, and loading the
 * built package from the plugin folder.
 */
#include "HqModuleFrame.h"
#include "IniInfo.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "Upfmanager.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QToolBar>
#include <QtTest>
#include <memory>

using Std_DemoGL::THqModuleFrame;

namespace {

const QString kModule = QStringLiteral("通用模板管理");
const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");
// The confirmation shown after a double click has registered the tool bar rights.
const QString kRegistered = QStringLiteral("已成功设置相关权限！");
const QString kPassword = QStringLiteral("pw");

// A program home with the shipped settings and a demo database: the
// administrator (every right) and user "op" of role 2 holding only what a
// case grants.
struct Env {
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

    explicit Env(int engine) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(true);
        const QString hash = PasswordHash::hash(kPassword);
        db().Exec("update APP_User set UserPassword=? where User_Id=-1", {hash});
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'操作员')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(2,'op','操作员',?,2)",
                  {hash});
    }
    ~Env() { soft.reset(); }

    TDBAction& db() { return t->db(); }
    // Returns the first column of the first row as an integer; the cases use it for row counts.
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }
    void grant(const QString& right) {
        // Same grant as in the other suite: every right with this Right_Flag goes to role 2, with
        // row id 9000 plus the right id.
        db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag=?",
                  {right});
    }
    bool login(const QString& user) {
        // The old program object is destroyed first; CurSoft is pointed at the new one only after
        // it exists.
        soft.reset();
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        const bool ok = soft->CheckLogin(user, kPassword);
        messages.clear();
        return ok;
    }
    // A frame made the way the host makes it: in a page, then the command.
    std::unique_ptr<QWidget> page(TModulePlugin& module, const QString& command, THqModuleFrame** frame) {
        auto page = std::make_unique<QWidget>();
        *frame = qobject_cast<THqModuleFrame*>(module.ShowInParent(page.get()));
        // The command text becomes the frame's module name. Passing a navigation item other than
        // kModule gives a frame with a different name, which framesKeepTheirOwnNames relies on.
        module.ExecuteCommand(command);
        return page;
    }
};

QStringList buttonTexts(const QToolBar* tb) {
    QStringList texts;
    for (const QAction* a : tb->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

QStringList printLog(const QString& path) {
    QFile f(path);
    // A missing log file means nothing was printed, and gives an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty parts are skipped, so the trailing newline does not add an empty entry.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestDemoFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void startupSequence_data() { TestDatabase::addEngineRows(); }
    void startupSequence();
    void actionRights_data();
    void actionRights();
    void gridMenuRights_data() { TestDatabase::addEngineRows(); }
    void gridMenuRights();
    void rightRegistration_data() { TestDatabase::addEngineRows(); }
    void rightRegistration();
    void framesKeepTheirOwnNames();
    void settingsStatementCheck_data();
    void settingsStatementCheck();
    void settingsSqlRunsReadOnly_data() { TestDatabase::addEngineRows(); }
    void settingsSqlRunsReadOnly();
    void packageLoadsFromPluginFolder();
};

// The command configures tool bar, layout, footer, list query and search bar
// from the module name.
void TestDemoFrame::startupSequence() {
    QFETCH(int, engine);
    Env env(engine);
    QVERIFY(env.login("op"));
    TModulePlugin module("Std_DemoGLYWPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, kModule, &frame);
    QVERIFY(frame);

    QCOMPARE(frame->ModuleName(), kModule);
    QCOMPARE(FrameHint(frame->hqTb), kModule);
    QCOMPARE(buttonTexts(frame->hqTb), QStringList({"打印", "导出", "刷新"}));
    QCOMPARE(frame->DbgMain->Hint(), kModule);
    QCOMPARE(frame->DbgMain->Query(), frame->adoQmain);
    // [OUTLOOKSQL] opened with the shipped layout and [DGFOOTER] sums.
    QVERIFY(frame->adoQmain->Active());
    // Three demo sales rows; right after opening, the current record is the one numbered
    // XS202601150001.
    QCOMPARE(frame->adoQmain->RecordCount(), 3);
    QCOMPARE(frame->adoQmain->FieldByName("Sa_AutoNum").AsString(), QString("XS202601150001"));
    QCOMPARE(frame->adoQmain->headerData(0, Qt::Horizontal).toString(), QString("单据编号"));
    QVERIFY(frame->DbgMain->FooterVisible());
    // The footer shows the sum of TNum over the three rows.
    QCOMPARE(frame->DbgMain->FooterSumText("TNum"), QString("170"));
    QCOMPARE(frame->VnSearchPanel1->TableName, kModule);
    QCOMPARE(frame->VnSearchPanel1->CBFieldName->itemText(0), QString("单据编号"));
    QVERIFY(env.messages.messages.isEmpty());

    // A search opens into the module's grid.
    frame->VnSearchPanel1->CBFieldName->setCurrentIndex(
        frame->VnSearchPanel1->CBFieldName->findText("客户名称"));
    frame->VnSearchPanel1->SearchParam->setEditText("晨光");
    frame->VnSearchPanel1->SearchButtonClick();
    // The search reopens the module's own query, narrowed to the one matching client.
    QCOMPARE(frame->adoQmain->RecordCount(), 1);
    QCOMPARE(frame->adoQmain->FieldByName("Sa_AutoNum").AsString(), QString("XS202601130001"));
}

void TestDemoFrame::actionRights_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("granted");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        // Row names carry the engine name so the with-rights and without-rights rows stay distinct
        // per engine.
        const QString name = e == SqlDialect::PostgreSQL ? "postgresql" : "sqlite";
        QTest::newRow(qPrintable(name + " without rights")) << int(e) << false;
        QTest::newRow(qPrintable(name + " with rights")) << int(e) << true;
    }
}

// Print and export ask for <module>_打印 / <module>_导出 where they act;
// refresh needs no right.
void TestDemoFrame::actionRights() {
    QFETCH(int, engine);
    QFETCH(bool, granted);
    Env env(engine);
    if (granted) {
        env.grant(kModule + "_打印");
        env.grant(kModule + "_导出");
    }
    // Printing goes through ShowPrnList in this library; in the test build it is the library that
    // logs each call.
    QVERIFY(QFile::exists(IniInfo::ProgramPath() + "libVnPrnReport.so"));
    const QString log = env.home.file("print.log");
    // The library reads this variable on each call, so setting it before the trigger is enough.
    qputenv("VN_FAKE_PRINT_LOG", QFile::encodeName(log));
    QVERIFY(env.login("op"));
    TModulePlugin module("Std_DemoGLYWPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, kModule, &frame);
    const QString exportFile = env.home.file("导出.xlsx");
    // The file chooser is replaced so that export writes to a known path without opening a dialog.
    frame->DbgMain->SetFileChooser([&](const QString&, const QString&) { return exportFile; });
    // Selecting grid row 1 makes the second record current. The expected log line's single row and
    // its number XS202601130001 come from that selection.
    frame->DbgMain->View()->setCurrentIndex(frame->adoQmain->index(1, 0));

    frame->AcPRN->trigger();
    // The log line is report name, row count and Sa_AutoNum separated by tabs; the report name is
    // the module name.
    QCOMPARE(printLog(log), granted ? QStringList{kModule + "\t1\tXS202601130001"} : QStringList());
    QCOMPARE(env.messages.contains(kNoRight), !granted);
    env.messages.clear();

    frame->AcExp->trigger();
    QCOMPARE(QFileInfo::exists(exportFile), granted);
    QCOMPARE(env.messages.contains(kNoRight), !granted);
    env.messages.clear();

    // Refresh without any right shows rows added meanwhile.
    env.db().Exec("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,ClientId,PosiId_Sa,SaFlag) "
                  "values(99,'XS202602010001','2026-02-01 00:00:00',1,2,0)");
    QVERIFY(frame->AcReflashExecute());
    QCOMPARE(frame->adoQmain->RecordCount(), 4);
    QVERIFY(!env.messages.contains(kNoRight));
}

// The grid's own menu asks for the same rights as the actions.
void TestDemoFrame::gridMenuRights() {
    QFETCH(int, engine);
    Env env(engine);
    env.grant(kModule + "_导出");
    QVERIFY(env.login("op"));
    TModulePlugin module("Std_DemoGLYWPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, kModule, &frame);
    const QString exportFile = env.home.file("列表.csv");
    frame->DbgMain->SetFileChooser([&](const QString&, const QString&) { return exportFile; });

    frame->DbgMain->MenuAction("打印")->trigger(); // refused before any print dialog
    QVERIFY(env.messages.contains(kNoRight));
    env.messages.clear();
    // Only the export right is granted, so the grid's export works while its print was refused.
    frame->DbgMain->MenuAction("导出")->trigger();
    QVERIFY(!env.messages.contains(kNoRight));
    QFile csv(exportFile);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(csv.readAll()).contains("鲜味坊超市"));
}

// A double click on the panel at the right end of the search bar registers
// one right per tool bar button, once, and only for holders of 系统设置.
void TestDemoFrame::rightRegistration() {
    QFETCH(int, engine);
    Env env(engine);
    const QString caption = QStringLiteral("通用模板");
    // This parameter row makes 通用模板 a navigation item under 系统维护. Rights registered from its page
    // carry RightType equal to this caption, which newRights counts.
    env.db().Exec("insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) "
                  "values(900,3,0,?,'系统维护','20',1)",
                  {caption});
    const QString newRights = "select count(*) from APP_SysRight where RightType=?";
    const int allRights = env.count("select count(*) from APP_SysRight");
    TModulePlugin module("Std_DemoGLYWPlugin", kModule, FrameClass<THqModuleFrame>());

    QVERIFY(env.login("op"));
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, caption, &frame);
    // op lacks 系统设置, so the double click is refused and no right is written.
    QTest::mouseDClick(frame->Panel1, Qt::LeftButton);
    QVERIFY(env.messages.contains(kNoRight));
    QVERIFY(!env.messages.contains(kRegistered));
    QCOMPARE(env.count(newRights, {caption}), 0);

    QVERIFY(env.login("admin"));
    auto adminPage = env.page(module, caption, &frame);
    QTest::mouseDClick(frame->Panel1, Qt::LeftButton);
    QCOMPARE(env.messages.lastText(), kRegistered);
    QCOMPARE(env.messages.lastCaption(), QString("提示"));
    // One right per tool bar button (打印, 导出, 刷新), each flagged <caption>_<button>.
    QCOMPARE(env.count(newRights, {caption}), 3);
    for (const char* button : {"打印", "导出", "刷新"})
        QCOMPARE(env.count("select count(*) from APP_SysRight where Right_Flag=?", {caption + "_" + button}),
                 1);
    // A second registration still reports success but adds no rows, so the total rises by exactly
    // three.
    QVERIFY(frame->Panel1DblClick());
    QCOMPARE(env.count(newRights, {caption}), 3);
    QCOMPARE(env.count("select count(*) from APP_SysRight"), allRights + 3);
}

// Two pages of different navigation items served by the one module.
void TestDemoFrame::framesKeepTheirOwnNames() {
    Env env(SqlDialect::SQLite);
    const QString other = QStringLiteral("仓库一览");
    // Settings for a second navigation item: its own list query, and its footer turned off with N.
    IniInfo::WriteString(IniInfo::MainIni(), "OUTLOOKSQL", other, "select * from Jb_Posi order by Posi_Id");
    IniInfo::WriteString(IniInfo::MainIni(), "DGFOOTER", other, "N");
    env.grant(kModule + "_打印");
    QVERIFY(QFile::exists(IniInfo::ProgramPath() + "libVnPrnReport.so"));
    const QString log = env.home.file("print.log");
    qputenv("VN_FAKE_PRINT_LOG", QFile::encodeName(log));
    QVERIFY(env.login("op"));
    TModulePlugin module("Std_DemoGLYWPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* first = nullptr;
    THqModuleFrame* second = nullptr;
    auto page1 = env.page(module, kModule, &first);
    auto page2 = env.page(module, other, &second);
    // The one module object gives a separate frame for each page.
    QVERIFY(first && second && first != second);

    QCOMPARE(FrameHint(first->hqTb), kModule);
    QCOMPARE(FrameHint(second->hqTb), other);
    QCOMPARE(second->DbgMain->Hint(), other);
    QCOMPARE(second->VnSearchPanel1->TableName, other);
    QCOMPARE(first->adoQmain->RecordCount(), 3);
    QCOMPARE(second->adoQmain->RecordCount(), 3);
    QCOMPARE(second->adoQmain->FieldByName("PosiName").AsString(), QString("原料仓"));
    QVERIFY(first->DbgMain->FooterVisible());
    QVERIFY(!second->DbgMain->FooterVisible());

    // Rights follow each frame's own name: op holds only 通用模板管理_打印.
    QVERIFY(!second->AcPRNExecute()); // 仓库一览_打印 is not held
    QVERIFY(env.messages.contains(kNoRight));
    QVERIFY(first->AcPRNExecute());
    QCOMPARE(printLog(log), QStringList{kModule + "\t1\tXS202601150001"});
}

void TestDemoFrame::settingsStatementCheck_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("select") << "select * from Jb_Posi" << true;
    QTest::newRow("trailing semicolon") << "select 1 ;  " << true;
    QTest::newRow("with") << "WITH x AS (select 1 as a) select * from x" << true;
    QTest::newRow("parenthesised union") << " (select 1) union (select 2)" << true;
    QTest::newRow("semicolon in text") << "select ';delete from t' as a" << true;
    QTest::newRow("doubled quote") << "select 'O''Brien;' as a" << true;
    QTest::newRow("semicolon in comment") << "select 1 -- ; delete from t" << true;
    QTest::newRow("block comment first") << "/* list; */ select 1" << true;
    QTest::newRow("dollar quoted") << "select $q$a;b$q$ as a" << true;
    QTest::newRow("prefix token") << "select * from $SOFT_DATA.Jb_Posi" << true;
    // Text after the first semicolon that is outside quotes and comments counts as a second
    // statement.
    QTest::newRow("second statement") << "select 1; delete from Jb_Posi" << false;
    QTest::newRow("after comment") << "select 1 /* x */; drop table Jb_Posi" << false;
    QTest::newRow("two semicolons") << "select 1;;" << false;
    QTest::newRow("delete") << "delete from Jb_Posi" << false;
    QTest::newRow("pragma") << "PRAGMA query_only=OFF" << false;
    // The leading keyword must be a whole word, so selection is not taken as select.
    QTest::newRow("selection word") << "selection from x" << false;
    // Unterminated text or comments are refused rather than guessed at.
    QTest::newRow("open quote") << "select 'a; delete from t" << false;
    QTest::newRow("open comment") << "select 1 /* ; delete" << false;
    QTest::newRow("empty") << " ; " << false;
}

void TestDemoFrame::settingsStatementCheck() {
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    QString reason;
    // A refusal always fills in reason, and an acceptance leaves it empty.
    QCOMPARE(TDBAction::IsSingleSelect(sql, &reason), accepted);
    QCOMPARE(reason.isEmpty(), accepted);
}

// List and search statements come from settings files: anything but one
// query is refused, and the query runs while the connection is read-only.
void TestDemoFrame::settingsSqlRunsReadOnly() {
    QFETCH(int, engine);
    Env env(engine);
    const QString module = QStringLiteral("仓库清单");
    QVERIFY(env.login("op"));
    TModulePlugin plugin("Std_DemoGLYWPlugin", kModule, FrameClass<THqModuleFrame>());
    const int warehouses = env.count("select count(*) from Jb_Posi");
    // A trailing second statement and a non-SELECT are both refused before they run, so the
    // warehouse count stays the same.
    for (const char* sql : {"select * from Jb_Posi; delete from Jb_Posi", "delete from Jb_Posi"}) {
        IniInfo::WriteString(IniInfo::MainIni(), "OUTLOOKSQL", module, sql);
        THqModuleFrame* frame = nullptr;
        auto page = env.page(plugin, module, &frame);
        QVERIFY(!frame->adoQmain->Active());
        QVERIFY(env.messages.lastText().startsWith("列表查询语句已拒绝执行"));
        QCOMPARE(env.count("select count(*) from Jb_Posi"), warehouses);
        env.messages.clear();
    }

    {
        // TDbReadOnly keeps the connection read-only while it exists. Leaving the block restores
        // writing, which the lines after the block check.
        TDbReadOnly readOnly(&env.db());
        QVERIFY_THROWS_EXCEPTION(TDbError, env.db().Exec("delete from Jb_Posi"));
        // A failed query is retried after a reconnect: still read-only then.
        TVnQuery rows;
        QVERIFY_THROWS_EXCEPTION(TDbError, env.db().Query("delete from Jb_Posi", {}, rows));
        QVERIFY(env.db().ReadOnly());
    }
    QVERIFY(!env.db().ReadOnly());
    QCOMPARE(env.count("select count(*) from Jb_Posi"), warehouses);
    // Exec returns the number of affected rows; one updated row shows that writing works again.
    QCOMPARE(env.db().Exec("update Jb_Posi set pTelNo='1' where Posi_Id=1"), 1);

    // A SELECT calling nextval passes the statement check but would write. Read-only makes the
    // engine refuse it: the error is reported as an SQL error, the sequence stays unused, and
    // read-only is lifted afterwards.
    if (SqlDialect::Engine(engine) == SqlDialect::PostgreSQL) {
        // A query can write through a function; read-only stops it too.
        env.db().Exec("create sequence vn_test_seq");
        IniInfo::WriteString(IniInfo::MainIni(), "OUTLOOKSQL", module, "select nextval('vn_test_seq') as n");
        THqModuleFrame* frame = nullptr;
        auto page = env.page(plugin, module, &frame);
        QVERIFY(!frame->adoQmain->Active());
        QCOMPARE(env.messages.lastCaption(), QString("SQL语句错误"));
        QCOMPARE(env.count("select count(*) from vn_test_seq where is_called"), 0);
        QVERIFY(!env.db().ReadOnly());
    }
}

// The built package in the program folder's Plugin/ registers the
// module under its registered name and serves frames.
void TestDemoFrame::packageLoadsFromPluginFolder() {
    Env env(SqlDialect::SQLite);
    QVERIFY(env.login("admin"));
    TupfPluginManager manager;
    // VNDESK_BUILD_HOME must point at the build tree, whose Plugin folder holds the built package.
    manager.SetPluginFolder(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/Plugin");
    manager.LoadAllPlugins();
    QVERIFY(manager.LoadedNames().contains("Std_DemoGLYWPlugin"));
    auto* plugin = qobject_cast<ISDIPlugin*>(manager.AppServices()->FindModule("Std_DemoGLYWPlugin"));
    QVERIFY(plugin);
    QWidget page;
    // The frame is a child of page. Deleting it before page goes out of scope is fine, because Qt
    // removes a deleted child from its parent.
    QWidget* frame = plugin->ShowInParent(&page);
    QVERIFY(frame);
    plugin->ExecuteCommand(kModule);
    // Children are found by object name, so this case depends on the names hqTb and DbgMain.
    auto* tb = frame->findChild<QToolBar*>("hqTb");
    QVERIFY(tb);
    QCOMPARE(buttonTexts(tb), QStringList({"打印", "导出", "刷新"}));
    auto* grid = frame->findChild<TVnDbGrid*>("DbgMain");
    QVERIFY(grid);
    QCOMPARE(grid->Query()->RecordCount(), 3);
    delete frame;
}

QTEST_MAIN(TestDemoFrame)
#include "tst_demoframe.moc"
