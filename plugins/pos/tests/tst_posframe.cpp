/*
 * Tests the till frame against a freshly installed demo database. One case checks the screen's
 * columns, defaults, key captions and hints after the module command. A data-driven case checks,
 * for each database engine, that print and export run only with their own right. Each case builds
 * an Env, may grant a right to role 2, logs in as op, and then shows the frame through a
 * TModulePlugin page.
 */
#include "PasswordHash.h"
#include "PosGLModuleFrame.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSoft.h"
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using Invx_PosGL::THqModuleFrame;

namespace {

// Used as the module caption and as the prefix of right names such as POS销售管理_打印.
const QString kModule = QStringLiteral("POS销售管理");
const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");

// The demo database with user "op" (role 2), who holds only what a case grants.
struct Env {
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

    // The role and user are inserted after install. The password is stored as the PasswordHash of
    // pw, so login must pass the plain pw.
    explicit Env(int engine) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(true);
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'收银')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(2,'op','收银员',?,2)",
                  {PasswordHash::hash("pw")});
    }
    // Clears the global CurSoft before destroying the soft it points to, so nothing sees a
    // dangling pointer in between.
    ~Env() {
        CurSoft = nullptr;
        soft.reset();
    }
    TDBAction& db() { return t->db(); }
    // Grants role 2 every system right whose flag equals right. The row id is Right_Id plus 90000,
    // e.g. Right_Id 12 gives 90012. An unknown flag inserts nothing.
    void grant(const QString& right) {
        db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 90000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag=?",
                  {right});
    }
    bool login() {
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        // Messages from login are cleared, so each case counts only those raised by the action it
        // tests.
        const bool ok = soft->CheckLogin("op", "pw");
        messages.clear();
        return ok;
    }
    // The frame is shown inside the returned widget, so the caller keeps that widget alive while
    // it uses frame. The module command runs before returning, so the frame is set up.
    std::unique_ptr<QWidget> page(TModulePlugin& module, THqModuleFrame** frame) {
        auto page = std::make_unique<QWidget>();
        *frame = qobject_cast<THqModuleFrame*>(module.ShowInParent(page.get()));
        module.ExecuteCommand(kModule);
        return page;
    }
};

// Reads each column's display header from the grid's query, in column order.
QStringList columnTitles(TVnDbGrid* grid) {
    QStringList titles;
    TVnGridQuery* q = grid->Query();
    for (int c = 0; c < q->columnCount(); ++c)
        titles << q->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
}

} // namespace

class TestPosFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void screenHasTheTillLayout();
    void printAndExportNeedRights_data();
    void printAndExportNeedRights();
};

void TestPosFrame::screenHasTheTillLayout() {
    Env env(SqlDialect::SQLite);
    QVERIFY(env.login());
    TModulePlugin module("Invx_PosGLYWPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, &frame);
    QVERIFY(frame);
    QCOMPARE(columnTitles(frame->DbgMain),
             (QStringList{"商品名称", "商品编码", "数量", "单价", "折扣", "金额", "支付方式"}));
    QCOMPARE(frame->DbgMain->Query()->RecordCount(), 0);
    QCOMPARE(frame->SaNumW->text(), QString("1"));
    QCOMPARE(frame->OperationW->text(), QString("0"));
    QVERIFY(frame->rbScanner->isChecked());
    QVERIFY(!frame->rbManual->isChecked());
    QStringList keys;
    for (QPushButton* key : frame->FunctionKeys)
        keys << key->text();
    QCOMPARE(keys, (QStringList{"付款(F5)", "修改(F4)", "整单折扣[F7]", "删除(Del)", "全清(End)",
                                "查找资料(F8)", "锁机(F3)", "换班", "退出系统(Esc)"}));
    QCOMPARE(frame->PayTypeW->property("hint").toString(), QString("前台付款方式"));
    QCOMPARE(frame->SaUserW->property("hint").toString(), QString("销售员"));
    // Refresh succeeds here because the module command already opened the empty line query.
    QVERIFY(frame->AcReflashExecute()); // the empty line list reopens without error
    QVERIFY(env.messages.messages.isEmpty());
}

// Print and export run only with "POS销售管理_打印" / "_导出".
void TestPosFrame::printAndExportNeedRights_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("granted");
    QTest::addColumn<bool>("runs");
    for (auto engine : TestDatabase::engines()) {
        // Row names are prefixed by engine so that each engine's rows stay distinct.
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        const int en = int(engine);
        QTest::newRow(e + "print without right") << en << "打印"
                                                 << "" << false;
        // Holding the export right alone must not let print run; likewise, the print right does
        // not allow export below.
        QTest::newRow(e + "print with export right only") << en << "打印"
                                                          << "POS销售管理_导出" << false;
        QTest::newRow(e + "print with right") << en << "打印"
                                              << "POS销售管理_打印" << true;
        QTest::newRow(e + "export without right") << en << "导出"
                                                  << "POS销售管理_打印" << false;
        QTest::newRow(e + "export with right") << en << "导出"
                                               << "POS销售管理_导出" << true;
    }
}

void TestPosFrame::printAndExportNeedRights() {
    QFETCH(int, engine);
    QFETCH(QString, action);
    QFETCH(QString, granted);
    QFETCH(bool, runs);
    // Each row starts from a fresh database, and any grant is written before logging in.
    Env env(engine);
    if (!granted.isEmpty())
        env.grant(granted);
    QVERIFY(env.login());
    TModulePlugin module("Invx_PosGLYWPlugin", kModule, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, &frame);
    QVERIFY(frame);
    const QString file = env.home.file("pos.csv");
    // A fixed file chooser makes export write to pos.csv in the test home without asking.
    frame->DbgMain->SetFileChooser([file](const QString&, const QString&) { return file; });
    const bool ran = action == "打印" ? frame->AcPRNExecute() : frame->AcExpExecute();
    QCOMPARE(ran, runs);
    // A refused action must leave the no-right message, and an action that runs must not.
    QCOMPARE(env.messages.contains(kNoRight), !runs);
    // Only export writes a file, so file existence is checked just for export rows.
    if (action == "导出")
        QCOMPARE(QFileInfo::exists(file), runs);
}

QTEST_MAIN(TestPosFrame)
#include "tst_posframe.moc"
