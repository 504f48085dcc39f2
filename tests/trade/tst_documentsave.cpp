/*
 * Tests the shared document save path: line checks, per-warehouse stock shortage, save with and
 * without approval, re-allocation after an edit, delete, and the vnadmin doc save and doc delete
 * commands. Most tests take one row per database engine, build a fresh LedgerTestEnv, seed goods 1
 * with 10 in warehouse 1 through stockedShop, call the service, then read the tables back through
 * Fx. Failing saves are checked to leave no head, line, allocation or spent number behind. The
 * last test runs vnadmin as a separate process, including three parallel workers, against a demo
 * database it initialises itself.
 */
#include "ADOCachedControl.h"
#include "DocumentApproval.h"
#include "DocumentSave.h"
#include "InvxYwApp.h"
#include "LedgerFixture.h"
#include "PasswordHash.h"
#include "VnDbAction.h"
#include "VnadminRun.h"
#include "WorkerProcesses.h"
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

namespace {

using Line = QHash<QString, QVariant>;
// Caption that selects the sales document kind in every save, delete and line check below.
const QString kSales = QStringLiteral("销售管理");

// The shipped entity settings, goods 1 held in warehouse 1 only (10 at cost
// 2), goods 2 never held.
void stockedShop(const LedgerTestEnv& env) {
    // Copies the shipped settings first; the fixtures after it use fixed ids, so they come before
    // any service call.
    env.home.copyDist();
    Fx::goods(1, "甲商品");
    Fx::goods(2, "乙商品");
    Fx::posi(1);
    Fx::posi(2);
    Fx::batch(1, 1, 1, "P1", 10, 2.0);
}

// The head carries only warehouse and client; every other head field is left to the save.
TEntityOutcome saveSale(qint64 posi, const QList<Line>& lines, bool approve) {
    return SaveNewDocument(kSales, {{"PosiId_Sa", posi}, {"ClientId", 0}}, lines, approve, false);
}

// Lines of the given table read from memory, as a form holds them.
void fillLines(TADOCachedControl& lines, const QString& caption, const QList<Line>& rows) {
    // The document kind gives the line table, its link column and key, so one helper serves sales,
    // purchases, receipts and plans.
    const TDocumentKind* kind = DocumentKindOfCaption(caption);
    // Bound to head id -1, which no fixture uses, so the control holds only the rows appended
    // below.
    lines.InitData(QString(), kind->lineTable,
                   "select * from " + kind->lineTable + " where " + kind->lineLink + "=?", kind->lineKey,
                   {-1});
    for (const Line& row : rows) {
        // Only the fields named in the row are set, which is how the data rows produce lines with
        // no price or no goods.
        lines.Append();
        for (auto it = row.begin(); it != row.end(); ++it)
            lines.SetFieldValue(it.key(), it.value());
    }
}

// Joins the invoice and sales-number counters with "/" so that a single comparison shows whether
// either one moved.
QString lastInvoiceCounter() {
    return Fx::value("select LastNumber from APP_Numbering where Numbering_Flag='IMVNO'").toString() + "/" +
           Fx::value("select LastNumber from APP_Numbering where Numbering_Flag='XSD'").toString();
}

} // namespace

// The save of documents shared by the forms and vnadmin doc save.
class TestDocumentSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void linesProblems_data();
    void linesProblems();
    // One data row per engine, passed to the test as the int column engine.
    void stockShortagePerWarehouse_data() { TestDatabase::addEngineRows(); }
    void stockShortagePerWarehouse();
    void saveAllocatesAndApprovesInOneStep_data() { TestDatabase::addEngineRows(); }
    void saveAllocatesAndApprovesInOneStep();
    void failureInsideSaveLeavesNothing_data() { TestDatabase::addEngineRows(); }
    void failureInsideSaveLeavesNothing();
    void goodsNeverHeldShowNoStockAndLeaveNoRow_data() { TestDatabase::addEngineRows(); }
    void goodsNeverHeldShowNoStockAndLeaveNoRow();
    void editedSaleIsAllocatedAgain_data() { TestDatabase::addEngineRows(); }
    void editedSaleIsAllocatedAgain();
    void productionReceiptNeedsNoPrice_data() { TestDatabase::addEngineRows(); }
    void productionReceiptNeedsNoPrice();
    void approvedDocumentIsNotDeleted_data() { TestDatabase::addEngineRows(); }
    void approvedDocumentIsNotDeleted();
    void docSaveFromFile_data() { TestDatabase::addEngineRows(); }
    void docSaveFromFile();
};

// An empty problem string means the lines are accepted.
void TestDocumentSave::linesProblems_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("problem");
    // A valid first line, so a fault in the second line is reported as row 2.
    const Line good{{"GoodsId_Sa", 1}, {"SaNum", 2}, {"Sa_Price", 3}};
    QTest::newRow("no lines") << kSales << QList<Line>{} << "没有明细资料！";
    QTest::newRow("second sales line without price")
        << kSales << QList<Line>{good, {{"GoodsId_Sa", 1}, {"SaNum", 1}}} << "对不起，销售单价不能为空！";
    // A comma decimal such as "2,5" counts as not a number and gets the same message as a zero
    // quantity.
    QTest::newRow("quantity not a number")
        << kSales << QList<Line>{{{"GoodsId_Sa", 1}, {"SaNum", "2,5"}, {"Sa_Price", 3}}}
        << "对不起，第1行的数量必须是大于零的数值！";
    QTest::newRow("zero quantity") << kSales
                                   << QList<Line>{{{"GoodsId_Sa", 1}, {"SaNum", "0"}, {"Sa_Price", 3}}}
                                   << "对不起，第1行的数量必须是大于零的数值！";
    QTest::newRow("line without goods")
        << kSales << QList<Line>{good, {{"SaNum", 1}, {"Sa_Price", 3}}} << "对不起，第2行没有选择商品！";
    QTest::newRow("price not a number")
        << kSales << QList<Line>{{{"GoodsId_Sa", 1}, {"SaNum", 1}, {"Sa_Price", "abc"}}}
        << "对不起，第1行的单价不是有效的数值！";
    QTest::newRow("purchase without price")
        << "原料进货管理" << QList<Line>{{{"GoodsId_In", 1}, {"InNum", 1}}} << "对不起，进货单价不能为空！";
    // The same priceless line that the purchase above is refused for.
    QTest::newRow("production receipt needs no price")
        << "生产入库管理" << QList<Line>{{{"GoodsId_In", 1}, {"InNum", 1}}} << "";
    // A quantity of 0 in a plan line is not refused here.
    QTest::newRow("plan of a product without conversion")
        << "生产计划管理" << QList<Line>{{{"GoodsId_Sc", 1}, {"ScNum", 0}}} << "";
    QTest::newRow("fine sales") << kSales << QList<Line>{good} << "";
}

// Runs on SQLite only, since this check reads no stored data.
void TestDocumentSave::linesProblems() {
    QFETCH(QString, caption);
    QFETCH(QList<Line>, lines);
    QFETCH(QString, problem);
    LedgerTestEnv env(SqlDialect::SQLite);
    env.home.copyDist();
    TADOCachedControl cached;
    fillLines(cached, caption, lines);
    QCOMPARE(DocumentLinesProblem(caption, cached), problem);
}

// Quantities are added up per goods across all lines and compared with what one warehouse holds.
void TestDocumentSave::stockShortagePerWarehouse() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    stockedShop(env);
    Fx::goods(3, "丙商品");
    // A fractional holding, so the check must compare 0.4 with 0.3 and not round both to 0.
    Fx::batch(2, 3, 1, "P2", 0.3, 1.0);
    TADOCachedControl lines;
    // Two lines of goods 1 add up to 11 against 10 held; 0.4 of goods 3 against 0.3.
    fillLines(lines, kSales,
              {{{"GoodsId_Sa", 1}, {"SaNum", 6}},
               {{"GoodsId_Sa", 3}, {"SaNum", 0.4}},
               {{"GoodsId_Sa", 1}, {"SaNum", 5}}});
    QCOMPARE(SalesStockShortage(1, lines), QStringList({"甲商品", "丙商品"}));
    // Held only in warehouse 1: everything is short in warehouse 2.
    QCOMPARE(SalesStockShortage(2, lines), QStringList({"甲商品", "丙商品"}));
    TADOCachedControl enough;
    fillLines(enough, kSales, {{{"GoodsId_Sa", 1}, {"SaNum", 10}}, {{"GoodsId_Sa", 3}, {"SaNum", 0.3}}});
    // Asking for exactly what is held, 10 and 0.3, is not a shortage.
    QCOMPARE(SalesStockShortage(1, enough), QStringList());
}

// One call saves, allocates and approves: 10 held minus 4 sold leaves 6, and the head gets a
// number, an invoice number and the approver's name.
void TestDocumentSave::saveAllocatesAndApprovesInOneStep() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    stockedShop(env);
    const TEntityOutcome o = saveSale(1, {{{"GoodsId_Sa", 1}, {"SaNum", 4}, {"Sa_Price", 5}}}, true);
    QVERIFY2(o.ok, qPrintable(o.message));
    QVERIFY(o.number.startsWith("XS"));
    const qint64 id = o.keyValue.toLongLong();
    QCOMPARE(Fx::saState(id), 1);
    COMPARE_QUANTITIES(Fx::rows(1, 1), QList<double>({6}));
    QVERIFY(Fx::value("select FpNo from Yw_SaHead where SaHead_Id=?", {id}).toString().startsWith("INV"));
    QCOMPARE(Fx::value("select Shr from Yw_SaHead where SaHead_Id=?", {id}).toString(), QString("测试员"));
    // 8.0 matches 4 units at the batch cost of 2.0.
    QCOMPARE(Fx::number("select TIn_Price from Yw_SaDetail where SaMain_Id=?", {id}), 8.0);
    // Dates are stored as the date pickers store them.
    QVERIFY(
        Fx::value("select Sa_Date from Yw_SaHead where SaHead_Id=?", {id}).toString().endsWith("00:00:00"));
}

namespace {
// Makes every approval of a sales head fail in the database.
void blockSalesApproval(int engine) {
    // SQLite raises the error from inside the trigger; PostgreSQL needs a separate trigger
    // function that raises it.
    if (engine == SqlDialect::SQLite) {
        CurDBAction->Exec("create trigger block_approval before update of SaFlag on Yw_SaHead "
                          "begin select raise(abort,'approval blocked'); end");
        return;
    }
    CurDBAction->Exec("create function block_approval() returns trigger as $$ begin raise exception "
                      "'approval blocked'; end $$ language plpgsql");
    CurDBAction->Exec("create trigger block_approval before update of SaFlag on Yw_SaHead for each row "
                      "execute function block_approval()");
}
} // namespace

void TestDocumentSave::failureInsideSaveLeavesNothing() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    stockedShop(env);
    // Read before the save so that any counter the failed save advanced would show up as a
    // difference.
    const QString counters = lastInvoiceCounter();
    blockSalesApproval(engine);
    // Head, number, lines, invoice number and allocation are written, then the approval fails.
    const TEntityOutcome o = saveSale(1, {{{"GoodsId_Sa", 1}, {"SaNum", 4}, {"Sa_Price", 5}}}, true);
    QVERIFY(!o.ok);
    QVERIFY2(o.message.contains("approval blocked"), qPrintable(o.message));
    // Head, lines and allocation are all gone and the batch still holds 10, so everything written
    // before the failing approval was rolled back.
    QCOMPARE(Fx::count("select count(*) from Yw_SaHead"), 0);
    QCOMPARE(Fx::count("select count(*) from Yw_SaDetail"), 0);
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change"), 0);
    COMPARE_QUANTITIES(Fx::rows(1, 1), QList<double>({10}));
    QCOMPARE(lastInvoiceCounter(), counters); // no number burnt

    // A plan has no approval: refused inside the save, nothing stays either.
    const TEntityOutcome plan =
        SaveNewDocument("生产计划管理", {}, {{{"GoodsId_Sc", 1}, {"ScNum", 3}}}, true, false);
    QVERIFY(!plan.ok);
    QCOMPARE(plan.message, QString("对不起，生产计划单不需要审核！"));
    QCOMPARE(Fx::count("select count(*) from Yw_ScPlanHead"), 0);
    QCOMPARE(Fx::count("select count(*) from Yw_ScPlanDetail"), 0);
}

// Goods 2 has no batch row, so an allocation can exist while there is still nothing in the stock
// rows.
void TestDocumentSave::goodsNeverHeldShowNoStockAndLeaveNoRow() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    stockedShop(env);
    const TEntityOutcome o = saveSale(1, {{{"GoodsId_Sa", 2}, {"SaNum", 3}, {"Sa_Price", 5}}}, false);
    QVERIFY2(o.ok, qPrintable(o.message));
    // Allocated at the save, yet no stock shows before the approval.
    COMPARE_QUANTITIES(Fx::allocations("SA", Fx::value("select SaDetail_Id from Yw_SaDetail").toLongLong()),
                       QList<double>({3}));
    // No row exists yet, so the total reads 0 through coalesce.
    QCOMPARE(Fx::total(2), 0.0);
    // The approval check names the goods it has no stock for.
    QCOMPARE(CurInvxYwApp->CheckCanSaSh(o.keyValue), QString("乙商品"));
    // Deleting the unapproved sale removes its lines and allocation and creates no stock row for
    // goods 2.
    const TEntityOutcome deleted = DeleteDocument(kSales, o.keyValue, false);
    QVERIFY2(deleted.ok, qPrintable(deleted.message));
    QCOMPARE(Fx::count("select count(*) from Yw_KcData where GoodsId_Kc=2"), 0);
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change"), 0);
    QCOMPARE(Fx::count("select count(*) from Yw_SaDetail"), 0);
    QCOMPARE(Fx::count("select count(*) from Yw_SaHead"), 0);
    COMPARE_QUANTITIES(Fx::rows(1, 1), QList<double>({10})); // the other goods untouched

    // Approved, the row ends at 0 (sold from nothing), as before.
    const TEntityOutcome sold = saveSale(1, {{{"GoodsId_Sa", 2}, {"SaNum", 3}, {"Sa_Price", 5}}}, true);
    QVERIFY2(sold.ok, qPrintable(sold.message));
    COMPARE_QUANTITIES(Fx::rows(2, 1), QList<double>({0}));
}

void TestDocumentSave::editedSaleIsAllocatedAgain() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    stockedShop(env);
    const TEntityOutcome o = saveSale(1, {{{"GoodsId_Sa", 1}, {"SaNum", 4}, {"Sa_Price", 5}}}, false);
    QVERIFY2(o.ok, qPrintable(o.message));
    const qint64 line = Fx::value("select SaDetail_Id from Yw_SaDetail").toLongLong();
    COMPARE_QUANTITIES(Fx::allocations("SA", line), QList<double>({4}));
    // The form changes the line and saves the head again.
    TDbTransaction tx(CurDBAction);
    CurDBAction->Exec("update Yw_SaDetail set SaNum=7 where SaDetail_Id=?", {line});
    // Allocation is rebuilt from the current line, so the 4 allocated at the first save becomes 7.
    CompleteDocumentSave(CurDBAction, kSales, o.keyValue, false, false);
    tx.commit();
    COMPARE_QUANTITIES(Fx::allocations("SA", line), QList<double>({7}));
    // The invoice number of the first save stays.
    QCOMPARE(Fx::count("select count(*) from Yw_SaHead where FpNo like 'INV%'"), 1);
    QVERIFY(ApproveDocument("sales", o.keyValue.toLongLong()));
    // Approval takes the new quantity: 10 held minus 7 leaves 3.
    COMPARE_QUANTITIES(Fx::rows(1, 1), QList<double>({3}));
}

void TestDocumentSave::productionReceiptNeedsNoPrice() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    stockedShop(env);
    Fx::goods(3, "丙成品");
    // Two of goods 1, which costs 2.0, are used per product, so the receipt below draws on goods
    // 1.
    Fx::bom(1, 3, 1, 2); // two of goods 1 (cost 2) per product
    // Saved and approved with no price typed: the cost comes from the consumed material.
    const TEntityOutcome o =
        SaveNewDocument("生产入库管理", {{"PosiId_In", 1}},
                        {{{"GoodsId_In", 3}, {"InNum", 2}, {"InPc", "SC1"}}}, true, false);
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(Fx::inState(o.keyValue.toLongLong()), 1);
    COMPARE_QUANTITIES(Fx::rows(3, 1), QList<double>({2}));
    QVERIFY(Fx::total(1) < 10); // the material was consumed
    // The line was saved with no price; after approval it holds a positive cost taken from the
    // consumed material.
    QVERIFY(Fx::number("select In_Price from Yw_InDetail where InMain_Id=?", {o.keyValue.toLongLong()}) > 0);
    // A purchase still needs its price, at the save and at the approval.
    const TEntityOutcome purchase =
        SaveNewDocument("原料进货管理", {{"PosiId_In", 1}}, {{{"GoodsId_In", 1}, {"InNum", 2}}}, true, false);
    // The purchase is refused with the same message the line check gives.
    QVERIFY(!purchase.ok);
    QCOMPARE(purchase.message, QString("对不起，进货单价不能为空！"));
}

// After an approved save, delete is refused and the line and its single allocation row stay.
void TestDocumentSave::approvedDocumentIsNotDeleted() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    stockedShop(env);
    const TEntityOutcome o = saveSale(1, {{{"GoodsId_Sa", 1}, {"SaNum", 4}, {"Sa_Price", 5}}}, true);
    QVERIFY2(o.ok, qPrintable(o.message));
    const TEntityOutcome deleted = DeleteDocument(kSales, o.keyValue, false);
    QVERIFY(!deleted.ok);
    QCOMPARE(deleted.message, QString("该单已审核，不能删除！"));
    QCOMPARE(Fx::count("select count(*) from Yw_SaDetail"), 1);
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change"), 1);
}

// Builds its own home and database because vnadmin init installs them itself, with demo data.
void TestDocumentSave::docSaveFromFile() {
    QFETCH(int, engine);
    TestHome home;
    TestDatabase db{SqlDialect::Engine(engine)};
    const QString engineName = engine == SqlDialect::SQLite ? "sqlite" : "postgresql";
    const DbConnectionInfo info = db.info();
    // SQLite takes the file path as it is; PostgreSQL gets a URL built from the connection info.
    const QString database = engine == SqlDialect::SQLite ? info.database
                                                          : QString("postgresql://%1:%2@%3:%4/%5")
                                                                .arg(info.user, info.password, info.host)
                                                                .arg(info.port)
                                                                .arg(info.database);
    // The password is given both as the init option and as the third argument of RunVnadmin.
    const VnadminRun init = RunVnadmin(
        home, {"init", "--engine", engineName, "--database", database, "--demo", "--admin-password", "pw"},
        "pw");
    QVERIFY2(init.code == 0, qPrintable(init.err));
    // Demo data already holds sales, so later counts are taken relative to this one.
    const int salesBefore = Fx::count("select count(*) from Yw_SaHead");

    auto writeFile = [&](const QString& name, const QByteArray& json) {
        QFile f(home.path() + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    };
    // The remark holds a quote, a percent sign and a double dash, and is read back unchanged
    // below.
    writeFile("sale.json",
              R"({"head": {"ClientNo": "KH0003", "PosiName": "门市仓", "Bz_SaHead": "O'Brien 100% --"},
        "lines": [{"GoodsNo": "CP0001", "SaNum": 2, "Sa_Price": 12.5}], "approve": true})");
    const VnadminRun saved =
        RunVnadmin(home, {"--user", "admin", "doc", "save", "sales", home.path() + "/sale.json"}, "pw");
    QVERIFY2(saved.code == 0, qPrintable(saved.err));
    // vnadmin prints the new head id and its number, separated by a tab.
    const QStringList printed = saved.out.trimmed().split('\t');
    QCOMPARE(printed.size(), 2);
    QCOMPARE(Fx::value("select Sa_AutoNum from Yw_SaHead where SaHead_Id=?", {printed.at(0).toLongLong()})
                 .toString(),
             printed.at(1));
    QCOMPARE(Fx::value("select Bz_SaHead from Yw_SaHead where SaHead_Id=?", {printed.at(0).toLongLong()})
                 .toString(),
             QString("O'Brien 100% --"));
    // "approve": true in the file leaves the sale approved.
    QCOMPARE(Fx::saState(printed.at(0).toLongLong()), 1);

    // Refusals: unknown goods, a price missing; nothing is written.
    const QList<QPair<QByteArray, QString>> refusals{
        {R"({"head": {"PosiName": "门市仓"}, "lines": [{"GoodsNo": "NONE", "SaNum": 1, "Sa_Price": 1}]})",
         "对不起，没有找到商品【NONE】！"},
        {R"({"head": {"PosiName": "门市仓"}, "lines": [{"GoodsNo": "CP0001", "SaNum": 1}]})",
         "对不起，销售单价不能为空！"},
        {R"({"head": {}, "lines": [{"GoodsNo": "CP0001", "SaNum": 1, "Sa_Price": 1}]})",
         "对不起，【销售仓库】不能为空！"},
        {R"({"head": {"PosiName": "门市仓", "NoSuchColumn": 1}, "lines": []})",
         "对不起，表【Yw_SaHead】没有字段【NOSUCHCOLUMN】！"},
    };
    for (const auto& refusal : refusals) {
        writeFile("bad.json", refusal.first);
        const VnadminRun bad =
            RunVnadmin(home, {"--user", "admin", "doc", "save", "sales", home.path() + "/bad.json"}, "pw");
        QCOMPARE(bad.code, 1);
        QVERIFY2(bad.err.contains(refusal.second), qPrintable(bad.err));
    }
    // Only the first sale was added; none of the refused files wrote a head.
    QCOMPARE(Fx::count("select count(*) from Yw_SaHead"), salesBefore + 1);

    // Two workstations saving at once get different numbers.
    writeFile("plan.json", R"({"head": {}, "lines": [{"GoodsNo": "CP0002", "ScNum": 5}]})");
    // The workers read the password from this variable; it is removed once they are done.
    qputenv("VNDESK_PASSWORD", "pw");
    const QStringList args{"--home", home.path(), "--user", "admin",
                           "doc",    "save",      "plan",   home.path() + "/plan.json"};
    bool ok = false;
    // Three processes save the same plan file at the same time.
    const QStringList lines =
        RunWorkersAtOnce(qEnvironmentVariable("VNDESK_BUILD_HOME") + "/vnadmin", {args, args, args}, &ok);
    qunsetenv("VNDESK_PASSWORD");
    QVERIFY2(ok, qPrintable(lines.join('\n')));
    // Every plan head has its own number when the distinct count equals the row count.
    QCOMPARE(Fx::count("select count(distinct Sc_AutoNum) from Yw_ScPlanHead"),
             Fx::count("select count(*) from Yw_ScPlanHead"));

    // doc delete: an unapproved document goes with its lines; an approved one stays.
    const qint64 planId = Fx::value("select max(ScHead_ID) from Yw_ScPlanHead").toLongLong();
    QCOMPARE(
        RunVnadmin(home, {"--user", "admin", "doc", "delete", "plan", QString::number(planId)}, "pw").code,
        0);
    QCOMPARE(Fx::count("select count(*) from Yw_ScPlanDetail where ScMain_Id=?", {planId}), 0);
    // The sale saved from the file was approved, so vnadmin refuses to delete it and exits with 1.
    QCOMPARE(RunVnadmin(home, {"--user", "admin", "doc", "delete", "sales", printed.at(0)}, "pw").code, 1);
}

QTEST_MAIN(TestDocumentSave)
#include "tst_documentsave.moc"
