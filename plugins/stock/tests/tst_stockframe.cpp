/*
 * Qt tests of the stock module, with an engine column in each data row. An Env fixture builds the
 * small ledger described above it. Each case logs in a user, opens the module frame or one of its
 * forms, drives it, and checks the toolbar, the grid, the recorded messages and the ledger in the
 * database. Dialogs are driven through SetFormRunner instead of a modal loop, and confirmations
 * through the message service's answer queue. Env owns the TMySoft behind CurSoft; each login
 * replaces it, and the destructor clears the global.
 */
#include "DocumentApproval.h"
#include "InvxYwApp.h"
#include "KcModuleFrame.h"
#include "LedgerFixture.h"
#include "PasswordHash.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include "VnGridQuery.h"
#include "VnSoft.h"
#include "frm_KcData.h"
#include "frm_Xxzl.h"
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using Invx_KcGL::TfrmKcData;
using Invx_KcGL::TfrmXxzl;
using Invx_KcGL::THqModuleFrame;

namespace {

const QString kPerGoods = QStringLiteral("库存管理");
const QString kPerBatch = QStringLiteral("库存管理(分批)");
const QString kPassword = QStringLiteral("pw");

// Shipped settings and installation data; goods 1 in warehouse 1 with batch
// B1 (10, the oldest) and B2 (5), bought on day 1 and 2; an allocated sale of
// 3 awaiting approval. User "op" (role 2) holds only what a case grants.
struct Env {
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

    explicit Env(int engine) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(false);
        const QString hash = PasswordHash::hash(kPassword);
        db().Exec("update APP_User set UserPassword=? where User_Id=-1", {hash});
        // Role 2 starts with no rights; grant adds them one by one.
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'操作员')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(2,'op','操作员',?,2)",
                  {hash});
        CurInvxYwApp->SetCurUserName(QStringLiteral("测试员"));
        Fx::goods(1, "面粉");
        Fx::posi(1);
        Fx::inHead(10, 1);
        Fx::inLine(100, 10, 1, "B1", 10, 5);
        Fx::inHead(11, 1);
        Fx::inLine(110, 11, 1, "B2", 5, 6);
        // Dates are rewritten after the inserts so B1 arrives on day 1 and B2 on day 2. Stock at
        // the end of day 1 therefore holds only B1.
        for (const auto& [head, day] : {QPair<int, int>{10, 1}, {11, 2}})
            db().Exec("update Yw_InHead set In_Date=" + SqlValue::Date(QDate(2026, 1, day)) +
                          " where InHead_ID=?",
                      {head});
        QVERIFY(ApproveDocument("purchase", 10));
        QVERIFY(ApproveDocument("purchase", 11));
        Fx::saHead(20, 1);
        Fx::saLine(200, 20, 1, 3);
        // The sale is allocated but not approved, so B1 still holds 10. A case approving sales 20
        // takes 3 from B1, leaving 7.
        QVERIFY(AllocateSalesDocument(20));
        // Setup messages are dropped so each case checks only its own.
        messages.clear();
    }
    ~Env() {
        // soft is destroyed before the global is cleared.
        soft.reset();
        CurSoft = nullptr;
    }

    TDBAction& db() { return t->db(); }
    void grant(const QString& right) {
        // Gives role 2 every system right flagged with that name. Cases grant before login.
        db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag=?",
                  {right});
    }
    bool login(const QString& user) {
        // The previous TMySoft is destroyed before the new one is set as CurSoft.
        soft.reset();
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        const bool ok = soft->CheckLogin(user, kPassword);
        messages.clear();
        return ok;
    }
    // The frame is null if ShowInParent gives another class. The returned page owns the frame and
    // must outlive its use.
    std::unique_ptr<QWidget> page(TModulePlugin& module, const QString& command, THqModuleFrame** frame) {
        auto page = std::make_unique<QWidget>();
        *frame = qobject_cast<THqModuleFrame*>(module.ShowInParent(page.get()));
        module.ExecuteCommand(command);
        return page;
    }
};

QStringList buttonTexts(const QToolBar* tb) {
    QStringList texts;
    for (const QAction* a : tb->actions())
        texts << a->text();
    return texts;
}

double batchB1() {
    // Read straight from the ledger table, independent of what the grid shows.
    return Fx::number("select KcNum from Yw_KcData where GoodsId_Kc=1 and Pc='B1'");
}

// Moves to the grid row of batch B1.
void selectB1(THqModuleFrame* frame) {
    // The loop stops with the query's current record on B1, the row that the frame's edit and
    // delete then act on.
    TVnGridQuery* q = frame->adoQmain;
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName("Pc").AsString() == "B1")
            return;
    QFAIL("batch B1 is not listed");
}

} // namespace

class TestStockFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void listsByCaption_data();
    void listsByCaption();
    void rowChangeAgainstApproval_data();
    void rowChangeAgainstApproval();
    void quantityIsChecked_data() { TestDatabase::addEngineRows(); }
    void quantityIsChecked();
    void problemPagesNeedRight_data();
    void problemPagesNeedRight();
    void pictureOfTheGoodsOnly_data();
    void pictureOfTheGoodsOnly();
};

void TestStockFrame::listsByCaption_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowsAtDay1");
    // The common buttons come after the per-batch edit and delete pair.
    const QStringList common{"详细资料", "库存警告资料", "打印", "统计", "导出", "刷新", "整理库存数据"};
    // Per goods lists one row (goods 1 in warehouse 1); per batch lists two (B1, B2). At the end
    // of day 1 both show one row, holding B1's 10.
    addEngineCase("per goods", [&](QTestData& row) { row << kPerGoods << common << 1 << 1; });
    addEngineCase("per batch", [&](QTestData& row) {
        row << kPerBatch << QStringList{"修改", "删除"} + common << 2 << 1;
    });
}

// Each caption gets its own list; only the per-batch list edits ledger rows;
// the list also shows the stock at the end of a past day.
void TestStockFrame::listsByCaption() {
    QFETCH(int, engine);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(int, rows);
    QFETCH(int, rowsAtDay1);
    Env env(engine);
    QVERIFY(env.login("admin"));
    TModulePlugin module("Invx_KcGLYWPlugin", caption, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, caption, &frame);
    QVERIFY(frame);
    QCOMPARE(buttonTexts(frame->hqTb), buttons);
    QVERIFY(frame->adoQmain->Active());
    QCOMPARE(frame->adoQmain->RecordCount(), rows);
    QCOMPARE(frame->TvLeft->topLevelItemCount(), 3);
    QVERIFY2(env.messages.messages.isEmpty(), qPrintable(env.messages.lastText()));

    // At the end of day 1 only B1 had arrived, so the first row holds 10.
    QVERIFY(frame->ShowStockAt(QDate(2026, 1, 1)));
    QCOMPARE(frame->adoQmain->RecordCount(), rowsAtDay1);
    frame->adoQmain->First();
    QCOMPARE(frame->adoQmain->FieldByName("KcNum").AsFloat(), 10.0);
    // A computed line is no ledger row: nothing to edit.
    QVERIFY(!frame->Ac_EditExecute());
    // An invalid date returns to the ledger as it is now, with the full row count.
    QVERIFY(frame->ShowStockAt(QDate()));
    QCOMPARE(frame->adoQmain->RecordCount(), rows);
}

void TestStockFrame::rowChangeAgainstApproval_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("approvedMeanwhile");
    QTest::addColumn<double>("expected"); // B1 afterwards; -1: deleted
    // Editing sets B1 to 8. After an approval the edit is refused and B1 keeps 10 - 3 = 7. Delete
    // removes B1, and after an approval it is refused, leaving 7.
    addEngineCase("edit", [](QTestData& row) { row << false << false << 8.0; });
    addEngineCase("edit after an approval", [](QTestData& row) { row << false << true << 7.0; });
    addEngineCase("delete", [](QTestData& row) { row << true << false << -1.0; });
    addEngineCase("delete after an approval", [](QTestData& row) { row << true << true << 7.0; });
}

// A sale approved while the user looks at B1 (10 -> 7) is never overwritten
// with what the user saw: the change is refused and the approval stays.
void TestStockFrame::rowChangeAgainstApproval() {
    QFETCH(int, engine);
    QFETCH(bool, remove);
    QFETCH(bool, approvedMeanwhile);
    QFETCH(double, expected);
    Env env(engine);
    env.grant(kPerBatch + "_修改");
    env.grant(kPerBatch + "_删除");
    QVERIFY(env.login("op"));
    TModulePlugin module("Invx_KcGLYWPlugin", kPerBatch, FrameClass<THqModuleFrame>());
    THqModuleFrame* frame = nullptr;
    auto page = env.page(module, kPerBatch, &frame);
    selectB1(frame);

    bool saved = false;
    if (remove) {
        // The approval happens after the list was read, so the frame still shows 10 while the
        // ledger holds 7.
        if (approvedMeanwhile)
            QVERIFY(ApproveDocument("sales", 20));
        // Answers yes to the delete confirmation.
        env.messages.answers.enqueue(true);
        saved = frame->Ac_DelExecute();
    } else {
        // Replaces the modal run. It checks that the form loaded 10, optionally approves the sale
        // meanwhile, types 8 and saves, so Save runs with 10 remembered against a ledger at 7.
        frame->SetFormRunner([&](QDialog* dialog) {
            auto* form = qobject_cast<TfrmKcData*>(dialog);
            QVERIFY(form);
            QCOMPARE(form->KcNumW->text(), QString("10"));
            if (approvedMeanwhile)
                QVERIFY(ApproveDocument("sales", 20));
            form->KcNumW->setText("8");
            form->btnSave->click();
        });
        saved = frame->Ac_EditExecute();
    }
    // The action succeeds exactly when no approval came in between.
    QCOMPARE(saved, !approvedMeanwhile);
    QCOMPARE(env.messages.lastText().startsWith("对不起，该库存记录已被其他用户修改或删除"),
             approvedMeanwhile);
    if (expected < 0)
        QCOMPARE(Fx::count("select count(*) from Yw_KcData where Pc='B1'"), 0);
    else
        QCOMPARE(batchB1(), expected);
}

// Bad quantities are refused before anything is written; a batch code the
// goods already has in the warehouse is refused with a message.
void TestStockFrame::quantityIsChecked() {
    QFETCH(int, engine);
    Env env(engine);
    // Each case opens a new form on the same B1 row.
    const qint64 b1 = Fx::value("select KcData_Id from Yw_KcData where Pc='B1'").toLongLong();
    const struct {
        const char* num;
        const char* pc;
        const char* message;
    } cases[] = {
        {"", "B1", "对不起，【数量】不能为空！"},
        {"12a", "B1", "对不起，【数量】为数值！"},
        {"12", "B2", "对不起，该商品在该仓库已有批次【B2】的库存记录！"},
    };
    for (const auto& c : cases) {
        TfrmKcData form(CurDBAction, b1);
        QVERIFY(form.Load());
        form.KcNumW->setText(c.num);
        form.PcW->setEditText(c.pc);
        // The third case types an acceptable quantity but the batch code B2, which this goods
        // already has in warehouse 1.
        QVERIFY(!form.Save());
        QCOMPARE(env.messages.lastText(), QString(c.message));
        // B1 keeps 10 after every refusal, so nothing was written.
        QCOMPARE(batchB1(), 10.0);
    }
}

void TestStockFrame::problemPagesNeedRight_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("granted");
    addEngineCase("clerk", [](QTestData& row) { row << "op" << false; });
    addEngineCase("clerk with the right", [](QTestData& row) { row << "op" << true; });
    addEngineCase("administrator", [](QTestData& row) { row << "admin" << true; });
}

// The problem pages follow the right <module>_库存错误资料, whatever the role id.
void TestStockFrame::problemPagesNeedRight() {
    QFETCH(int, engine);
    QFETCH(QString, user);
    QFETCH(bool, granted);
    Env env(engine);
    // Only the clerk needs the explicit grant; the administrator's row expects the tab without it.
    if (user == "op" && granted)
        env.grant(TfrmXxzl::problemRight(kPerGoods));
    QVERIFY(env.login(user));
    TfrmXxzl sheet(CurDBAction, 1, kPerGoods);
    QCOMPARE(sheet.PageShown(sheet.tsProblem), granted);
    QCOMPARE(sheet.BasicValue("GoodsName"), QString("面粉"));
    // A raw material (GoodsType 0) shows its production use instead of sales.
    QVERIFY(!sheet.PageShown(sheet.tsOut));
    QVERIFY(sheet.PageShown(sheet.tsUse));
    // Both purchases are approved and on goods 1, so both receipts are listed.
    QCOMPARE(sheet.qrIn->RecordCount(), 2);
    // The per-batch list has its own right.
    TfrmXxzl batchSheet(CurDBAction, 1, kPerBatch);
    // The grant covered only the per-goods module's right, so for the per-batch sheet only the
    // administrator sees the tab.
    QCOMPARE(batchSheet.PageShown(batchSheet.tsProblem), user == "admin");
}

void TestStockFrame::pictureOfTheGoodsOnly_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("shown");
    addEngineCase("goods picture", [](QTestData& row) { row << "商品信息0" << true; });
    addEngineCase("customer with the same number", [](QTestData& row) { row << "客户信息" << false; });
}

// The detail sheet shows the goods' own picture, read into memory.
void TestStockFrame::pictureOfTheGoodsOnly() {
    QFETCH(int, engine);
    QFETCH(QString, kind);
    QFETCH(bool, shown);
    Env env(engine);
    // An 8x8 red image encoded as JPEG bytes serves as the stored picture.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(image.save(&buffer, "JPG"));
    // ObjId 1 is goods 1. The kind decides whether the detail sheet's like '商品信息%' matches.
    env.db().Exec("insert into Jb_OleData(OleData_Id,ObjType,ObjId,PicOle) values(1,?,1,?)", {kind, jpeg});
    TfrmXxzl sheet(CurDBAction, 1, kPerGoods);
    QCOMPARE(sheet.PictureShown(), shown);
}

QTEST_MAIN(TestStockFrame)
#include "tst_stockframe.moc"
