/*
 * Qt Test cases for the basic-data module: customers and suppliers in Jb_Client, staff in Jb_Staff
 * and warehouses in Jb_Posi. Every data function here except the delivery-address one repeats its
 * rows once per engine from TestDatabase::engines(), prefixing each row name with "pg " or "sqlite
 * ". Each case builds an Env, which copies the shipped program home, installs a fresh database
 * (with demo data when asked) and may log in an operator with chosen rights. Messages land in a
 * RecordingMessageService, so cases compare their texts and queue answers. Each case drives a
 * module function, form or frame and then checks the stored rows with direct queries.
 */
#include "BasicDataService.h"
#include "HqModuleFrame.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "SqlBuilder.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include "VnQuery.h"
#include "VnSoft.h"
#include "frm_Client.h"
#include "frm_ClientHisJy.h"
#include "frm_Posi.h"
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QtTest>
#include <memory>
#include <optional>

using namespace Invx_JbzlGL;

namespace {

// Plain password of the operator; loginAsOperator stores only its hash and then logs in with this
// text.
const QString kPassword = QStringLiteral("pw");
// Text expected when the operator lacks a right; frameDeleteAsksRightThenRefuses compares the last
// message with it.
const QString kNoRight = QStringLiteral("对不起，您没有该操作权限！");

// A program home with the shipped settings and a fresh database; user "op"
// of role 2 holds only the rights a case grants.
struct Env {
    TestHome home;
    // Owns the database for the case; engine and demo data are fixed in the constructor.
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    // Set only by loginAsOperator; cases that never log in leave it empty.
    std::unique_ptr<TMySoft> soft;

    // Engine arrives as an int because QFETCH columns hold ints; it is cast back to
    // SqlDialect::Engine. The home is copied before the database is created.
    Env(int engine, bool demo) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(demo);
    }
    // Releases the logged-in program object while the database it used still exists.
    ~Env() { soft.reset(); }

    TDBAction& db() { return t->db(); }
    // Reads the first value of a one-value query as an integer, e.g. a count(*).
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }
    // Each right is a Right_Flag text. Its APP_SysRight row is copied into role 2 with
    // ROLE_RIGHTID 9000+Right_Id, so Right_Id 15 becomes 9015. A flag with no matching row grants
    // nothing, and an empty list leaves the role with no rights.
    void loginAsOperator(const QStringList& rights) {
        const QString hash = PasswordHash::hash(kPassword);
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME) values(2,'操作员')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User) "
                  "values(2,'op','操作员',?,2)",
                  {hash});
        for (const QString& right : rights)
            db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                      "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag=?",
                      {right});
        soft = std::make_unique<TMySoft>();
        // Code under test reaches the login through the global CurSoft, so it must point at this
        // object before CheckLogin.
        CurSoft = soft.get();
        QVERIFY(soft->CheckLogin("op", kPassword));
        // Drops anything shown during login, so a case sees only the messages its own steps cause.
        messages.clear();
    }
};

// One record of each kind with key 1, as the module would store it.
void insertRecord(TDBAction& db, TBasicKind kind) {
    switch (kind) {
    case TBasicKind::Customer:
    case TBasicKind::Supplier:
        db.Exec("insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName) values(1,?,'K1','甲公司')",
                {ClientTypeOf(kind).toInt()});
        break;
    case TBasicKind::Staff:
        db.Exec("insert into Jb_Staff(Staff_Id,ZgNo,ZgName,UseSate) values(1,'YG1','张三',1)");
        break;
    case TBasicKind::Warehouse:
        db.Exec("insert into Jb_Posi(Posi_Id,PosiNo,PosiName) values(1,'CK1','东区仓')");
        break;
    }
}

bool recordExists(Env& env, TBasicKind kind) {
    switch (kind) {
    case TBasicKind::Staff:
        return env.count("select count(*) from Jb_Staff where Staff_Id=1") == 1;
    case TBasicKind::Warehouse:
        return env.count("select count(*) from Jb_Posi where Posi_Id=1") == 1;
    case TBasicKind::Customer:
    // Both client kinds leave the switch and are answered by the Jb_Client query below.
    case TBasicKind::Supplier:
        break;
    }
    return env.count("select count(*) from Jb_Client where Client_Id=1") == 1;
}

// Collects the visible texts of a toolbar's actions, skipping separators so only buttons are
// compared.
QStringList buttonTexts(const QToolBar* tb) {
    QStringList texts;
    for (const QAction* a : tb->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

} // namespace

class TestBasicData : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other slot.
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void deleteUseTests_data();
    void deleteUseTests();
    void everyReferringColumnIsTested_data() { TestDatabase::addEngineRows(); }
    void everyReferringColumnIsTested();
    void clientNameUniqueInDatabase_data() { TestDatabase::addEngineRows(); }
    void clientNameUniqueInDatabase();
    void clientFormSaves_data();
    void clientFormSaves();
    void deliveryAddressCopy_data();
    void deliveryAddressCopy();
    void warehouseNameMessage_data() { TestDatabase::addEngineRows(); }
    void warehouseNameMessage();
    void historyView_data();
    void historyView();
    void frameByModule_data();
    void frameByModule();
    void frameDeleteAsksRightThenRefuses_data() { TestDatabase::addEngineRows(); }
    void frameDeleteAsksRightThenRefuses();
};

// Each case stores record 1 of a kind, optionally one referring row, and the refusal text
// expected; an empty refusal means the record must be deleted. Referring rows use 9 for unrelated
// keys. The "another record only" and "without wages" rows point at key 2, so they must not block.
// The zero ledger row shows that a stock row with KcNum 0 still counts as use.
void TestBasicData::deleteUseTests_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("referringRow");
    QTest::addColumn<QString>("refusal");
    const QString client = QStringLiteral("该客户已有业务来往。不能删除！");
    const QString ledger = QStringLiteral("仓库〖东区仓〗已存在商品资料。不能删除！");
    const QString documents = QStringLiteral("仓库〖东区仓〗已有业务单据。不能删除！");
    const QString wages = QStringLiteral("员工〖张三〗已有工资记录。不能删除！");
    struct Case {
        const char* name;
        TBasicKind kind;
        const char* row;
        QString refusal;
    };
    const QList<Case> cases = {
        {"customer on a sales head", TBasicKind::Customer,
         "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,PosiId_Sa) values(5,'S1',1,9)", client},
        {"supplier on a purchase head", TBasicKind::Supplier,
         "insert into Yw_InHead(InHead_ID,In_AutoNum,ClientId,PosiId_In) values(5,'P1',1,9)", client},
        {"customer of another record only", TBasicKind::Customer,
         "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,PosiId_Sa) values(5,'S1',2,9)", QString()},
        {"warehouse with a zero ledger row", TBasicKind::Warehouse,
         "insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum) values(5,1,1,'',0)", ledger},
        {"warehouse on a purchase head", TBasicKind::Warehouse,
         "insert into Yw_InHead(InHead_ID,In_AutoNum,ClientId,PosiId_In) values(5,'P1',9,1)", documents},
        {"warehouse on a sales head", TBasicKind::Warehouse,
         "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,PosiId_Sa) values(5,'S1',9,1)", documents},
        {"warehouse issuing a transfer", TBasicKind::Warehouse,
         "insert into Yw_DbMain(DbMain_ID,Db_AutoNo,PosiId_Out,PosiId_In) values(5,'D1',1,9)", documents},
        {"warehouse receiving a transfer", TBasicKind::Warehouse,
         "insert into Yw_DbMain(DbMain_ID,Db_AutoNo,PosiId_Out,PosiId_In) values(5,'D1',9,1)", documents},
        {"unused warehouse", TBasicKind::Warehouse, "", QString()},
        {"staff with wages", TBasicKind::Staff,
         "insert into Jb_Wages(Wages_Id,SatffId_Wages,Work_Date) values(5,1,'2026-01-08 00:00:00')", wages},
        {"staff without wages", TBasicKind::Staff,
         "insert into Jb_Wages(Wages_Id,SatffId_Wages,Work_Date) values(5,2,'2026-01-08 00:00:00')",
         QString()},
    };
    // Every case is repeated for each engine, e.g. "sqlite staff with wages" and "pg staff with
    // wages".
    for (SqlDialect::Engine e : TestDatabase::engines())
        for (const Case& c : cases)
            QTest::newRow(qPrintable(QString(e == SqlDialect::PostgreSQL ? "pg " : "sqlite ") + c.name))
                << int(e) << int(c.kind) << QString(c.row) << c.refusal;
}

// A record named anywhere else is kept with the message naming it; an unused one is deleted.
void TestBasicData::deleteUseTests() {
    QFETCH(int, engine);
    QFETCH(int, kind);
    QFETCH(QString, referringRow);
    QFETCH(QString, refusal);
    // No demo data, so the only rows are the record and the referring row of the case.
    Env env(engine, false);
    const auto k = TBasicKind(kind);
    insertRecord(env.db(), k);
    if (!referringRow.isEmpty())
        env.db().Exec(referringRow);

    // The key is passed as the text "1", matching the key insertRecord stores.
    const TEntityOutcome outcome = DeleteBasicRecord(k, QStringLiteral("1"), false);
    QCOMPARE(outcome.message, refusal);
    // Success and an empty message go together; a refused record must still exist, and a deleted
    // one must be gone.
    QCOMPARE(outcome.ok, refusal.isEmpty());
    QCOMPARE(recordExists(env, k), !refusal.isEmpty());
}

// Every column of the schema that holds a client, warehouse or staff key is
// covered by the use test of its kind.
void TestBasicData::everyReferringColumnIsTested() {
    QFETCH(int, engine);
    Env env(engine, false);
    // Case-insensitive match of table and column against the list the module keeps for the kind.
    auto covered = [](TBasicKind kind, const QString& table, const QString& column) {
        for (const TReferringColumn& ref : ReferringColumns(kind))
            if (ref.table.compare(table, Qt::CaseInsensitive) == 0 &&
                ref.column.compare(column, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    TVnQuery tables;
    env.db().Query(env.db().Dialect().listTablesSql(), {}, tables);
    int referring = 0;
    for (tables.First(); !tables.Eof(); tables.Next()) {
        // Reads the "name" column that the dialect's listTablesSql returns.
        const QString table = tables.FieldByName("name").AsString();
        // Views only repeat the columns of their tables.
        if (table.startsWith(QLatin1String("v_"), Qt::CaseInsensitive))
            continue;
        for (const TSQLColumnItem& c : TSqlBuilder::TableColumns(&env.db(), table)) {
            // Classifies by upper-cased name. POSIID_SA starts with POSIID, so it counts as a
            // warehouse. CLIENTID must match exactly and counts as a customer. SATFFID_WAGES and
            // STAFFID… count as staff. Any other column is skipped.
            const QString column = c.Name.toUpper();
            std::optional<TBasicKind> kind;
            if (column.startsWith(QLatin1String("POSIID")))
                kind = TBasicKind::Warehouse;
            else if (column == QLatin1String("CLIENTID"))
                kind = TBasicKind::Customer;
            else if (column.startsWith(QLatin1String("SATFFID")) ||
                     column.startsWith(QLatin1String("STAFFID")))
                kind = TBasicKind::Staff;
            if (!kind)
                continue;
            ++referring;
            QVERIFY2(covered(*kind, table, column), qPrintable(table + "." + column));
        }
    }
    // And no listed column is missing from the schema.
    QCOMPARE(referring,
             int(ReferringColumns(TBasicKind::Warehouse).size() +
                 ReferringColumns(TBasicKind::Customer).size() + ReferringColumns(TBasicKind::Staff).size()));
}

// Two workstations saving the same name at once both pass the form's
// duplicate test; the database keeps only one, whatever the letter case.
void TestBasicData::clientNameUniqueInDatabase() {
    QFETCH(int, engine);
    Env env(engine, false);
    // The rejected insert differs only in letter case and ClientType, so the uniqueness spans
    // customers and suppliers. A name that merely starts the same (row 3) is accepted, which
    // leaves 2 rows.
    env.db().Exec("insert into Jb_Client(Client_Id,ClientType,ClientName) values(1,0,'Acme 商行')");
    QVERIFY_THROWS_EXCEPTION(
        TDbError,
        env.db().Exec("insert into Jb_Client(Client_Id,ClientType,ClientName) values(2,1,'ACME 商行')"));
    env.db().Exec("insert into Jb_Client(Client_Id,ClientType,ClientName) values(3,1,'Acme 商行二')");
    QCOMPARE(env.count("select count(*) from Jb_Client"), 2);
}

// The parameter is the ClientType text the module stores, number the first ClientNo its rule
// gives, and deliveryShown whether the delivery panel appears.
void TestBasicData::clientFormSaves_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("deliveryShown");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString name = e == SqlDialect::PostgreSQL ? "pg " : "sqlite ";
        QTest::newRow(qPrintable(name + "customer")) << int(e) << "客户管理"
                                                     << "0"
                                                     << "KH0001" << true;
        QTest::newRow(qPrintable(name + "supplier")) << int(e) << "供应商管理"
                                                     << "1"
                                                     << "GYS0001" << false;
    }
}

// A new client gets the type of its module and a number from its rule; a
// name used by another client is refused and nothing is written.
void TestBasicData::clientFormSaves() {
    QFETCH(int, engine);
    QFETCH(QString, entity);
    QFETCH(QString, parameter);
    QFETCH(QString, number);
    QFETCH(bool, deliveryShown);
    Env env(engine, false);
    // Each call configures a manager for the module and returns a new form bound to it for adding
    // a record.
    auto open = [&](TEntityManager& manager) {
        manager.SetCaption(entity);
        manager.Parameter = parameter;
        manager.GetIniParams();
        auto form = std::make_unique<TfrmClient>();
        form->FEntityManager = &manager;
        form->FAction = faAdd;
        return form;
    };
    TEntityManager first;
    auto form = open(first);
    QVERIFY(form->DoShow());
    // isVisibleTo asks whether the panel would show with the form, whether or not the form itself
    // is on screen.
    QCOMPARE(form->pnSend->isVisibleTo(form.get()), deliveryShown);
    form->ClientNameW->setText("乙商行");
    form->TelNoW->setText("020-1234");
    form->SaveClick();
    // bSubmit reports whether the last SaveClick wrote the record.
    QVERIFY(form->bSubmit());
    TVnQuery row;
    env.db().Query("select ClientType, ClientNo, TelNo from Jb_Client where ClientName='乙商行'", {}, row);
    QCOMPARE(row.RecordCount(), 1);
    QCOMPARE(row.FieldByName("ClientType").AsString(), parameter);
    QCOMPARE(row.FieldByName("ClientNo").AsString(), number);
    QCOMPARE(row.FieldByName("TelNo").AsString(), QString("020-1234"));

    // A second manager and form act like another window adding the same name: the form refuses it
    // with a message and the table keeps its single row.
    TEntityManager second;
    auto again = open(second);
    QVERIFY(again->DoShow());
    again->ClientNameW->setText("乙商行");
    again->SaveClick();
    QVERIFY(!again->bSubmit());
    QVERIFY(env.messages.contains(QStringLiteral("对不起，已存在〖乙商行〗的资料!")));
    QCOMPARE(env.count("select count(*) from Jb_Client"), 1);
}

// A value of only blanks counts as empty and is replaced. A filled value is kept, and its post
// code then stays empty.
void TestBasicData::deliveryAddressCopy_data() {
    QTest::addColumn<QString>("sendBefore");
    QTest::addColumn<QString>("sendAfter");
    QTest::addColumn<QString>("postAfter");
    QTest::newRow("empty") << ""
                           << "广州市示范路1号"
                           << "510000";
    QTest::newRow("blanks only") << "   "
                                 << "广州市示范路1号"
                                 << "510000";
    QTest::newRow("filled") << "佛山仓库"
                            << "佛山仓库"
                            << "";
}

// Double clicking the address fills an empty delivery address, never a filled one.
void TestBasicData::deliveryAddressCopy() {
    QFETCH(QString, sendBefore);
    QFETCH(QString, sendAfter);
    QFETCH(QString, postAfter);
    // Runs on SQLite only, since only widget behaviour is checked.
    Env env(SqlDialect::SQLite, false);
    TEntityManager manager;
    manager.SetCaption("客户管理");
    manager.Parameter = "0";
    manager.GetIniParams();
    TfrmClient form;
    form.FEntityManager = &manager;
    form.FAction = faAdd;
    QVERIFY(form.DoShow());
    form.AddressW->setText("广州市示范路1号");
    form.PostCodeW->setText("510000");
    form.SendAddrW->setText(sendBefore);
    // The copy is triggered by double clicking the address field itself.
    QTest::mouseDClick(form.AddressW, Qt::LeftButton);
    QCOMPARE(form.SendAddrW->text(), sendAfter);
    QCOMPARE(form.PostCode_SendW->text(), postAfter);
}

// The warehouse name check names the field it checks.
void TestBasicData::warehouseNameMessage() {
    QFETCH(int, engine);
    Env env(engine, false);
    TEntityManager manager;
    manager.SetCaption("仓库信息");
    manager.GetIniParams();
    TfrmPosi form;
    form.FEntityManager = &manager;
    form.FAction = faAdd;
    QVERIFY(form.DoShow());
    // With the name empty the save is refused, the message names 仓库名称 and no row is written.
    form.SaveClick();
    QVERIFY(!form.bSubmit());
    QCOMPARE(env.messages.lastText(), QStringLiteral("对不起，【仓库名称】不能为空！"));
    QCOMPARE(env.count("select count(*) from Jb_Posi"), 0);

    // Once a name is given the same form saves, and the first warehouse number comes out as CK001.
    form.PosiNameW->setText("西区仓");
    form.SaveClick();
    QVERIFY(form.bSubmit());
    QCOMPARE(env.db().ScalarQuery("select PosiNo from Jb_Posi where PosiName='西区仓'").AsString(),
             QString("CK001"));
}

void TestBasicData::historyView_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("clientId");
    for (SqlDialect::Engine e : TestDatabase::engines()) {
        const QString name = e == SqlDialect::PostgreSQL ? "pg " : "sqlite ";
        // Client 1 and client 4 come from the demo data, one for each client type; historyView
        // asserts that both have documents.
        QTest::newRow(qPrintable(name + "customer")) << int(e) << 1;
        QTest::newRow(qPrintable(name + "supplier")) << int(e) << 4;
    }
}

// The dialog lists every purchase or sales head of the client and, for each,
// exactly the lines of that document with their amounts.
void TestBasicData::historyView() {
    QFETCH(int, engine);
    QFETCH(int, clientId);
    Env env(engine, true);
    // Purchase heads with Yw_Type 1 are left out of the expected count, and sales heads are all
    // counted.
    const int heads =
        env.count("select count(*) from Yw_InHead where ClientId=? and Yw_Type<>1", {clientId}) +
        env.count("select count(*) from Yw_SaHead where ClientId=?", {clientId});
    QVERIFY(heads > 0);
    TfrmClientHisJy form;
    QVERIFY(form.LoadClient(clientId));
    QCOMPARE(form.qrMain->RecordCount(), heads);
    QVERIFY(form.lbClientName->text().endsWith(
        env.db().ScalarQuery("select ClientName from Jb_Client where Client_Id=?", {clientId}).AsString()));
    for (int row = 0; row < heads; ++row) {
        // Choosing the grid row moves qrMain to that head, and its fields and qrDetail are read
        // from there.
        form.DbgMain->View()->setCurrentIndex(form.qrMain->index(row, 0));
        const int mainId = form.qrMain->FieldByName("MainId").AsInteger();
        const QString flag = form.qrMain->FieldByName("YwFlag").AsString();
        const bool purchase = flag == QStringLiteral("进货");
        QVERIFY(purchase || flag == QStringLiteral("销售"));
        const int lines = purchase
                              ? env.count("select count(*) from Yw_InDetail where InMain_Id=?", {mainId})
                              : env.count("select count(*) from Yw_SaDetail where SaMain_Id=?", {mainId});
        QCOMPARE(form.qrDetail->RecordCount(), lines);
        // Purchase amount is the sum of quantity × price. Sales amount also multiplies by the
        // discount, treating a missing discount as 1: 2 × 0.9 × 10 gives 18.
        const double amount =
            purchase
                ? env.db()
                      .ScalarQuery("select sum(InNum*In_Price) from Yw_InDetail where InMain_Id=?", {mainId})
                      .AsString()
                      .toDouble()
                : env.db()
                      .ScalarQuery("select sum(SaNum*coalesce(DisCount_Detail,1)*Sa_Price) from Yw_SaDetail "
                                   "where SaMain_Id=?",
                                   {mainId})
                      .AsString()
                      .toDouble();
        QCOMPARE(form.qrMain->FieldByName("TPrice").AsString().toDouble(), amount);
        // The lines' TPrice values must add up to the same amount the head shows.
        double detailSum = 0;
        for (int line = 0; line < lines; ++line)
            detailSum += form.qrDetail->Value(line, form.qrDetail->FieldIndex("TPrice")).toDouble();
        QCOMPARE(detailSum, amount);
    }
}

void TestBasicData::frameByModule_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("countSql");
    QTest::addColumn<bool>("history");
    QTest::addColumn<QString>("entity");
    struct Case {
        const char* module;
        const char* countSql;
        bool history;
        const char* entity;
    };
    // Client modules expect the history button; staff and warehouse modules do not.
    const QList<Case> cases = {
        {"客户信息", "select count(*) from Jb_Client where ClientType=0", true, "客户管理"},
        {"供应商信息", "select count(*) from Jb_Client where ClientType=1", true, "供应商管理"},
        {"员工资料", "select count(*) from Jb_Staff", false, "员工管理"},
        {"仓库信息", "select count(*) from Jb_Posi", false, "仓库信息"},
    };
    for (SqlDialect::Engine e : TestDatabase::engines())
        for (const Case& c : cases)
            QTest::newRow(qPrintable(QString(e == SqlDialect::PostgreSQL ? "pg " : "sqlite ") + c.module))
                << int(e) << QString(c.module) << QString(c.countSql) << c.history << QString(c.entity);
}

// Each module caption lists its own records and offers the history only
// where the list has clients.
void TestBasicData::frameByModule() {
    QFETCH(int, engine);
    QFETCH(QString, module);
    QFETCH(QString, countSql);
    QFETCH(bool, history);
    QFETCH(QString, entity);
    Env env(engine, true);
    // The operator has no rights, so opening a module and reading its list must need none.
    env.loginAsOperator({});
    TModulePlugin plugin("Invx_JbzlGLYWPlugin", module, FrameClass<THqModuleFrame>());
    QWidget page;
    // ShowInParent creates the frame inside page, and ExecuteCommand then opens the list of the
    // named module.
    auto* frame = qobject_cast<THqModuleFrame*>(plugin.ShowInParent(&page));
    QVERIFY(frame);
    plugin.ExecuteCommand(module);
    QVERIFY(frame->adoQmain->Active());
    QCOMPARE(frame->adoQmain->RecordCount(), env.count(countSql));
    QCOMPARE(EntityCaption(frame->Kind()), entity);
    QCOMPARE(buttonTexts(frame->hqTb).contains("历史往来资料"), history);
    QVERIFY(buttonTexts(frame->hqTb).contains("删除"));
    // The installation ships the right of every button.
    for (const QString& button : buttonTexts(frame->hqTb))
        QVERIFY2(env.count("select count(*) from APP_SysRight where Right_Flag=?", {module + "_" + button}) ==
                     1,
                 qPrintable(module + "_" + button));
    // Nothing was shown while opening the module.
    QVERIFY(env.messages.messages.isEmpty());
}

// Delete asks for <module>_删除 first; with it, a warehouse still in the
// ledger is kept and the message names it.
void TestBasicData::frameDeleteAsksRightThenRefuses() {
    QFETCH(int, engine);
    Env env(engine, true);
    // A zero-quantity ledger row ties the demo warehouse CK001 to goods, so the delete must be
    // refused even with the right.
    env.db().Exec("insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum) "
                  "select 900,1,Posi_Id,'X',0 from Jb_Posi where PosiNo='CK001'");
    env.loginAsOperator({});
    const QString module = QStringLiteral("仓库信息");
    TModulePlugin plugin("Invx_JbzlGLYWPlugin", module, FrameClass<THqModuleFrame>());
    QWidget page;
    auto* frame = qobject_cast<THqModuleFrame*>(plugin.ShowInParent(&page));
    plugin.ExecuteCommand(module);
    // Selects the first list row, which must be CK001, the warehouse tied to the ledger row.
    frame->DbgMain->View()->setCurrentIndex(frame->adoQmain->index(0, 0));
    const QString name = frame->adoQmain->FieldByName("PosiName").AsString();
    QCOMPARE(frame->adoQmain->FieldByName("PosiNo").AsString(), QString("CK001"));
    // A yes is queued in case the delete asks for confirmation.
    env.messages.answers.enqueue(true);
    // Without 仓库信息_删除 the delete stops with the no-right message.
    QVERIFY(!frame->Ac_DelExecute());
    QCOMPARE(env.messages.lastText(), kNoRight);

    // Grants only the delete right, with the same 9000+Right_Id key loginAsOperator uses.
    env.db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id,2,Right_Id from APP_SysRight where Right_Flag='仓库信息_删除'");
    env.messages.clear();
    // Now the right passes and the use test refuses, naming the selected warehouse; the row is
    // still there.
    QVERIFY(!frame->Ac_DelExecute());
    QCOMPARE(env.messages.lastText(), QStringLiteral("仓库〖%1〗已存在商品资料。不能删除！").arg(name));
    QCOMPARE(env.count("select count(*) from Jb_Posi where PosiNo='CK001'"), 1);
}

QTEST_MAIN(TestBasicData)
#include "tst_basicdata.moc"
