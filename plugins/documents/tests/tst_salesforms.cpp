/*
 * Tests the sales form, the payment form and the batch form directly, without the module frame.
 * Env builds the demo database and logs in. It creates a TfrmSaMain as the frame would: it loads
 * the head row for editing, optionally wraps the factory as read-only and calls DoShow without a
 * modal loop. Cases add lines through AppendGoodsLine and LinesModel, then call save or total
 * actions. Afterwards they compare the database, the two numbering counters and the recorded
 * message texts. Questions are answered from a queue, and each case builds its own Env.
 */
#include "ApprovalStamp.h"
#include "DocumentApproval.h"
#include "DocumentForms.h"
#include "IniInfo.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "SchemaInstaller.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDateEdit.h"
#include "VnSoft.h"
#include "frm_Pay.h"
#include "frm_SaMain.h"
#include "frm_SaMain_Pc.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <memory>

using Invx_YwGL::TfrmPay;
using Invx_YwGL::TfrmSaMain;
using Invx_YwGL::TfrmSaMain_Pc;

namespace {

// Queues the answers to the next questions.
void answerWith(RecordingMessageService& messages, std::initializer_list<bool> answers) {
    // Clearing first stops answers left over from an earlier step from answering the next
    // question.
    messages.answers.clear();
    for (bool a : answers)
        messages.answers.enqueue(a);
}

const QString kSales = QStringLiteral("销售管理");
const QString kPassword = QStringLiteral("pw");

// Demo database with its approvals applied: sales 1 and 2 approved, sales 3
// (warehouse 2) allocated and awaiting approval. "op" (role 2) holds what a
// case grants.
struct Env {
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;
    // The manager and the loaded head row live in Env because each form gets pointers to them.
    // Every form returned by form() must therefore be destroyed before Env.
    TEntityManager manager;
    TVnQuery current;

    explicit Env(int engine) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(true);
        TSchemaInstaller installer(&db(), qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema");
        for (const auto& step : installer.DemoApprovals()) {
            QString message;
            if (!ApplyDemoStep(step.action, step.kind, step.headId, &message))
                qFatal("demo step failed: %s", qPrintable(message));
        }
        const QString hash = PasswordHash::hash(kPassword);
        db().Exec("update APP_User set UserPassword=? where User_Id=-1", {hash});
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'操作员')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(2,'op','操作员',?,2)",
                  {hash});
    }
    // The login is released before the database member is destroyed.
    ~Env() { soft.reset(); }

    TDBAction& db() { return t->db(); }
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }
    double number(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsFloat();
    }
    QString text(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsString();
    }
    // Grants only to role 2, with id 9000 + Right_Id; granting the same right twice in one Env
    // repeats the id.
    void grant(const QString& right) {
        db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag=?",
                  {right});
    }
    void login(const QString& user) {
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        if (!soft->CheckLogin(user, kPassword))
            qFatal("login failed");
        messages.clear();
    }
    // The sales form as the frame opens it, without the modal loop.
    std::unique_ptr<TfrmSaMain> form(TFormEntityAction action, qint64 key = 0, bool readOnly = false) {
        // The caption and ini parameters are set on every call. For faEdit the head row with that
        // key is read into current; for faAdd, current is left as the last query left it.
        manager.SetCaption(kSales);
        manager.GetIniParams();
        if (action == faEdit)
            db().Query("select * from Yw_SaHead where SaHead_Id=?", {key}, current);
        manager.DataSet = &current;
        const TEntityFormFactory make = [] { return new TfrmSaMain; };
        std::unique_ptr<TfrmSaMain> f(
            static_cast<TfrmSaMain*>((readOnly ? Invx_YwGL::ReadOnlyFormFactory(make) : make)()));
        f->FEntityManager = &manager;
        f->FAction = action;
        // nullptr when DoShow refuses; afterwards messages are cleared so the case sees only its
        // own.
        if (!f->DoShow())
            return nullptr;
        messages.clear();
        return f;
    }
    QString lastNumbers() {
        // Joins the last sales number and the last invoice number with '/'. Comparing two
        // snapshots shows whether a save used up either counter.
        return text("select LastNumber from APP_Numbering where Numbering_Flag='XSD'") + "/" +
               text("select LastNumber from APP_Numbering where Numbering_Flag='IMVNO'");
    }
};

// Goods 8 and 9 are held in warehouse 2 (the demo's finished-goods store).
void fillNewDocument(TfrmSaMain* f) {
    f->ClientNameW->setCurrentIndex(0);
    // activated is emitted by hand because setCurrentIndex alone does not emit it in Qt, and the
    // form reacts to activated.
    f->ClientNameW->activated(0);
    // The warehouse is chosen by its item data "2"; findData returns -1 if no entry has it.
    const int store = f->cmbPosinameW->findData("2");
    f->cmbPosinameW->setCurrentIndex(store);
    f->cmbPosinameW->activated(store);
}

} // namespace

class TestSalesForms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void refusedLinesSaveNothing_data();
    void refusedLinesSaveNothing();
    void saveAndApprove_data();
    void saveAndApprove();
    void editReallocates_data() { TestDatabase::addEngineRows(); }
    void editReallocates();
    void failureInsideSaveLeavesNothing_data() { TestDatabase::addEngineRows(); }
    void failureInsideSaveLeavesNothing();
    void totals_data();
    void totals();
    void approvedOpensReadOnly_data() { TestDatabase::addEngineRows(); }
    void approvedOpensReadOnly();
    void payment_data();
    void payment();
    void batchFormChecksBatches_data() { TestDatabase::addEngineRows(); }
    void batchFormChecksBatches();
};

void TestSalesForms::refusedLinesSaveNothing_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("firstPrice");
    QTest::addColumn<QString>("secondPrice");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("message");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql " : "sqlite ";
        // Covers zero lines, a good line followed by one with an empty price, and an empty price
        // on the first line.
        QTest::newRow(qPrintable(engine + "no lines")) << int(e) << ""
                                                       << "" << 0 << "没有明细资料！";
        QTest::newRow(qPrintable(engine + "second price empty")) << int(e) << "45"
                                                                 << "" << 2 << "对不起，销售单价不能为空！";
        QTest::newRow(qPrintable(engine + "first price empty")) << int(e) << ""
                                                                << "80" << 2 << "对不起，销售单价不能为空！";
    }
}

// A line without price (also behind a good one) refuses the whole save:
// no head, no line, no number drawn.
void TestSalesForms::refusedLinesSaveNothing() {
    QFETCH(int, engine);
    QFETCH(QString, firstPrice);
    QFETCH(QString, secondPrice);
    QFETCH(int, lines);
    QFETCH(QString, message);
    Env env(engine);
    env.login("admin");
    auto f = env.form(faAdd);
    QVERIFY(f);
    fillNewDocument(f.get());
    const QStringList prices{firstPrice, secondPrice};
    for (int i = 0; i < lines; ++i) {
        // Goods 8 and 9 with quantity 2 each; each price is written through the model as an edit,
        // as a user would type it.
        f->AppendGoodsLine(8 + i, QString(), 2);
        const QModelIndex price = f->LinesModel->index(i, f->LinesModel->ColumnOf("Sa_Price"));
        QVERIFY(f->LinesModel->setData(price, prices.at(i), Qt::EditRole));
    }
    const int heads = env.count("select count(*) from Yw_SaHead");
    const QString numbers = env.lastNumbers();
    QVERIFY(!f->Ac_SaveExecute());
    QCOMPARE(env.messages.lastText(), message);
    QCOMPARE(env.count("select count(*) from Yw_SaHead"), heads);
    // Whatever key the manager holds after the refusal, no lines exist under it.
    QCOMPARE(
        env.count("select count(*) from Yw_SaDetail where SaMain_Id=?", {env.manager.KeyValue.toLongLong()}),
        0);
    // Both counters are unchanged, so a refused save draws no number.
    QCOMPARE(env.lastNumbers(), numbers);
}

void TestSalesForms::saveAndApprove_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("approve");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("state");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql " : "sqlite ";
        QTest::newRow(qPrintable(engine + "save only")) << int(e) << "admin" << false << true << 0;
        QTest::newRow(qPrintable(engine + "save and approve")) << int(e) << "admin" << true << true << 1;
        // op holds only the add right granted in the case, so ticking approve without the approval
        // right refuses the whole save. The state -1 is never compared because the case returns
        // early.
        QTest::newRow(qPrintable(engine + "approve without right")) << int(e) << "op" << true << false << -1;
    }
}

// A new document is numbered, gets its invoice number and its allocation,
// and with 保存同时审核 (behind the approval right) is approved in the same
// save: the stock moves once.
void TestSalesForms::saveAndApprove() {
    QFETCH(int, engine);
    QFETCH(QString, user);
    QFETCH(bool, approve);
    QFETCH(bool, saved);
    QFETCH(int, state);
    Env env(engine);
    env.grant(kSales + "_新增");
    env.login(user);
    auto f = env.form(faAdd);
    QVERIFY(f);
    fillNewDocument(f.get());
    // Quantities 3 and 0.5 make the 3.5 that the allocation and the stock drop are checked
    // against.
    f->AppendGoodsLine(8, QString(), 3);
    f->AppendGoodsLine(9, QString(), 0.5);
    f->cbSh->setChecked(approve);
    // Stock of goods 8 and 9 in warehouse 2 before saving; only an approving save may lower it.
    const double stock =
        env.number("select sum(KcNum) from Yw_KcData where PosiId_Kc=2 and GoodsId_Kc in (8,9)");
    QCOMPARE(f->Ac_SaveExecute(), saved);
    // After a successful save the manager's KeyValue holds the new head id.
    const qint64 key = env.manager.KeyValue.toLongLong();
    if (!saved) {
        QCOMPARE(env.messages.lastText(), QString("对不起，您没有该操作权限！"));
        QCOMPARE(env.count("select count(*) from Yw_SaHead where SaHead_Id=?", {key}), 0);
        return;
    }
    QVERIFY(env.messages.messages.isEmpty());
    QCOMPARE(env.count("select SaFlag from Yw_SaHead where SaHead_Id=?", {key}), state);
    QVERIFY(env.text("select Sa_AutoNum from Yw_SaHead where SaHead_Id=?", {key}).startsWith("XS"));
    QCOMPARE(env.text("select FpNo from Yw_SaHead where SaHead_Id=?", {key}).left(3), QString("INV"));
    QCOMPARE(env.count("select count(*) from Yw_SaDetail where SaMain_Id=?", {key}), 2);
    QCOMPARE(env.number("select sum(UseNum) from Yw_KcData_Change where ObjType='SA' and ObjId in "
                        "(select SaDetail_Id from Yw_SaDetail where SaMain_Id=?)",
                        {key}),
             3.5);
    // The allocation is always 3.5, but stock drops by 3.5 only when the save also approved.
    QCOMPARE(env.number("select sum(KcNum) from Yw_KcData where PosiId_Kc=2 and GoodsId_Kc in (8,9)"),
             approve ? stock - 3.5 : stock);
}

// Editing a line of a document awaiting approval allocates it again, so the
// allocation follows the current quantity.
void TestSalesForms::editReallocates() {
    QFETCH(int, engine);
    Env env(engine);
    env.login("admin");
    const QString taken = "select sum(UseNum) from Yw_KcData_Change where ObjType='SA' and ObjId=6";
    QCOMPARE(env.number(taken), 10.0);
    auto f = env.form(faEdit, 3);
    QVERIFY(f);
    QCOMPARE(f->AcDetail->RecordCount(), 2);
    QCOMPARE(f->ClientNameW->currentData().toString(),
             env.text("select ClientId from Yw_SaHead where SaHead_Id=3"));
    const QModelIndex quantity = f->LinesModel->index(0, f->LinesModel->ColumnOf("SaNum"));
    QVERIFY(f->LinesModel->setData(quantity, "4", Qt::EditRole));
    QVERIFY(f->Ac_SaveExecute());
    QCOMPARE(env.number("select SaNum from Yw_SaDetail where SaDetail_Id=6"), 4.0);
    QCOMPARE(env.number(taken), 4.0);
    // Editing leaves the document awaiting approval.
    QCOMPARE(env.count("select SaFlag from Yw_SaHead where SaHead_Id=3"), 0);
}

// A failure after head and lines were written (here the allocation's table
// is missing) rolls everything back; neither number is used up.
void TestSalesForms::failureInsideSaveLeavesNothing() {
    QFETCH(int, engine);
    Env env(engine);
    env.login("admin");
    auto f = env.form(faAdd);
    QVERIFY(f);
    fillNewDocument(f.get());
    f->AppendGoodsLine(8, QString(), 1);
    const int heads = env.count("select count(*) from Yw_SaHead");
    const int lines = env.count("select count(*) from Yw_SaDetail");
    const QString numbers = env.lastNumbers();
    // Renaming the allocation table makes the save fail after the head and lines were written. It
    // is renamed back right after, before anything is checked.
    env.db().Exec("alter table Yw_KcData_Change rename to Yw_KcData_Change_Away");
    QVERIFY(!f->Ac_SaveExecute());
    env.db().Exec("alter table Yw_KcData_Change_Away rename to Yw_KcData_Change");
    QVERIFY(!env.messages.messages.isEmpty());
    QCOMPARE(env.count("select count(*) from Yw_SaHead"), heads);
    QCOMPARE(env.count("select count(*) from Yw_SaDetail"), lines);
    QCOMPARE(env.lastNumbers(), numbers);
    // The number field is blank again, so a retry draws a number afresh.
    QVERIFY(f->Sa_AutoNumW->text().isEmpty());

    // The same form saves once the cause is gone.
    env.messages.clear();
    // The same form object saves once the table is back, adding exactly one head.
    QVERIFY(f->Ac_SaveExecute());
    QCOMPARE(env.count("select count(*) from Yw_SaHead"), heads + 1);
}

void TestSalesForms::totals_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("receivable");
    QTest::addColumn<QString>("collect");
    QTest::addColumn<bool>("footer");
    QTest::newRow("plain") << 12.5 << "1"
                           << "12.50"
                           << "12.50" << true;
    // 0.125 and 0.375 are exact in binary, so they are true ties and show rounding to the even
    // cent: 0.12 and 0.38.
    QTest::newRow("tie goes down to even") << 0.125 << "1"
                                           << "0.12"
                                           << "0.12" << true;
    QTest::newRow("tie goes up to even") << 0.375 << "1"
                                         << "0.38"
                                         << "0.38" << true;
    QTest::newRow("discount") << 100.0 << "0.95"
                              << "100.00"
                              << "95.00" << true;
    // 1.25 × 0.5 = 0.625, a tie that goes down to 0.62 while the receivable stays 1.25.
    QTest::newRow("discounted tie") << 1.25 << "0.5"
                                    << "1.25"
                                    << "0.62" << true;
    QTest::newRow("empty discount counts as 1") << 7.0 << ""
                                                << "7.00"
                                                << "7.00" << true;
    // Without the footer sum the receivable field reads "0" and the amount to collect is 0.00,
    // whatever the price.
    QTest::newRow("layout without the TPrice sum") << 7.0 << "1"
                                                   << "0"
                                                   << "0.00" << false;
}

// Receivable = the TPrice footer sum of the line grid; to collect = that
// times the head discount in cents, ties to even.
void TestSalesForms::totals() {
    QFETCH(double, price);
    QFETCH(QString, discount);
    QFETCH(QString, receivable);
    QFETCH(QString, collect);
    QFETCH(bool, footer);
    Env env(SqlDialect::SQLite);
    if (!footer) {
        // The grid layout file is edited before the form is built, so the form loads the layout
        // without the TPrice sum.
        const QString path = env.home.file("Sys/销售单明细资料.vn");
        TGridLayout layout;
        QVERIFY(layout.Load(path));
        layout.columns[layout.indexOf("TPrice")].footerSum = false;
        QVERIFY(layout.Save(path));
    }
    env.login("admin");
    auto f = env.form(faAdd);
    QVERIFY(f);
    f->AppendGoodsLine(8, QString(), 1);
    QVERIFY(f->LinesModel->setData(f->LinesModel->index(0, f->LinesModel->ColumnOf("Sa_Price")),
                                   QString::number(price, 'g', 15), Qt::EditRole));
    f->DisCountW->setText(discount);
    f->CalcTotals();
    QCOMPARE(f->edSsJe->text(), collect);
    // The amount in words is checked only for the 12.5 row.
    if (price == 12.5)
        QCOMPARE(f->CapitalText(), QString("壹拾贰元伍角"));
    QCOMPARE(f->edYsJe->text(), receivable);
}

// An approved document opens read-only with the stamp; so does any document
// opened for a user who may not change it.
void TestSalesForms::approvedOpensReadOnly() {
    QFETCH(int, engine);
    Env env(engine);
    env.login("admin");
    // Sales 1 is approved in the demo.
    auto approved = env.form(faEdit, 1);
    QVERIFY(approved);
    QVERIFY(approved->IsReadOnly());
    QVERIFY(!approved->btSave->isEnabled());
    QVERIFY(approved->imgSh->isVisibleTo(approved.get()));
    QVERIFY(!approved->Ac_SaveExecute());
    // Even the quantity cell is not editable in an approved document.
    QVERIFY(!(
        approved->LinesModel->flags(approved->LinesModel->index(0, approved->LinesModel->ColumnOf("SaNum"))) &
        Qt::ItemIsEditable));

    // Sales 3 awaits approval; through the read-only factory it is read-only but shows no stamp,
    // since the stamp marks approval only.
    auto looking = env.form(faEdit, 3, true);
    QVERIFY(looking->IsReadOnly());
    QVERIFY(!looking->imgSh->isVisibleTo(looking.get()));
    QVERIFY(!looking->Ac_SaveExecute());
    // The same document opened without the wrapper is editable.
    auto editing = env.form(faEdit, 3);
    QVERIFY(!editing->IsReadOnly());
}

void TestSalesForms::payment_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<double>("stored");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString engine = e == SqlDialect::PostgreSQL ? "postgresql " : "sqlite ";
        QTest::newRow(qPrintable(engine + "not ticked")) << int(e) << "120.5" << false << true << 120.5;
        QTest::newRow(qPrintable(engine + "paid")) << int(e) << "300" << true << true << 300.0;
        QTest::newRow(qPrintable(engine + "empty is 0")) << int(e) << "" << true << true << 0.0;
        // Text that is not a number is refused. Price_Ys keeps the value sales 2 already holds,
        // and flag and method stay as they were.
        QTest::newRow(qPrintable(engine + "not a number"))
            << int(e) << "1;delete from Yw_SaHead" << true << false << 2707.5;
    }
}

// The payment form writes amount, flag, method and date of the document in
// one bound update; a non-number is refused with a message.
void TestSalesForms::payment() {
    QFETCH(int, engine);
    QFETCH(QString, amount);
    QFETCH(bool, paid);
    QFETCH(bool, saved);
    QFETCH(double, stored);
    Env env(engine);
    env.login("admin");
    TfrmPay pay;
    QVERIFY(pay.LoadDocument("2"));
    QVERIFY(!pay.cbSk->isChecked());
    // The amount field starts at the document's TSsPrice from the view, and the date at today.
    QCOMPARE(pay.edPrice->text().toDouble(),
             env.number("select TSsPrice from V_Yw_SaHead where SaHead_Id=2"));
    QCOMPARE(pay.Sk_DateW->DateTime().date(), QDate::currentDate());
    pay.edPrice->setText(amount);
    pay.cbSk->setChecked(paid);
    pay.SkFsW->setCurrentText("转账");
    answerWith(env.messages, {true});
    QCOMPARE(pay.Ac_SaveExecute(), saved);
    // Result() mirrors whether the save went through.
    QCOMPARE(pay.Result(), saved);
    QCOMPARE(env.number("select Price_Ys from Yw_SaHead where SaHead_Id=2"), stored);
    QCOMPARE(env.count("select SkFlag from Yw_SaHead where SaHead_Id=2"), saved ? int(paid) : 1);
    QCOMPARE(env.text("select SkFs from Yw_SaHead where SaHead_Id=2"), QString(saved ? "转账" : "现金"));
    if (saved)
        QCOMPARE(env.text("select Sk_Date from Yw_SaHead where SaHead_Id=2").left(10),
                 QDate::currentDate().toString("yyyy-MM-dd"));
    else
        QCOMPARE(env.messages.lastText(), QString("对不起，【已付金额】为数值！"));
    // Still three heads, so the refused text touched no rows.
    QCOMPARE(env.count("select count(*) from Yw_SaHead"), 3);
}

// The batch form saves only when every batch exists for its goods in the
// document's warehouse; a split row with its own quantity is kept.
void TestSalesForms::batchFormChecksBatches() {
    QFETCH(int, engine);
    Env env(engine);
    env.login("admin");
    TfrmSaMain_Pc form;
    QVERIFY(form.LoadDocument("3"));
    QVERIFY(!form.Approved());
    // Column 0 of each row carries the allocation's KcChangeId as Qt::UserRole, which the queries
    // below use.
    const int rows = form.Rows->rowCount();
    QVERIFY(rows >= 2);
    // The grid is told about every row read.
    QCOMPARE(form.DbgDetail->verticalHeader()->count(), rows);
    const QString before = env.text("select KcPc_Change from Yw_KcData_Change where KcChangeId=?",
                                    {form.Rows->item(0, 0)->data(Qt::UserRole)});
    // A batch that does not exist refuses the save with a message naming the goods from column 1,
    // and the allocation row keeps its batch.
    form.Rows->item(0, TfrmSaMain_Pc::ColPc)->setText("没有的批次");
    QVERIFY(!form.Ac_SaveExecute());
    QCOMPARE(
        env.messages.lastText(),
        QString("当前仓库不存在商品【%1】批次【没有的批次】的资料！").arg(form.Rows->item(0, 1)->text()));
    QCOMPARE(env.text("select KcPc_Change from Yw_KcData_Change where KcChangeId=?",
                      {form.Rows->item(0, 0)->data(Qt::UserRole)}),
             before);

    // Back to its batch, but a quantity that differs from the line: asked.
    form.Rows->item(0, TfrmSaMain_Pc::ColPc)->setText(before);
    // Quantity 1 differs from the line, so the save asks first. No keeps everything; yes stores
    // UseNum 1 for that allocation.
    form.Rows->item(0, TfrmSaMain_Pc::ColNum)->setText("1");
    env.messages.clear();
    answerWith(env.messages, {false});
    QVERIFY(!form.Ac_SaveExecute());
    QVERIFY(env.messages.lastText().contains("不相等"));
    answerWith(env.messages, {true});
    QVERIFY(form.Ac_SaveExecute());
    QCOMPARE(env.number("select UseNum from Yw_KcData_Change where KcChangeId=?",
                        {form.Rows->item(0, 0)->data(Qt::UserRole)}),
             1.0);

    // Approved documents are shown only.
    TfrmSaMain_Pc approved;
    // For approved sales 1 the save button is hidden and a save is refused.
    QVERIFY(approved.LoadDocument("1"));
    QVERIFY(approved.Approved());
    QVERIFY(!approved.btSave->isVisibleTo(&approved));
    QVERIFY(!approved.Ac_SaveExecute());
}

QTEST_MAIN(TestSalesForms)
#include "tst_salesforms.moc"
