/*
 * Runs the document module frame end to end on each database engine the data rows list. Env builds
 * a demo database with its approvals applied plus two extra users, then logs in and opens a module
 * page the way the host does. The cases then drive the frame's toolbar actions, double click,
 * restore and batch approval, and compare dialog texts, the stock ledger, allocation rows and
 * approval flags. Questions are answered from the queue in RecordingMessageService, and every
 * message shown is recorded. Each case builds its own Env, so no database state carries over
 * between rows. The only shared global is g_opened, which is reset before each double click.
 */
#include "DocumentApproval.h"
#include "DocumentForms.h"
#include "HqModuleFrame.h"
#include "IniInfo.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "SchemaInstaller.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnSearchPanel.h"
#include "VnSoft.h"
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QtTest>
#include <memory>

using Invx_YwGL::THqModuleFrame;

namespace {

// Queues the answers to the next questions.
void answerWith(RecordingMessageService& messages, std::initializer_list<bool> answers) {
    // Clearing first matters because unconsumed answers from an earlier step would otherwise
    // answer the next question instead of the ones queued here.
    messages.answers.clear();
    for (bool a : answers)
        messages.answers.enqueue(a);
}

const QString kSales = QStringLiteral("销售管理");
const QString kRawPurchase = QStringLiteral("原料进货管理");
const QString kPlan = QStringLiteral("生产计划管理");
// Cases compare the whole message text, so this must match the frame's refusal exactly.
const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");
const QString kPassword = QStringLiteral("pw");

// Demo database with its approvals applied (sales 1 and 2 approved, sales 3
// allocated and awaiting approval; purchase 6 awaiting), the administrator
// and two users of their own roles: "op" (role 2) and "keeper" (role -2, a
// built-in role that sees the maintenance panel), holding what a case grants.
struct Env {
    // Declared first, so it is destroyed after every other member, including the database and the
    // login.
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;
    std::unique_ptr<TModulePlugin> module;
    std::unique_ptr<QWidget> page;

    explicit Env(int engine) {
        home.copyDist();
        // The engine arrives as an int from the data table and is cast back to SqlDialect::Engine
        // here.
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(true);
        TSchemaInstaller installer(&db(), qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema");
        for (const auto& step : installer.DemoApprovals()) {
            QString message;
            // Every case assumes the demo approvals are in place, so one failed step aborts the
            // whole run with the service's message.
            if (!ApplyDemoStep(step.action, step.kind, step.headId, &message))
                qFatal("demo step failed: %s", qPrintable(message));
        }
        const QString hash = PasswordHash::hash(kPassword);
        db().Exec("update APP_User set UserPassword=? where User_Id=-1", {hash});
        // The new roles hold no rights at all; each case adds only what it needs through grant(),
        // so a missing right is the default.
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'操作员')");
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(-2,'维护员')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(2,'op','操作员',?,2)",
                  {hash});
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(3,'keeper','维护员',?,-2)",
                  {hash});
        // Drops anything recorded during setup, so a case sees only the messages its own steps
        // cause.
        messages.clear();
    }
    ~Env() {
        // Releases the page holding the frame first, then the module, then the login, before the
        // remaining members are destroyed.
        page.reset();
        module.reset();
        soft.reset();
    }

    TDBAction& db() { return t->db(); }
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }
    QString text(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsString();
    }
    // Adds one APP_Role_Right row for each APP_SysRight whose Right_Flag equals the right name.
    // The id is 9000 + Right_Id + 100×(role+10), so role 2 adds 1200 and role -2 adds 800. For
    // example, Right_Id 5 gives 10205 for op and 9805 for keeper. Granting the same right twice to
    // one role repeats those ids.
    void grant(int role, const QString& right) {
        db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id+100*?,?,Right_Id from APP_SysRight where Right_Flag=?",
                  {role + 10, role, right});
    }
    // Logs in and opens the module the way the host does: a page, then the command.
    THqModuleFrame* open(const QString& user, const QString& caption) {
        // The old page and frame go before the login is replaced. Every open() therefore starts
        // from a fresh CheckLogin, which is how a right granted after an earlier open takes effect
        // on reopening.
        page.reset();
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        if (!soft->CheckLogin(user, kPassword))
            qFatal("login failed");
        module =
            std::make_unique<TModulePlugin>("Invx_YwGLYWPlugin", "业务管理", FrameClass<THqModuleFrame>());
        page = std::make_unique<QWidget>();
        // Cleared after the login, so messages from logging in are not counted by the case.
        messages.clear();
        // The frame is shown in the page first and only then given the module caption. The caption
        // decides the buttons, the list and the key column.
        auto* frame = qobject_cast<THqModuleFrame*>(module->ShowInParent(page.get()));
        module->ExecuteCommand(caption);
        return frame;
    }
    // Makes the list row of the document current.
    static bool select(THqModuleFrame* frame, const QString& number) {
        // Only the sales list is searched by Sa_AutoNum; every other caption is searched by
        // In_AutoNum.
        const QString column = frame->ModuleName() == kSales ? "Sa_AutoNum" : "In_AutoNum";
        for (int row = 0; row < frame->adoQmain->RecordCount(); ++row) {
            // Moves the dataset cursor and the grid's current index together, so both point at the
            // matching row.
            frame->adoQmain->SetRecNo(row);
            if (frame->adoQmain->FieldByName(column).AsString() == number) {
                frame->DbgMain->View()->setCurrentIndex(frame->adoQmain->index(row, 0));
                return true;
            }
        }
        // Returns false when no row carries that number; callers wrap it in QVERIFY.
        return false;
    }
    // The ledger as a comparable text.
    QString ledger() {
        // Ordered by KcData_Id, with KcNum fixed to six decimals. Two texts therefore differ
        // exactly when a stock row was added, removed or changed, without float formatting noise.
        TVnQuery q;
        db().Query("select KcData_Id, GoodsId_Kc, PosiId_Kc, Pc, KcNum from Yw_KcData order by KcData_Id", {},
                   q);
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << QStringList{q.FieldByName("KcData_Id").AsString(), q.FieldByName("GoodsId_Kc").AsString(),
                                q.FieldByName("PosiId_Kc").AsString(), q.FieldByName("Pc").AsString(),
                                QString::number(q.FieldByName("KcNum").AsFloat(), 'f', 6)}
                        .join(u'|');
        return rows.join(u'\n');
    }
};

QStringList buttonTexts(const QToolBar* tb) {
    QStringList texts;
    // Texts come in the toolbar's order, so the comparison in moduleLists checks the order as well
    // as the set.
    for (const QAction* a : tb->actions())
        texts << a->text();
    return texts;
}

// A stand-in editing form: records how the frame opened it, never blocks.
struct OpenedForm {
    // -1 means the frame never opened a form; exec() overwrites every field and counts each call
    // in opened.
    int action = -1;
    bool readOnly = false;
    QString parameter;
    QString key;
    int opened = 0;
};
// The one state shared between cases; callers reset it with g_opened = {} right before the double
// click they check.
OpenedForm g_opened;

class TRecordingForm : public TEntityManagerForm {
public:
    // Returns 0 at once instead of running a modal loop, so DbgMainDblClick comes back to the
    // test. It records the action, whether OpensReadOnly holds, the manager's parameter and key,
    // and one more open.
    int exec() override {
        g_opened.action = FAction;
        g_opened.readOnly = Invx_YwGL::OpensReadOnly(this);
        g_opened.parameter = FEntityManager->Parameter;
        g_opened.key = FEntityManager->KeyValue;
        ++g_opened.opened;
        return 0;
    }
};

} // namespace

class TestDocumentFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void moduleLists_data();
    void moduleLists();
    void missingRightDoesNothing_data();
    void missingRightDoesNothing();
    void deleteSalesDocument_data();
    void deleteSalesDocument();
    void approveWithShortStock_data();
    void approveWithShortStock();
    void withdraw_data() { TestDatabase::addEngineRows(); }
    void withdraw();
    void doubleClickOpensReadOnlyWithoutEditRight_data() { TestDatabase::addEngineRows(); }
    void doubleClickOpensReadOnlyWithoutEditRight();
    void maintenanceRights_data();
    void maintenanceRights();
    void batchApprovalReport_data() { TestDatabase::addEngineRows(); }
    void batchApprovalReport();
};

void TestDocumentFrame::moduleLists_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("approved");
    // The expected toolbar is common + module-specific middle + tail. For sales that is 3 + 2 + 4
    // + 4 = 13 texts, running from 新增 to 刷新 with 统计 before 导出.
    const QStringList common{"新增", "修改", "删除"};
    const QStringList tail{"打印", "导出", "刷新"};
    // Modules with shipped statistics also show 统计.
    const QStringList statisticsTail{"打印", "统计", "导出", "刷新"};
    const QStringList approval{"审核", "反审核"};
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql " : "sqlite ";
        auto row = [&](const QString& module, const QStringList& middle, int rows, int approved) {
            // 统计 appears for sales and for any caption containing 进货管理, which covers both purchase
            // modules.
            const bool statistics = module == kSales || module.contains("进货管理");
            QTest::newRow(qPrintable(engine + module))
                << int(e) << module << common + middle + (statistics ? statisticsTail : tail) << rows
                << approved;
        };
        // The row count and the approved count follow the demo: three sales, two of them approved,
        // as Env describes.
        row(kSales, approval + QStringList{"批次信息", "付款", "明细资料查询", "销售批次查询"}, 3, 2);
        row(kRawPurchase, approval + QStringList{"明细资料查询"}, 4, 3);
        row("代理产品进货管理", approval + QStringList{"明细资料查询"}, 1, 1);
        row("生产入库管理", approval + QStringList{"明细资料查询"}, 2, 1);
        row("调拨管理", approval + QStringList{"明细资料查询"}, 3, 2);
        // The plan module has no approval buttons, and none of its two rows counts as done; both
        // must still show 待审核, since State must be one of the two texts.
        row(kPlan, {}, 2, 0);
    }
}

// Each module shows its own actions and opens its shipped list with the key
// column and the state text the actions rely on.
void TestDocumentFrame::moduleLists() {
    QFETCH(int, engine);
    QFETCH(QString, module);
    QFETCH(QStringList, buttons);
    QFETCH(int, rows);
    QFETCH(int, approved);
    Env env(engine);
    THqModuleFrame* frame = env.open("admin", module);
    QCOMPARE(buttonTexts(frame->hqTb), buttons);
    QVERIFY(env.messages.messages.isEmpty());
    QCOMPARE(frame->adoQmain->RecordCount(), rows);
    int done = 0;
    // Every listed row needs a non-null key column and a State of either 完成 or 待审核; done counts
    // the 完成 rows.
    for (frame->adoQmain->First(); !frame->adoQmain->Eof(); frame->adoQmain->Next()) {
        QVERIFY(!frame->adoQmain->FieldByName(THqModuleFrame::KeyColumn(module)).IsNull());
        const QString state = frame->adoQmain->FieldByName("State").AsString();
        QVERIFY2(state == "完成" || state == "待审核", qPrintable(state));
        done += state == "完成";
    }
    QCOMPARE(done, approved);
    QCOMPARE(frame->VnSearchPanel1->TableName, module);
    // The administrator's role is built in: the maintenance panel shows,
    // with batch approval only where it is settled.
    QVERIFY(frame->pnOther->isVisibleTo(frame));
    // Button1 is the batch approval button checked in batchApprovalReport; it is hidden only for
    // the plan and the transfer modules.
    QCOMPARE(frame->Button1->isVisibleTo(frame), module != kPlan && module != "调拨管理");
}

void TestDocumentFrame::missingRightDoesNothing_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("action");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql " : "sqlite ";
        for (const char* action : {"删除", "审核", "反审核", "付款", "批次信息"})
            QTest::newRow(qPrintable(engine + action)) << int(e) << QString(action);
    }
}

// A user without "<module>_<action>" gets the message and nothing changes.
void TestDocumentFrame::missingRightDoesNothing() {
    QFETCH(int, engine);
    Env env(engine);
    QFETCH(QString, action);
    // op holds only the edit right for sales, so every action in the data rows lacks its own
    // right.
    env.grant(2, kSales + "_修改");
    THqModuleFrame* frame = env.open("op", kSales);
    // Withdrawal is tried on an approved sale and every other action on sales 3, which awaits
    // approval, so each action has a document of the kind it works on.
    const QString number = action == "反审核" ? "XS202601120001" : "XS202601150001";
    QVERIFY(Env::select(frame, number));
    const QString before = env.ledger();
    const int lines = env.count("select count(*) from Yw_SaDetail");
    const int allocations = env.count("select count(*) from Yw_KcData_Change");
    // Three yes answers are queued so that any question asked would be accepted. The single
    // expected message is then the refusal, shown before any question.
    answerWith(env.messages, {true, true, true});
    QAction* triggered = nullptr;
    // Searches hqAcl by text; if several actions matched, the last one would be triggered.
    for (QAction* a : frame->hqAcl)
        if (a->text() == action)
            triggered = a;
    QVERIFY(triggered);
    triggered->trigger();
    QCOMPARE(env.messages.messages.size(), 1);
    QCOMPARE(env.messages.lastText(), kNoRight);
    QCOMPARE(env.ledger(), before);
    // Still exactly the two demo sales approved, whatever the action was.
    QCOMPARE(env.count("select count(*) from Yw_SaHead where SaFlag=1"), 2);
    QCOMPARE(env.count("select count(*) from Yw_SaDetail"), lines);
    QCOMPARE(env.count("select count(*) from Yw_KcData_Change"), allocations);
}

void TestDocumentFrame::deleteSalesDocument_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("confirm");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql" : "sqlite";
        QTest::newRow(qPrintable(engine + " confirmed")) << int(e) << true;
        QTest::newRow(qPrintable(engine + " declined")) << int(e) << false;
    }
}

// An allocated sales document awaiting approval: deleting it removes its
// allocation rows, lines and head and leaves the ledger; declining keeps all.
void TestDocumentFrame::deleteSalesDocument() {
    QFETCH(int, engine);
    QFETCH(bool, confirm);
    Env env(engine);
    // Counts the allocation rows (ObjType 'SA') that belong to the lines of sales 3.
    const QString allocations = "select count(*) from Yw_KcData_Change where ObjType='SA' and ObjId in "
                                "(select SaDetail_Id from Yw_SaDetail where SaMain_Id=3)";
    QVERIFY(env.count(allocations) > 0);
    // Computed before deleting, so the later check proves that only sales 3's allocations went and
    // every other document's stayed.
    const int otherAllocations = env.count("select count(*) from Yw_KcData_Change") - env.count(allocations);
    const QString before = env.ledger();
    THqModuleFrame* frame = env.open("admin", kSales);
    QVERIFY(Env::select(frame, "XS202601150001"));
    answerWith(env.messages, {confirm});
    // Ac_DelExecute returns true only when it deleted, which here is exactly when the question was
    // answered yes.
    QCOMPARE(frame->Ac_DelExecute(), confirm);
    QCOMPARE(env.messages.messages.size(), 1);
    QCOMPARE(env.messages.messages.first().text, QString("您是否确定删除该销售单？"));
    QCOMPARE(env.count("select count(*) from Yw_SaHead where SaHead_Id=3"), confirm ? 0 : 1);
    // Sales 3 has two lines in the demo.
    QCOMPARE(env.count("select count(*) from Yw_SaDetail where SaMain_Id=3"), confirm ? 0 : 2);
    QCOMPARE(env.count(allocations) > 0, !confirm);
    QCOMPARE(env.count("select count(*) from Yw_KcData_Change") - env.count(allocations), otherAllocations);
    QCOMPARE(env.ledger(), before);
    // The list reflects the deletion: three sales before, two after a confirmed delete.
    QCOMPARE(frame->adoQmain->RecordCount(), confirm ? 2 : 3);

    // An approved document is refused before any question.
    env.messages.clear();
    QVERIFY(Env::select(frame, "XS202601120001"));
    QVERIFY(!frame->Ac_DelExecute());
    QCOMPARE(env.messages.lastText(), QString("该单已审核，不能删除！"));
    QCOMPARE(env.count("select count(*) from Yw_SaHead where SaHead_Id=1"), 1);
}

void TestDocumentFrame::approveWithShortStock_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("goOn");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql" : "sqlite";
        QTest::newRow(qPrintable(engine + " stops")) << int(e) << false;
        QTest::newRow(qPrintable(engine + " goes on")) << int(e) << true;
    }
}

// Approving a sale its warehouse cannot cover asks first; No changes nothing.
void TestDocumentFrame::approveWithShortStock() {
    QFETCH(int, engine);
    QFETCH(bool, goOn);
    Env env(engine);
    // More than the warehouse holds (allocation follows the new quantity).
    env.db().Exec("update Yw_SaDetail set SaNum=5000 where SaDetail_Id=6");
    QVERIFY(AllocateSalesDocument(3));
    const QString before = env.ledger();
    THqModuleFrame* frame = env.open("admin", kSales);
    QVERIFY(Env::select(frame, "XS202601150001"));
    // The first answer confirms the approval; the second answers the shortage question, and only
    // that one decides the outcome.
    answerWith(env.messages, {true, goOn});
    QCOMPARE(frame->Ac_ShExecute(), goOn);
    QCOMPARE(env.messages.messages.size(), 2);
    QCOMPARE(env.messages.messages.at(0).text, QString("您是否确定审核该资料？"));
    QVERIFY2(env.messages.messages.at(1).text.startsWith("对不起，商品【") &&
                 env.messages.messages.at(1).text.endsWith(
                     "】当前库存不足够，继续将会导致库存出现负数。您是否继续？"),
             qPrintable(env.messages.messages.at(1).text));
    QCOMPARE(env.count("select SaFlag from Yw_SaHead where SaHead_Id=3"), goOn ? 1 : 0);
    // The ledger moves only when the user goes on; stopping leaves it byte for byte the same.
    QCOMPARE(env.ledger() == before, !goOn);
    // Selects again so the dataset cursor is on sales 3 when its State is read.
    Env::select(frame, "XS202601150001");
    QCOMPARE(frame->adoQmain->FieldByName("State").AsString(), QString(goOn ? "完成" : "待审核"));
}

// Withdrawing a document awaiting approval only warns; an approved one goes
// back to awaiting approval after the question.
void TestDocumentFrame::withdraw() {
    QFETCH(int, engine);
    Env env(engine);
    THqModuleFrame* frame = env.open("admin", kSales);
    // The ledger is captured after opening, so the first withdrawal attempt can be shown to change
    // nothing.
    const QString before = env.ledger();
    QVERIFY(Env::select(frame, "XS202601150001"));
    answerWith(env.messages, {true});
    // Sales 3 is not approved; the call returns false with only the warning, and the queued yes is
    // not consumed by a question.
    QVERIFY(!frame->Ac_UnShExecute());
    QCOMPARE(env.messages.messages.size(), 1);
    QCOMPARE(env.messages.lastText(), QString("对不起，该单还没有审核！"));
    QCOMPARE(env.ledger(), before);

    env.messages.clear();
    QVERIFY(Env::select(frame, "XS202601120001"));
    answerWith(env.messages, {true});
    QVERIFY(frame->Ac_UnShExecute());
    QCOMPARE(env.messages.messages.first().text, QString("您是否确定反审核该资料？"));
    QCOMPARE(env.count("select SaFlag from Yw_SaHead where SaHead_Id=1"), 0);
    // Withdrawing approved sales 1 sets SaFlag to 0 and changes the ledger.
    QVERIFY(env.ledger() != before);
}

// Looking needs no right; without "<module>_修改" the form opens read-only.
void TestDocumentFrame::doubleClickOpensReadOnlyWithoutEditRight() {
    QFETCH(int, engine);
    Env env(engine);
    // Registers TRecordingForm for the plan caption, so the frame's double click opens it and
    // returns at once.
    Invx_YwGL::RegisterDocumentForm(kPlan, [] { return new TRecordingForm; });
    THqModuleFrame* frame = env.open("op", kPlan);
    // op holds no plan right at this point; row 1 is made current.
    frame->DbgMain->View()->setCurrentIndex(frame->adoQmain->index(1, 0));
    g_opened = {};
    QVERIFY(frame->DbgMainDblClick());
    QCOMPARE(g_opened.opened, 1);
    // The form is still opened with faEdit; the missing right shows only as read-only.
    QCOMPARE(g_opened.action, int(faEdit));
    QVERIFY(g_opened.readOnly);
    QCOMPARE(g_opened.parameter, kPlan);
    // The key handed to the form is the ScHead_Id of the current list row.
    QCOMPARE(g_opened.key, frame->adoQmain->FieldByName("ScHead_Id").AsString());
    QVERIFY(env.messages.messages.isEmpty());

    // The edit right is granted and the module reopened; open() logs in anew, so the new right is
    // read.
    env.grant(2, kPlan + "_修改");
    frame = env.open("op", kPlan);
    frame->DbgMain->View()->setCurrentIndex(frame->adoQmain->index(0, 0));
    g_opened = {};
    QVERIFY(frame->DbgMainDblClick());
    QCOMPARE(g_opened.opened, 1);
    QVERIFY(!g_opened.readOnly);
    QCOMPARE(g_opened.parameter, kPlan);
}

void TestDocumentFrame::maintenanceRights_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("message");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql " : "sqlite ";
        auto row = [&](const char* name, const char* user, bool granted, const char* code, bool confirm,
                       bool restored, const QString& message) {
            QTest::newRow(qPrintable(engine + name))
                << int(e) << QString(user) << granted << QString(code) << confirm << restored << message;
        };
        // Without the right, the refusal comes before the code is asked for. With it, a wrong
        // code, an empty code and a declined question each stop the restore. An empty code ends
        // with no message, so the last text is empty.
        row("without right", "keeper", false, "947", true, false, kNoRight);
        row("wrong code", "keeper", true, "948", true, false, "对不起，密码不正确！");
        row("cancelled code", "keeper", true, "", true, false, QString());
        row("declined", "keeper", true, "947", false, false, "您是否确定还原资料？");
        row("restored", "keeper", true, "947", true, true, "完成");
        // Here MaintenanceCode is written as 1234 before the run, and that code is accepted; every
        // other row runs without that setting.
        row("changed code", "keeper", true, "1234", true, true, "完成");
    }
}

// Restore needs the right, the access code (a setting) and a confirmation,
// and then runs whole: heads back to awaiting approval, ledger and
// allocations emptied. The panel is for built-in roles only.
void TestDocumentFrame::maintenanceRights() {
    QFETCH(int, engine);
    QFETCH(QString, user);
    QFETCH(bool, granted);
    QFETCH(QString, code);
    QFETCH(bool, confirm);
    QFETCH(bool, restored);
    QFETCH(QString, message);
    Env env(engine);
    // Only the changed-code row writes the access code setting; the others rely on the code 947
    // being accepted without it.
    if (code == "1234")
        IniInfo::WriteString(IniInfo::ConfigIni(), "Security", "MaintenanceCode", code);
    if (granted)
        env.grant(-2, kSales + "_还原");
    // op has role 2, which is not built in, so its panel stays hidden; the data row's user opens
    // the module afterwards.
    THqModuleFrame* hidden = env.open("op", kSales);
    QVERIFY(!hidden->pnOther->isVisibleTo(hidden));
    THqModuleFrame* frame = env.open(user, kSales);
    QVERIFY(frame->pnOther->isVisibleTo(frame));
    int asked = 0;
    // Replaces the code prompt. It returns the row's code and counts the calls, so the case can
    // show the code is asked once, and only when the right is held.
    frame->AskAccessCode = [&] {
        ++asked;
        return code;
    };
    // Counts taken before the restore; a restore must bring each of them to zero, and anything
    // that stops it must leave them as they were.
    const int ledgerRows = env.count("select count(*) from Yw_KcData");
    const int allocations = env.count("select count(*) from Yw_KcData_Change");
    const int approved = env.count("select count(*) from Yw_InHead where InFlag=1") +
                         env.count("select count(*) from Yw_SaHead where SaFlag=1");
    answerWith(env.messages, {confirm});
    QCOMPARE(frame->BitBtn1Click(), restored);
    QCOMPARE(asked, granted ? 1 : 0);
    QCOMPARE(env.messages.lastText(), message);
    QCOMPARE(env.count("select count(*) from Yw_KcData"), restored ? 0 : ledgerRows);
    QCOMPARE(env.count("select count(*) from Yw_KcData_Change"), restored ? 0 : allocations);
    QCOMPARE(env.count("select count(*) from Yw_InHead where InFlag=1") +
                 env.count("select count(*) from Yw_SaHead where SaFlag=1"),
             restored ? 0 : approved);
    // Transfers keep their state.
    QCOMPARE(env.count("select count(*) from Yw_DbMain where DbState=1"), 2);
}

// Batch approval: one transaction per document; what could not be approved
// is listed with the reason, the rest is approved.
void TestDocumentFrame::batchApprovalReport() {
    QFETCH(int, engine);
    Env env(engine);
    // Purchase 6 and a second one awaiting approval that the service refuses
    // (a line without price).
    env.db().Exec("insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,Yw_Type,ClientId,PosiId_In,InFlag) "
                  "values(50,'YL202601200001','2026-01-20 00:00:00',0,4,1,0)");
    env.db().Exec("insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,InNum,In_Price) "
                  "values(500,50,1,'P50',3,null)");
    // keeper gets the batch approval right for raw purchase only; the code prompt is replaced to
    // return 947.
    env.grant(-2, kRawPurchase + "_批量审核");
    THqModuleFrame* frame = env.open("keeper", kRawPurchase);
    frame->AskAccessCode = [] { return QStringLiteral("947"); };
    answerWith(env.messages, {true});
    // Returns false because at least one document could not be approved.
    QVERIFY(!frame->Button1Click());
    QCOMPARE(env.messages.messages.first().text, QString("您是否确定批量审核该资料？"));
    // Head 6 is approved; head 50 is not, and it has no ledger rows for batch P50, so its
    // transaction left nothing behind.
    QCOMPARE(env.count("select InFlag from Yw_InHead where InHead_ID=6"), 1);
    QCOMPARE(env.count("select InFlag from Yw_InHead where InHead_ID=50"), 0);
    QCOMPARE(env.count("select count(*) from Yw_KcData where Pc='P50'"), 0);
    const QString report = env.messages.lastText();
    QVERIFY2(report.startsWith("批量审核完成：共审核 1 张单据。\n以下单据未能审核：\n【YL202601200001】"),
             qPrintable(report));
    // Approved documents do not appear in the report; only refused ones are listed, each in 【】
    // with its reason.
    QVERIFY(!report.contains("YL202601150001"));
    QCOMPARE(env.messages.messages.size(), 2); // the service's own refusal was collected
    // The four demo purchases plus head 50 make five rows in the list.
    QCOMPARE(frame->adoQmain->RecordCount(), 5);

    // After a restore every sales document lacks its batch information.
    env.grant(-2, kSales + "_还原");
    env.grant(-2, kSales + "_批量审核");
    frame = env.open("keeper", kSales);
    frame->AskAccessCode = [] { return QStringLiteral("947"); };
    // Two yes answers are queued for the restore, which must succeed before batch approval is
    // tried on sales.
    answerWith(env.messages, {true, true});
    QVERIFY(frame->BitBtn1Click());
    env.messages.clear();
    answerWith(env.messages, {true});
    // After the restore no sale can be approved, so the count is 0 and all three sales numbers
    // appear in the report.
    QVERIFY(!frame->Button1Click());
    const QString salesReport = env.messages.lastText();
    QVERIFY2(salesReport.startsWith("批量审核完成：共审核 0 张单据。"), qPrintable(salesReport));
    for (const char* number : {"XS202601120001", "XS202601130001", "XS202601150001"})
        QVERIFY2(salesReport.contains(QString("【%1】").arg(number)), qPrintable(salesReport));
    QCOMPARE(env.count("select count(*) from Yw_SaHead where SaFlag=1"), 0);
}

QTEST_MAIN(TestDocumentFrame)
#include "tst_documentframe.moc"
