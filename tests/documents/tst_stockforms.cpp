/*
 * Drives the stock document entry forms (stock-in, transfer and production plan) the way the
 * module frame opens them: an entity manager named by the module caption, a form from
 * DocumentFormFactory, then DoShow. A shared fixture inserts warehouses, suppliers, goods and
 * stock ledger rows. Each test fills header widgets and detail lines, calls Save or a toolbar
 * button, and checks either the refusal message or the rows written. Data-driven tests pair each
 * engine with its cases. Approval on save depends on the user logged in through the global
 * CurSoft, which is reset when the test ends.
 */
#include "ADOCachedControl.h"
#include "ApprovalStamp.h"
#include "DialogFixture.h"
#include "DocumentForms.h"
#include "LinesGrid.h"
#include "PasswordHash.h"
#include "VnEntityManager.h"
#include "VnSoft.h"
#include "frm_InMain_Sc.h"
#include "frm_InMain_Yl.h"
#include "frm_MoveMain.h"
#include "frm_ScPlanMain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace Invx_YwGL;

namespace {

// Two shops of the same name, one supplier; agency goods, raw material and
// products below, at and above their minimum stock, some without ledger rows.
void addFixture(TDBAction& db) {
    // Warehouses 2 and 3 share a name, so the transfer test can tell whether the key or the name
    // is stored.
    db.Exec("insert into Jb_Posi(Posi_Id,PosiNo,PosiName) "
            "values(1,'CK1','主仓库'),(2,'CK2','门市'),(3,'CK3','门市')");
    // Supplier 12 is the second entry; the stock-in test picks index 1 and expects its telephone,
    // 0755-2.
    db.Exec("insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName,TelNo) "
            "values(11,1,'GY1','华丰','0755-1'),(12,1,'GY2','甜源','0755-2')");
    // Columns are the id, type, number, name, unit, second unit, second units per unit, last
    // purchase price and minimum stock, with UseFlag fixed at 1. Type 2 is agency goods, 0 is raw
    // material and 1 is products.
    const char* goods = "insert into Jb_Goods(Goods_Id,GoodsType,GoodsNo,GoodsName,Unit,Unit2,Unit2_Num,"
                        "LastIn_Price,Bot_Num,UseFlag) values(?,?,?,?,?,?,?,?,?,1)";
    db.Exec(goods, {501, 2, "DL501", "矿泉水", "箱", "瓶", 24, 2.5, 10});
    db.Exec(goods, {502, 2, "DL502", "咖啡豆", "包", "", 0, 120, 10});
    db.Exec(goods, {503, 2, "DL503", "茶包", "盒", "", 0, 35, 5});
    db.Exec(goods, {504, 0, "YL504", "面粉", "袋", "", 0, 95, 10});
    db.Exec(goods, {601, 1, "CP601", "曲奇", "盒", "", 0, 0, 10});
    db.Exec(goods, {602, 1, "CP602", "蛋糕", "个", "块", 6, 0, 10});
    db.Exec(goods, {603, 1, "CP603", "司康", "袋", "", 0, 0, 10});
    // Ledger rows have an empty Pc; goods 502 and 603 get none, and 501 is split over warehouses 1
    // and 2.
    const char* stock = "insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum) values(?,?,?,'',?)";
    db.Exec(stock, {1, 501, 1, 1});
    db.Exec(stock, {2, 501, 2, 3});
    db.Exec(stock, {3, 503, 1, 8});
    db.Exec(stock, {4, 504, 1, 1});
    db.Exec(stock, {5, 601, 1, 4});
    db.Exec(stock, {6, 602, 1, 7});
}

// A manager as the module frame makes it: the module caption is the
// entity section and the form's parameter.
struct Opened {
    TEntityManager manager;
    TVnQuery list;
    // Declared last so it is destroyed first, before the manager and list it points to.
    std::unique_ptr<TDocumentEntryForm> form;
};

// Returns null when the factory's form is not a TDocumentEntryForm or DoShow fails, so callers
// check the result with QVERIFY.
std::unique_ptr<Opened> openForm(const QString& caption, TFormEntityAction action,
                                 const QString& listSql = {}) {
    auto o = std::make_unique<Opened>();
    o->manager.Caption = caption;
    o->manager.Parameter = caption;
    // Called after Caption and Parameter are set, since it reads the section they name.
    o->manager.GetIniParams();
    if (!listSql.isEmpty()) {
        // In edit mode the list query gives the manager the records to open; in add mode DataSet
        // stays unset.
        CurDBAction->Query(listSql, {}, o->list);
        o->manager.DataSet = &o->list;
    }
    TEntityManagerForm* form = DocumentFormFactory(caption)();
    // The cast gives null for a form of another class, and the function then returns null.
    o->form.reset(qobject_cast<TDocumentEntryForm*>(form));
    if (!o->form)
        return nullptr;
    o->form->setWindowTitle(caption);
    // Manager and action are set before DoShow so the shown form uses them.
    o->form->FEntityManager = &o->manager;
    o->form->FAction = action;
    if (!o->form->DoShow())
        return nullptr;
    return o;
}

// QVariantMap iterates in key order, so the fields are set alphabetically, not in the order they
// were written.
void addLine(TADOCachedControl* lines, const QVariantMap& values) {
    lines->Append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        lines->SetFieldValue(it.key(), it.value());
}

// Reads the goods id and quantity of every line in record order, as pairs comparable with an
// expected list.
QList<QPair<qint64, double>> linesOf(TADOCachedControl* lines, const QString& goods, const QString& qty) {
    QList<QPair<qint64, double>> out;
    for (int r = 0; r < lines->RecordCount(); ++r)
        out << qMakePair(lines->Value(r, lines->FieldIndex(goods)).toLongLong(),
                         lines->Value(r, lines->FieldIndex(qty)).toDouble());
    return out;
}

} // namespace

class TestStockForms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void stockInSaves_data();
    void stockInSaves();
    void transferNeedsBothWarehouses_data();
    void transferNeedsBothWarehouses();
    void shortageLists_data() { TestDatabase::addEngineRows(); }
    void shortageLists();
    void secondUnitQuantityShown_data() { TestDatabase::addEngineRows(); }
    void secondUnitQuantityShown();
    void approvedDocumentIsReadOnly_data() { TestDatabase::addEngineRows(); }
    void approvedDocumentIsReadOnly();
    void approvalOnSave_data();
    void approvalOnSave();
};

// Each stock-in module writes its own type and partner; production receipts
// need no price, purchases do; a document without lines saves nothing.
void TestStockForms::stockInSaves_data() {
    // For refused rows ywType and clientId are not checked; clientId -1 marks the production
    // receipt.
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("ywType");
    QTest::addColumn<int>("clientId");
    QTest::addColumn<bool>("shortageOffered");
    // Each case is added once per available engine, with the engine name prefixed to keep the row
    // names unique.
    for (auto engine : TestDatabase::engines()) {
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        const int en = int(engine);
        // ClientId 12 results from picking the second supplier in the test body.
        QTest::newRow(e + "raw purchase") << en << "原料进货管理"
                                          << "95" << true << "" << 0 << 12 << true;
        QTest::newRow(e + "agency purchase") << en << "代理产品进货管理"
                                             << "2.5" << true << "" << 2 << 12 << true;
        QTest::newRow(e + "production receipt without price") << en << "生产入库管理"
                                                              << "" << true << "" << 1 << -1 << false;
        QTest::newRow(e + "purchase without price")
            << en << "原料进货管理"
            << "" << true << "对不起，进货单价不能为空！" << 0 << 0 << true;
        QTest::newRow(e + "no lines") << en << "生产入库管理"
                                      << "1" << false << "没有明细资料！" << 1 << 0 << false;
    }
}

void TestStockForms::stockInSaves() {
    QFETCH(int, engine);
    QFETCH(QString, module);
    QFETCH(QString, price);
    QFETCH(bool, withLine);
    QFETCH(QString, refusal);
    QFETCH(int, ywType);
    QFETCH(int, clientId);
    QFETCH(bool, shortageOffered);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addFixture(f.db());
    auto o = openForm(module, faAdd);
    QVERIFY(o);
    auto* form = qobject_cast<TfrmInMain_Yl*>(o->form.get());
    QVERIFY(form);
    QCOMPARE(!form->btnShortage->isHidden(), shortageOffered);
    QVERIFY(!form->cbSh->isHidden());
    // A new document starts in warehouse 1.
    QCOMPARE(form->PosiId_InW->text(), QString("1"));
    // Only forms with a partner combo have ClientNameW; setting the index and emitting activated,
    // as a user pick does, fills the telephone from supplier 12.
    if (form->ClientNameW) {
        form->ClientNameW->setCurrentIndex(1);
        emit form->ClientNameW->activated(1);
        QCOMPARE(form->edTelNo->text(), QString("0755-2"));
    }
    // Raw material 504 with quantity 3 and the row's price text; an empty price tests the
    // required-price rule.
    if (withLine)
        addLine(form->AcDetail, {{"GoodsId_In", 504}, {"InNum", "3"}, {"In_Price", price}});
    const bool saved = form->Save();
    // Save succeeds exactly when no refusal is expected, and a refused save writes neither a head
    // nor a detail row.
    QCOMPARE(saved, refusal.isEmpty());
    if (!saved) {
        QCOMPARE(f.messages.lastText(), refusal);
        QCOMPARE(f.scalar("select count(*) from Yw_InHead").toInt(), 0);
        QCOMPARE(f.scalar("select count(*) from Yw_InDetail").toInt(), 0);
        return;
    }
    TVnQuery head;
    f.db().Query("select * from Yw_InHead", {}, head);
    QCOMPARE(head.RecordCount(), 1);
    QCOMPARE(head.FieldByName("Yw_Type").AsInteger(), ywType);
    QCOMPARE(head.FieldByName("ClientId").AsInteger(), clientId);
    QCOMPARE(head.FieldByName("PosiId_In").AsInteger(), 1);
    // InFlag 0 means the document is not approved, since cbSh is left unchecked.
    QCOMPARE(head.FieldByName("InFlag").AsInteger(), 0);
    QVERIFY(!head.FieldByName("In_AutoNum").AsString().isEmpty());
    QCOMPARE(f.scalar("select count(*) from Yw_InDetail where InMain_Id=?",
                      {head.FieldByName("InHead_ID").Value()})
                 .toInt(),
             1);
}

// The receiving warehouse is checked first by name of the field; a shop
// is stored by its key even when another shop has the same name.
void TestStockForms::transferNeedsBothWarehouses_data() {
    // Indices are combo positions, and -1 leaves that combo unpicked.
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("outIndex");
    QTest::addColumn<int>("inIndex");
    QTest::addColumn<QString>("refusal");
    for (auto engine : TestDatabase::engines()) {
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        const int en = int(engine);
        QTest::newRow(e + "no receiving warehouse") << en << 0 << -1 << "对不起，【调入仓库】不能为空！";
        QTest::newRow(e + "no issuing warehouse") << en << -1 << 2 << "对不起，【调出仓库】不能为空！";
        QTest::newRow(e + "second shop of the same name") << en << 0 << 2 << "";
        // The same warehouse on both sides is accepted.
        QTest::newRow(e + "same warehouse both ways") << en << 1 << 1 << "";
    }
}

void TestStockForms::transferNeedsBothWarehouses() {
    QFETCH(int, engine);
    QFETCH(int, outIndex);
    QFETCH(int, inIndex);
    QFETCH(QString, refusal);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addFixture(f.db());
    auto o = openForm("调拨管理", faAdd);
    QVERIFY(o);
    auto* form = qobject_cast<TfrmMoveMain*>(o->form.get());
    QVERIFY(form);
    // A new transfer starts with both warehouses unpicked.
    QCOMPARE(form->cmbPosinameInW->currentIndex(), -1);
    QCOMPARE(form->cmbPosinameOutW->currentIndex(), -1);
    // Emitting activated runs the form's pick handler directly with that index.
    if (outIndex >= 0)
        emit form->cmbPosinameOutW->activated(outIndex);
    if (inIndex >= 0)
        emit form->cmbPosinameInW->activated(inIndex);
    addLine(form->AcDetail, {{"GoodsId_Db", 501}, {"DbNum", "1"}});
    QCOMPARE(form->Save(), refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(f.messages.lastText(), refusal);
        QCOMPARE(f.scalar("select count(*) from Yw_DbMain").toInt(), 0);
        QCOMPARE(f.scalar("select count(*) from Yw_DbDetail").toInt(), 0);
        return;
    }
    // The stored key is index + 1 because Jb_Posi rows 1 to 3 fill the combo in order; index 2
    // stores 3, the second 门市.
    QCOMPARE(f.scalar("select PosiId_Out from Yw_DbMain").toInt(), outIndex + 1);
    QCOMPARE(f.scalar("select PosiId_In from Yw_DbMain").toInt(), inIndex + 1);
    QCOMPARE(f.scalar("select count(*) from Yw_DbDetail").toInt(), 1);
}

// Purchases list agency goods short over all warehouses (goods without
// ledger rows never); each fetch appends again. Plans list products, the
// missing quantity times Unit2_Num.
void TestStockForms::shortageLists() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addFixture(f.db());
    auto purchase = openForm("原料进货管理", faAdd);
    QVERIFY(purchase);
    // Goods 501 holds 1 + 3 = 4 across two warehouses against a minimum of 10, so 6 is listed at
    // its last price of 2.5. Goods 503 (8 against 5) is not short, and 502 has no ledger row.
    purchase->form->btnShortage->click();
    const QList<QPair<qint64, double>> once{{501, 6.0}};
    QCOMPARE(linesOf(purchase->form->AcDetail, "GoodsId_In", "InNum"), once);
    QCOMPARE(purchase->form->AcDetail->FieldByName("In_Price").AsFloat(), 2.5);
    // A second click appends the same line again instead of replacing the lines.
    purchase->form->btnShortage->click();
    QCOMPARE(linesOf(purchase->form->AcDetail, "GoodsId_In", "InNum"), once + once);

    auto plan = openForm("生产计划管理", faAdd);
    QVERIFY(plan);
    QVERIFY(!plan->form->btnShortage->isHidden());
    QVERIFY(plan->form->cbSh->isHidden());
    // Product 601 has 4 against 10, short 6, times Unit2_Num 0 gives 0; product 602 has 7 against
    // 10, short 3, times 6 gives 18; 603 has no ledger row and is left out.
    plan->form->btnShortage->click();
    const QList<QPair<qint64, double>> products{{601, 0.0}, {602, 18.0}};
    QCOMPARE(linesOf(plan->form->AcDetail, "GoodsId_Sc", "ScNum"), products);
}

void TestStockForms::secondUnitQuantityShown() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addFixture(f.db());
    auto o = openForm("代理产品进货管理", faAdd);
    QVERIFY(o);
    // Goods 501 has 24 瓶 per 箱, so quantity 2 shows 48瓶, and 2 × 2.5 gives 5.00.
    addLine(o->form->AcDetail, {{"GoodsId_In", 501}, {"InNum", "2"}, {"In_Price", "2.5"}});
    QCOMPARE(o->form->DbgDetail->CellText(0, "Unit2Num"), QString("48瓶"));
    QCOMPARE(o->form->DbgDetail->CellText(0, "GoodsName"), QString("矿泉水"));
    QCOMPARE(o->form->DbgDetail->CellText(0, "TPrice"), QString("5.00"));

    // Typing a quantity into the grid recalculates; names are not typed.
    TLinesGridModel* model = o->form->DbgDetail->LinesModel();
    // Columns are found by field name because their positions depend on the grid layout.
    int qtyColumn = -1;
    int nameColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->ColumnField(c) == "InNum")
            qtyColumn = c;
        if (model->ColumnField(c) == "GoodsName")
            nameColumn = c;
    }
    QVERIFY(qtyColumn >= 0 && nameColumn >= 0);
    // The name column is not editable, so setData returns false.
    QVERIFY(!model->setData(model->index(0, nameColumn), "别名", Qt::EditRole));
    // Quantity 3 gives 3 × 24 = 72瓶 and 3 × 2.5 = 7.50.
    QVERIFY(model->setData(model->index(0, qtyColumn), "3", Qt::EditRole));
    QCOMPARE(o->form->DbgDetail->CellText(0, "Unit2Num"), QString("72瓶"));
    QCOMPARE(o->form->DbgDetail->CellText(0, "TPrice"), QString("7.50"));
    QCOMPARE(o->form->DbgDetail->CellText(0, "GoodsName"), QString("矿泉水"));
}

void TestStockForms::approvedDocumentIsReadOnly() {
    QFETCH(int, engine);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addFixture(f.db());
    // DbState 1 makes the transfer approved; PosiId_In 3 appears at combo index 2.
    f.db().Exec("insert into Yw_DbMain(DbMain_ID,Db_AutoNo,PosiId_Out,PosiId_In,DbState,Remark_Db) "
                "values(7,'DB1',1,3,1,'旧')");
    f.db().Exec("insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,DbNum) values(70,7,501,1)");
    // Edit mode, with the list query supplying the one transfer to open.
    auto o = openForm("调拨管理", faEdit, "select * from Yw_DbMain");
    QVERIFY(o);
    auto* form = qobject_cast<TfrmMoveMain*>(o->form.get());
    QVERIFY(form->IsApproved());
    QVERIFY(!form->imgSh->isHidden());
    QVERIFY(!form->btnSave->isEnabled());
    QVERIFY(!form->btnFind->isEnabled());
    QCOMPARE(form->cmbPosinameInW->currentIndex(), 2);
    // The widget still accepts text, but Save refuses and the remark stays 旧.
    form->Remark_DbW->setText("新");
    QVERIFY(!form->Save());
    QCOMPARE(f.scalar("select Remark_Db from Yw_DbMain").toString(), QString("旧"));
}

// "保存同时审核" approves in the save only for a user holding the module's
// approval right; without it nothing is written.
void TestStockForms::approvalOnSave_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("saved");
    for (auto engine : TestDatabase::engines()) {
        const QByteArray e = engine == SqlDialect::SQLite ? "sqlite " : "pg ";
        // An empty user leaves CurSoft null, so no one is logged in.
        QTest::newRow(e + "no session") << int(engine) << "" << false;
        QTest::newRow(e + "user without the right") << int(engine) << "op" << false;
        QTest::newRow(e + "administrator") << int(engine) << "admin" << true;
    }
}

void TestStockForms::approvalOnSave() {
    QFETCH(int, engine);
    QFETCH(QString, user);
    QFETCH(bool, saved);
    DialogFixture f{SqlDialect::Engine(engine)};
    QVERIFY(f.ok());
    addFixture(f.db());
    // Gives user -1 the hashed password pw, which the admin login below uses.
    f.db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash("pw")});
    // Role 2 is granted no rights here, so user op lacks the approval right.
    f.db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'仓管')");
    f.db().Exec(
        "insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) values(2,'op','仓管',?,2)",
        {PasswordHash::hash("pw")});
    std::unique_ptr<TMySoft> soft;
    // Declared after soft, so its destructor clears the global CurSoft before the TMySoft is
    // destroyed, on every exit including a failed QVERIFY.
    struct Reset {
        ~Reset() { CurSoft = nullptr; }
    } reset;
    if (!user.isEmpty()) {
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        QVERIFY(soft->CheckLogin(user, "pw"));
        // Login messages are cleared so that the last message checked below comes from Save.
        f.messages.clear();
    }
    auto o = openForm("原料进货管理", faAdd);
    QVERIFY(o);
    addLine(o->form->AcDetail, {{"GoodsId_In", 504}, {"InNum", "3"}, {"In_Price", "95"}});
    o->form->cbSh->setChecked(true);
    QCOMPARE(o->form->Save(), saved);
    QCOMPARE(f.scalar("select count(*) from Yw_InHead").toInt(), saved ? 1 : 0);
    // Raw material 504 starts at 1 in stock; an approved receipt of 3 makes the total 4, and a
    // refused save leaves 1.
    QCOMPARE(f.scalar("select sum(KcNum) from Yw_KcData where GoodsId_Kc=504").toDouble(), saved ? 4.0 : 1.0);
    if (saved) {
        QCOMPARE(f.scalar("select InFlag from Yw_InHead").toInt(), 1);
        // Operation holds the name stored for the logged-in administrator.
        QCOMPARE(f.scalar("select Operation from Yw_InHead").toString(), QString("系统管理员"));
    } else {
        QVERIFY(f.messages.lastText().startsWith("对不起，"));
    }
}

QTEST_MAIN(TestStockForms)
#include "tst_stockforms.moc"
