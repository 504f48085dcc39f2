/*
 * Checks how approving and withdrawing purchase, production, transfer and sales documents move
 * stock between batch rows of the ledger, each test once per database engine row. Every test
 * builds its goods, warehouses, bills of materials and batches in a fresh LedgerTestEnv. It then
 * drives the application through ApproveDocument, WithdrawDocument, AllocateSalesDocument and a
 * few direct application calls, and compares the quantities, costs, allocation rows and document
 * states that result. Sales are allocated before they are approved. Several tests withdraw and
 * approve again to show that the two steps undo each other exactly. Others delete rows or drop a
 * table by hand to show that a failure leaves nothing half applied.
 */
#include "DocumentApproval.h"
#include "InvxAppVcl.h"
#include "InvxYwApp.h"
#include "LedgerFixture.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include <QtTest>

using QuantityList = QList<double>;

namespace {

// Name of the usual test goods. The sales short-of-stock check is expected to return exactly this
// name.
const QString kGoods = QStringLiteral("甲商品");

// Product 1 is made of raw material 3, one to one, in warehouse 1.
void productMadeOfOneMaterial() {
    Fx::goods(1, "成品");
    Fx::goods(3, "原料");
    Fx::posi(1);
    Fx::bom(1, 1, 3, 1.0);
}

} // namespace

class TestStockLedger : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }

    void purchaseApprovalKeepsOneRowPerBatch_data() { TestDatabase::addEngineRows(); }
    void purchaseApprovalKeepsOneRowPerBatch();
    void salesAllocation_data();
    void salesAllocation();
    void salesLinesCarryTheirOwnCost_data() { TestDatabase::addEngineRows(); }
    void salesLinesCarryTheirOwnCost();
    void salesApprovalTidiesItsGoods_data() { TestDatabase::addEngineRows(); }
    void salesApprovalTidiesItsGoods();
    void stockTidy_data();
    void stockTidy();
    void billQuantity_data();
    void billQuantity();
    void productionReceiptCostsPerLineAndUnit_data() { TestDatabase::addEngineRows(); }
    void productionReceiptCostsPerLineAndUnit();
    void productionLastNewBatchSetsLastPrice_data() { TestDatabase::addEngineRows(); }
    void productionLastNewBatchSetsLastPrice();
    void productionConsumedOnceAfterApproval_data() { TestDatabase::addEngineRows(); }
    void productionConsumedOnceAfterApproval();
    void approveWithdrawApprove_data() { TestDatabase::addEngineRows(); }
    void approveWithdrawApprove();
    void transferOfBatchNeverHeld_data() { TestDatabase::addEngineRows(); }
    void transferOfBatchNeverHeld();
    void stateIsTestedAndChangedOnce_data();
    void stateIsTestedAndChangedOnce();
    void emptyValuesAreRefusedBeforeWriting_data();
    void emptyValuesAreRefusedBeforeWriting();
    void failureMidwayLeavesNothingApplied_data() { TestDatabase::addEngineRows(); }
    void failureMidwayLeavesNothingApplied();
    void longSalesDocumentGoesInSlices_data() { TestDatabase::addEngineRows(); }
    void longSalesDocumentGoesInSlices();
    void failureInsideOneStatementLeavesNothing_data() { TestDatabase::addEngineRows(); }
    void failureInsideOneStatementLeavesNothing();
    void approvedSalesAreNotReallocated_data() { TestDatabase::addEngineRows(); }
    void approvedSalesAreNotReallocated();
    void documentKindMustMatch_data() { TestDatabase::addEngineRows(); }
    void documentKindMustMatch();
    void warehousesKeepTheirOwnStock_data() { TestDatabase::addEngineRows(); }
    void warehousesKeepTheirOwnStock();
    void salesWithdrawalRecreatesDeletedBatch_data();
    void salesWithdrawalRecreatesDeletedBatch();
    void productionWithdrawalRecreatesDeletedBatches_data() { TestDatabase::addEngineRows(); }
    void productionWithdrawalRecreatesDeletedBatches();
    void transferCarriesUnitCost_data() { TestDatabase::addEngineRows(); }
    void transferCarriesUnitCost();
};

// Approval merges a purchase into an existing row of the same goods, warehouse and batch code. A
// new code or another warehouse gets a row of its own.
void TestStockLedger::purchaseApprovalKeepsOneRowPerBatch() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    Fx::posi(2);
    Fx::inHead(1, 1);
    Fx::inLine(1, 1, 1, "B1", 10, 5.0);
    Fx::inHead(2, 1);
    Fx::inLine(2, 2, 1, "b1", 4, 6.0); // batch codes compare without letter case
    Fx::inHead(3, 2);
    Fx::inLine(3, 3, 1, "B1", 4, 6.0);
    Fx::inHead(4, 1);
    Fx::inLine(4, 4, 1, "", 2, 7.0);
    Fx::inLine(5, 4, 1, "", 3, 7.0);

    QVERIFY(ApproveDocument("purchase", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({10}));
    // Merging "b1" into B1 gives 10 + 4 = 14 but keeps that row's unit cost at 5 and the last
    // purchase price at 5. The price moves to 6 only when purchase 3 opens a new row in warehouse
    // 2.
    QCOMPARE(Fx::number("select KcInPrice from Yw_KcData where GoodsId_Kc=1"), 5.0);
    QCOMPARE(Fx::number("select LastIn_Price from Jb_Goods where Goods_Id=1"), 5.0);
    QCOMPARE(Fx::inState(1), 1);
    QCOMPARE(Fx::value("select Shr from Yw_InHead where InHead_ID=1").toString(), QString("测试员"));
    QVERIFY(!Fx::value("select sh_date from Yw_InHead where InHead_ID=1").isNull());

    QVERIFY(ApproveDocument("purchase", 2));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({14}));
    QCOMPARE(Fx::number("select KcInPrice from Yw_KcData where GoodsId_Kc=1"), 5.0);
    QCOMPARE(Fx::number("select LastIn_Price from Jb_Goods where Goods_Id=1"), 5.0);

    QVERIFY(ApproveDocument("purchase", 3));
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({4}));
    QCOMPARE(Fx::number("select LastIn_Price from Jb_Goods where Goods_Id=1"), 6.0);

    // The two lines with no batch code share one row: 2 + 3 = 5. No row is left with a null code.
    QVERIFY(ApproveDocument("purchase", 4));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({14, 5}));
    QCOMPARE(Fx::count("select count(*) from Yw_KcData where Pc is null"), 0);

    // Withdrawal takes the 10 back off the merged row, 14 - 10 = 4. It resets the state and clears
    // the approver and the approval date.
    QVERIFY(WithdrawDocument("purchase", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({4, 5}));
    QCOMPARE(Fx::inState(1), 0);
    QCOMPARE(Fx::value("select Shr from Yw_InHead where InHead_ID=1").toString(), QString());
    QVERIFY(Fx::value("select sh_date from Yw_InHead where InHead_ID=1").isNull());
    QCOMPARE(Fx::number("select LastIn_Price from Jb_Goods where Goods_Id=1"), 7.0); // not restored
}

// Columns: starting batch quantities in age order, quantity sold, quantity allocated per batch,
// quantities after approval, and whether the short-of-stock check names the goods.
void TestStockLedger::salesAllocation_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QuantityList>("batches");
    QTest::addColumn<double>("sold");
    QTest::addColumn<QuantityList>("allocated");
    QTest::addColumn<QuantityList>("afterApproval");
    QTest::addColumn<bool>("shortOfStock");
    // First in, first out: 12 takes 5 and 4 from the two oldest batches and the remaining 3 from
    // the third, leaving 0, 0 and 7.
    addEngineCase("fifo split", [](QTestData& d) {
        d << QuantityList{5, 4, 10} << 12.0 << QuantityList{5, 4, 3} << QuantityList{0, 0, 7} << false;
    });
    // When stock runs out, the remainder lands on the newest batch: 12 - 5 = 7 comes from the
    // second batch, which drops to 4 - 7 = -3.
    addEngineCase("last batch goes negative", [](QTestData& d) {
        d << QuantityList{5, 4} << 12.0 << QuantityList{5, 7} << QuantityList{0, -3} << true;
    });
    // Selling exactly 5 + 4 = 9 still records a zero allocation on the third batch.
    addEngineCase("exact batches leave a zero row", [](QTestData& d) {
        d << QuantityList{5, 4, 10} << 9.0 << QuantityList{5, 4, 0} << QuantityList{0, 0, 10} << false;
    });
    // With no positive batch, all 3 go to the newest row, taking it from -2 to -5.
    addEngineCase("only empty batches", [](QTestData& d) {
        d << QuantityList{0, -2} << 3.0 << QuantityList{3} << QuantityList{0, -5} << true;
    });
    // The row made for goods never held here shows no stock before the approval.
    addEngineCase("no ledger row", [](QTestData& d) {
        d << QuantityList{} << 7.0 << QuantityList{7} << QuantityList{0} << true;
    });
    // The decimal quantities are expected to use up both batches exactly, leaving 0 and 0.
    addEngineCase("decimal quantities", [](QTestData& d) {
        d << QuantityList{0.1, 0.2} << 0.3 << QuantityList{0.1, 0.2} << QuantityList{0, 0} << false;
    });
}

void TestStockLedger::salesAllocation() {
    QFETCH(int, engine);
    QFETCH(QuantityList, batches);
    QFETCH(double, sold);
    QFETCH(QuantityList, allocated);
    QFETCH(QuantityList, afterApproval);
    QFETCH(bool, shortOfStock);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    // Batches are created in list order with codes P1, P2 and so on at unit cost 2, so list order
    // is the age order that the allocation follows.
    for (int i = 0; i < batches.size(); ++i)
        Fx::batch(i + 1, 1, 1, "P" + QString::number(i + 1), batches[i], 2.0);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, sold);

    QVERIFY(AllocateSalesDocument(1));
    COMPARE_QUANTITIES(Fx::allocations("SA", 1), allocated);
    // Neither the allocation rows nor the ledger may hold a null batch code, even where a row had
    // to be made for goods never held.
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change where KcPc_Change is null"), 0);
    QCOMPARE(Fx::count("select count(*) from Yw_KcData where Pc is null"), 0);
    // The short-of-stock check runs on the allocated but unapproved document. It names the goods
    // only in the short cases.
    QCOMPARE(CurInvxYwApp->CheckCanSaSh("1"), shortOfStock ? kGoods : QString());

    QVERIFY(ApproveDocument("sales", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), afterApproval);
    QCOMPARE(Fx::saState(1), 1);
}

// TIn_Price holds a sales line's total cost, summed over the batches allocated to that line alone,
// so costs do not run on from one line to the next.
void TestStockLedger::salesLinesCarryTheirOwnCost() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::goods(2, "乙商品");
    Fx::posi(1);
    Fx::batch(1, 1, 1, "A", 100, 2.0);
    Fx::batch(2, 2, 1, "B1", 5, 2.0);
    Fx::batch(3, 2, 1, "B2", 10, 4.0);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, 10); // 10 x 2
    Fx::saLine(2, 1, 2, 8);  // 5 x 2 + 3 x 4
    QVERIFY(AllocateSalesDocument(1));
    QCOMPARE(Fx::number("select TIn_Price from Yw_SaDetail where SaDetail_Id=1"), 20.0);
    QCOMPARE(Fx::number("select TIn_Price from Yw_SaDetail where SaDetail_Id=2"), 22.0);
}

// Approval nets the sold goods' deficits only within the sale's warehouse. The 3 sold come from B
// (10 to 7), then A's -2 is covered from B, leaving A at 0 and B at 5. Warehouse 2's 10 and goods
// 2's -4 stay as they were.
void TestStockLedger::salesApprovalTidiesItsGoods() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::goods(2, "乙商品");
    Fx::posi(1);
    Fx::posi(2);
    Fx::batch(1, 1, 2, "A", 10); // the oldest positive row, but in the other warehouse
    Fx::batch(2, 1, 1, "A", -2);
    Fx::batch(3, 1, 1, "B", 10);
    Fx::batch(4, 2, 1, "", -4); // another goods' deficit: not this approval's business
    Fx::batch(5, 2, 1, "B", 6);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, 3);
    QVERIFY(AllocateSalesDocument(1));
    QVERIFY(ApproveDocument("sales", 1));
    // Warehouse 1's deficit is made good from warehouse 1's batch only.
    COMPARE_QUANTITIES(Fx::rows(1), QuantityList({10, 0, 5}));
    COMPARE_QUANTITIES(Fx::rows(2), QuantityList({-4, 6}));
}

// More lines than one statement takes: the allocation rows are dropped slice
// by slice (and read in one statement driven by the lines), and the batch row
// the allocation made for lines in every slice is still the document's own.
void TestStockLedger::longSalesDocumentGoesInSlices() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::goods(2, "乙商品");
    Fx::posi(1);
    Fx::batch(1, 1, 1, "A", 1000);
    Fx::saHead(1, 1);
    // Odd lines sell goods 1 and even lines sell goods 2, 225 lines each. So goods 1 ends at 1000
    // - 225 = 775 and goods 2 at 500 - 225 = 275.
    for (int line = 1; line <= 450; ++line)
        Fx::saLine(line, 1, line % 2 ? 1 : 2, 1); // goods 2 was never held here
    QVERIFY(AllocateSalesDocument(1));
    // Allocating goods 2 with no stock makes a row for it at 0.
    COMPARE_QUANTITIES(Fx::rows(2, 1), QuantityList({0}));
    // Stock of goods 2 arrives: allocated again, the empty row made for it goes.
    Fx::batch(3, 2, 1, "B", 500);
    QVERIFY(AllocateSalesDocument(1));
    COMPARE_QUANTITIES(Fx::rows(2, 1), QuantityList({500}));
    // Allocating again replaces the earlier allocation rows instead of adding to them: one row per
    // line, 450 in all.
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change where ObjType='SA'"), 450);
    QVERIFY(ApproveDocument("sales", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({775}));
    COMPARE_QUANTITIES(Fx::rows(2, 1), QuantityList({275}));
    // Withdrawal puts back all 450 allocations, restoring 1000 and 500.
    QVERIFY(WithdrawDocument("sales", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({1000}));
    COMPARE_QUANTITIES(Fx::rows(2, 1), QuantityList({500}));
}

// Columns: the warehouse of each batch, the quantities before the tidy, and the quantities
// expected after it, in batch order.
void TestStockLedger::stockTidy_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QList<int>>("warehouses");
    QTest::addColumn<QuantityList>("before");
    QTest::addColumn<QuantityList>("after");
    // Netting stays within one goods and warehouse: stock is counted per warehouse.
    addEngineCase("other warehouse's older stock left alone", [](QTestData& d) {
        d << QList<int>{2, 1, 1} << QuantityList{5, -3, 2} << QuantityList{5, -1, 0};
    });
    addEngineCase("no stock in the deficit's warehouse", [](QTestData& d) {
        d << QList<int>{1, 2} << QuantityList{-10, 3} << QuantityList{-10, 3};
    });
    // The -3 moves onto the newer row, giving 0 and -7. The goods' total stays at -7.
    addEngineCase("two negatives merge on the newer", [](QTestData& d) {
        d << QList<int>{1, 1} << QuantityList{-3, -4} << QuantityList{0, -7};
    });
    // A positive 3 covers only part of the -10, leaving -7 and 0.
    addEngineCase("uncovered deficit stays", [](QTestData& d) {
        d << QList<int>{1, 1} << QuantityList{-10, 3} << QuantityList{-7, 0};
    });
    // The two deficits merge to -7 on the newer row. The oldest positive row in warehouse 1 then
    // covers 2 of it, leaving -5. Warehouse 2's 5 is untouched.
    addEngineCase("merge then net oldest first", [](QTestData& d) {
        d << QList<int>{1, 1, 1, 2} << QuantityList{2, -3, -4, 5} << QuantityList{0, 0, -5, 5};
    });
    // In warehouse 1, 2 against -3 leaves 0 and -1. In warehouse 2, 10 against -4 leaves 6 and 0.
    addEngineCase("each warehouse nets its own", [](QTestData& d) {
        d << QList<int>{1, 2, 1, 2} << QuantityList{2, 10, -3, -4} << QuantityList{0, 6, -1, 0};
    });
    addEngineCase("nothing negative", [](QTestData& d) {
        d << QList<int>{1, 2} << QuantityList{1, 2} << QuantityList{1, 2};
    });
}

void TestStockLedger::stockTidy() {
    QFETCH(int, engine);
    QFETCH(QList<int>, warehouses);
    QFETCH(QuantityList, before);
    QFETCH(QuantityList, after);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::goods(2, "乙商品");
    Fx::posi(1);
    Fx::posi(2);
    for (int i = 0; i < before.size(); ++i)
        Fx::batch(i + 1, 1, warehouses[i], "P" + QString::number(i), before[i]);
    Fx::batch(100, 2, 1, "", -1.5); // a goods without positive stock keeps its deficit
    // The tidy only moves quantity between rows of one goods, so the goods' total must come out
    // unchanged, within 1e-9.
    double total = 0;
    for (double v : before)
        total += v;

    // Goods 2 is checked as well: with no positive stock, its -1.5 must survive the tidy.
    QCOMPARE(CurInvxApp->KcDataZl(), 0);
    COMPARE_QUANTITIES(Fx::rows(1), after);
    COMPARE_QUANTITIES(Fx::rows(2), QuantityList({-1.5}));
    QVERIFY(qAbs(Fx::total(1) - total) < 1e-9);
}

// Columns: bill quantity per product unit, quantity produced, the material's second-unit factor,
// and the material quantity expected to be consumed.
void TestStockLedger::billQuantity_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<double>("useNum");
    QTest::addColumn<double>("produced");
    QTest::addColumn<double>("unit2Num");
    QTest::addColumn<double>("consumed");
    // Consumption is useNum × produced / unit2Num when the factor is set: 2 × 3 / 4 = 1.5. With a
    // factor of 0 no division is made, giving 2 × 3 = 6.
    addEngineCase("second unit 4", [](QTestData& d) { d << 2.0 << 3.0 << 4.0 << 1.5; });
    addEngineCase("second unit not set", [](QTestData& d) { d << 2.0 << 3.0 << 0.0 << 6.0; });
    // Consumption is kept to thousandths: 1 × 1 / 3 is recorded as 0.333.
    addEngineCase("thousandths", [](QTestData& d) { d << 1.0 << 1.0 << 3.0 << 0.333; });
    // A half at the fourth decimal goes to the even thousandth: 5 / 2000 = 0.0025 becomes 0.002,
    // while 7 / 2000 = 0.0035 becomes 0.004.
    addEngineCase("tie goes to even down", [](QTestData& d) { d << 1.0 << 5.0 << 2000.0 << 0.002; });
    addEngineCase("tie goes to even up", [](QTestData& d) { d << 1.0 << 7.0 << 2000.0 << 0.004; });
}

void TestStockLedger::billQuantity() {
    QFETCH(int, engine);
    QFETCH(double, useNum);
    QFETCH(double, produced);
    QFETCH(double, unit2Num);
    QFETCH(double, consumed);
    LedgerTestEnv env(engine);
    Fx::goods(1, "成品");
    Fx::goods(2, "原料", unit2Num);
    Fx::posi(1);
    Fx::bom(1, 1, 2, useNum);
    Fx::batch(1, 2, 1, "M", 100, 4.0);
    Fx::inHead(1, 1, 1);
    Fx::inLine(1, 1, 1, "SC1", produced, 0.0);

    QVERIFY(ApproveDocument("production", 1));
    COMPARE_QUANTITIES(Fx::allocations("SC", 1), QuantityList({consumed}));
    COMPARE_QUANTITIES(Fx::rows(2, 1), QuantityList({100 - consumed}));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({produced}));
    // The product's unit cost is the cost of the consumed material over the quantity produced, for
    // example 4 × 1.5 / 3 = 2. It must reach both the receipt line and the product's row.
    const double unitCost = 4.0 * consumed / produced;
    QVERIFY(qAbs(Fx::number("select In_Price from Yw_InDetail where InDetail_Id=1") - unitCost) < 1e-9);
    QVERIFY(qAbs(Fx::number("select KcInPrice from Yw_KcData where GoodsId_Kc=1") - unitCost) < 1e-9);
}

// Each production line is costed from its own materials, per unit produced. Goods 4 sits only in
// warehouse 2, so line one consumes only goods 3: 1 from M1 and 1 from M2.
void TestStockLedger::productionReceiptCostsPerLineAndUnit() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, "成品一");
    Fx::goods(2, "成品二");
    Fx::goods(3, "原料一");
    Fx::goods(4, "原料二");
    Fx::goods(5, "成品三"); // no bill of materials
    Fx::posi(1);
    Fx::posi(2);
    Fx::bom(1, 1, 3, 1.0);
    Fx::bom(2, 1, 4, 1.0);
    Fx::bom(3, 2, 3, 2.0);
    Fx::batch(1, 3, 1, "M1", 1, 10.0);
    Fx::batch(2, 3, 1, "M2", 5, 12.0);
    Fx::batch(3, 4, 2, "M", 50, 9.0); // only in the other warehouse: not consumed
    Fx::inHead(1, 1, 1);
    Fx::inLine(1, 1, 1, "SC1", 2, 0.0);
    Fx::inLine(2, 1, 5, "SC1", 4, 6.0); // between two lines with bills: goes in, consumes nothing
    Fx::inLine(3, 1, 2, "SC1", 1, 0.0);

    QVERIFY(ApproveDocument("production", 1));
    // Line three's 2 units all come from M2, which leaves goods 3 at 1 - 1 = 0 and 5 - 1 - 2 = 2.
    COMPARE_QUANTITIES(Fx::allocations("SC", 1), QuantityList({1, 1}));
    COMPARE_QUANTITIES(Fx::allocations("SC", 2), QuantityList());
    COMPARE_QUANTITIES(Fx::allocations("SC", 3), QuantityList({2}));
    COMPARE_QUANTITIES(Fx::rows(5), QuantityList({4}));
    COMPARE_QUANTITIES(Fx::rows(3, 1), QuantityList({0, 2}));
    COMPARE_QUANTITIES(Fx::rows(4), QuantityList({50}));
    // Line one: (1 x 10 + 1 x 12) / 2; line three: 2 x 12 / 1, not the running total.
    QCOMPARE(Fx::number("select In_Price from Yw_InDetail where InDetail_Id=1"), 11.0);
    // A line without a bill consumes nothing and keeps the price entered on it, 6.
    QCOMPARE(Fx::number("select In_Price from Yw_InDetail where InDetail_Id=2"), 6.0);
    QCOMPARE(Fx::number("select In_Price from Yw_InDetail where InDetail_Id=3"), 24.0);
    QCOMPARE(Fx::number("select KcInPrice from Yw_KcData where GoodsId_Kc=1"), 11.0);
    QCOMPARE(Fx::number("select KcInPrice from Yw_KcData where GoodsId_Kc=2"), 24.0);

    // Withdrawal restores the materials, removes every allocation row and brings product 1 back to
    // 0. The computed line price of 11 stays.
    QVERIFY(WithdrawDocument("production", 1));
    COMPARE_QUANTITIES(Fx::rows(1), QuantityList({0}));
    COMPARE_QUANTITIES(Fx::rows(3, 1), QuantityList({1, 5}));
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change"), 0);
    QCOMPARE(Fx::number("select In_Price from Yw_InDetail where InDetail_Id=1"), 11.0);
    QCOMPARE(Fx::inState(1), 0);

    // Approving again consumes and prices exactly as the first approval did.
    QVERIFY(ApproveDocument("production", 1));
    COMPARE_QUANTITIES(Fx::rows(1), QuantityList({2}));
    COMPARE_QUANTITIES(Fx::rows(3, 1), QuantityList({0, 2}));
    QCOMPARE(Fx::number("select In_Price from Yw_InDetail where InDetail_Id=3"), 24.0);
}

// Two lines of one product with different batch codes each open their own batch, at the cost of
// the material that line took.
void TestStockLedger::productionLastNewBatchSetsLastPrice() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    productMadeOfOneMaterial();
    Fx::batch(1, 3, 1, "M1", 2, 10.0);
    Fx::batch(2, 3, 1, "M2", 5, 12.0);
    Fx::inHead(1, 1, 1);
    Fx::inLine(1, 1, 1, "SC1", 2, 0.0); // takes M1 at 10
    Fx::inLine(2, 1, 1, "SC2", 1, 0.0); // takes M2 at 12

    QVERIFY(ApproveDocument("production", 1));
    QCOMPARE(Fx::number("select KcInPrice from Yw_KcData where Pc='SC1'"), 10.0);
    QCOMPARE(Fx::number("select KcInPrice from Yw_KcData where Pc='SC2'"), 12.0);
    // Both new batches are of the same goods: the later line's cost is the last
    // purchase price, as for a purchase.
    QCOMPARE(Fx::number("select LastIn_Price from Jb_Goods where Goods_Id=1"), 12.0);
}

// ScSh_SetYlData consumes a production receipt's materials. It refuses before approval and after
// the materials are taken, and reports through the message service.
void TestStockLedger::productionConsumedOnceAfterApproval() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    productMadeOfOneMaterial();
    Fx::batch(1, 3, 1, "M1", 10, 10.0);
    Fx::inHead(1, 1, 1);
    Fx::inLine(1, 1, 1, "SC1", 2, 0.0);
    // Both lines draw on M1, 2 + 3 = 5 of its 10.
    Fx::inLine(2, 1, 1, "SC2", 3, 0.0);
    // Not approved yet: nothing consumed.
    QVERIFY(!CurInvxYwApp->ScSh_SetYlData("1"));
    QVERIFY(env.messages.contains("对不起，该单还没有审核！"));
    COMPARE_QUANTITIES(Fx::rows(3), QuantityList({10}));
    QVERIFY(ApproveDocument("production", 1));
    COMPARE_QUANTITIES(Fx::rows(3), QuantityList({5}));

    // The approved receipt's materials again: refused, nothing taken twice.
    QVERIFY(!CurInvxYwApp->ScSh_SetYlData("1"));
    QVERIFY(env.messages.contains("对不起，该单的原材料已经扣减！"));
    COMPARE_QUANTITIES(Fx::rows(3), QuantityList({5}));
    // There is one allocation row per line, still two after the refused second call.
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change where ObjType='SC'"), 2);
}

// A sale and a purchase that are approved, withdrawn and approved again must end with the same
// quantities, allocations and number of rows.
void TestStockLedger::approveWithdrawApprove() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    for (int i = 0; i < 3; ++i)
        Fx::batch(i + 1, 1, 1, "P" + QString::number(i), QuantityList{5, 4, 10}[i]);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, 12);
    Fx::inHead(1, 1);
    Fx::inLine(1, 1, 1, "NEW", 6, 1.0);
    QVERIFY(AllocateSalesDocument(1));

    QVERIFY(ApproveDocument("sales", 1));
    QVERIFY(ApproveDocument("purchase", 1));
    // 12 sold from 5, 4 and 10 leaves 0, 0 and 7, and the purchase adds a fourth row of 6.
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({0, 0, 7, 6}));
    QVERIFY(WithdrawDocument("sales", 1));
    QVERIFY(WithdrawDocument("purchase", 1));
    // Withdrawal leaves the purchase's row at 0 instead of deleting it. Approving again reuses
    // that row, so the count stays at 4.
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({5, 4, 10, 0}));
    QVERIFY(ApproveDocument("sales", 1));
    QVERIFY(ApproveDocument("purchase", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({0, 0, 7, 6}));
    COMPARE_QUANTITIES(Fx::allocations("SA", 1), QuantityList({5, 4, 3}));
    QCOMPARE(Fx::ledgerRowCount(), 4);
}

// A transfer of a batch the sending warehouse never held still runs. The sender goes to -6 and the
// receiver gets 6 with no unit cost.
void TestStockLedger::transferOfBatchNeverHeld() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    Fx::posi(2);
    Fx::dbHead(1, 1, 2);
    Fx::dbLine(1, 1, 1, "B9", 6);
    Fx::dbHead(2, 2, 2); // the same warehouse: both steps land on one row
    Fx::dbLine(2, 2, 1, "B9", 2);

    QVERIFY(ApproveDocument("transfer", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({6}));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({-6}));
    QVERIFY(Fx::value("select KcInPrice from Yw_KcData where PosiId_Kc=2").isNull());
    QVERIFY(ApproveDocument("transfer", 2));
    // Sending 2 from warehouse 2 to itself takes 2 off and puts 2 back on the same row, so it
    // stays at 6.
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({6}));

    // Withdrawal reverses both sides, bringing each back to 0.
    QVERIFY(WithdrawDocument("transfer", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({0}));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({0}));

    // A receiving row removed by hand is made again: the withdrawal still moves the stock.
    QVERIFY(ApproveDocument("transfer", 1));
    CurDBAction->Exec("delete from Yw_KcData where PosiId_Kc=2");
    QVERIFY(WithdrawDocument("transfer", 1));
    // The deleted receiving row is made again and takes the -6.
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({-6}));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({0}));
}

void TestStockLedger::stateIsTestedAndChangedOnce_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("kind");
    addEngineCase("purchase", [](QTestData& d) { d << QString("purchase"); });
    addEngineCase("production", [](QTestData& d) { d << QString("production"); });
    addEngineCase("transfer", [](QTestData& d) { d << QString("transfer"); });
    addEngineCase("sales", [](QTestData& d) { d << QString("sales"); });
}

// Approval and withdrawal check the document's state first and refuse a repeated step with a
// message, so stock changes only once. Id 1 exists for every kind, so the same calls serve all
// four cases.
void TestStockLedger::stateIsTestedAndChangedOnce() {
    QFETCH(int, engine);
    QFETCH(QString, kind);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::goods(2, "原料");
    Fx::posi(1);
    Fx::posi(2);
    Fx::batch(1, 1, 1, "", 20, 1.0);
    Fx::batch(2, 2, 1, "", 20, 1.0);
    Fx::bom(1, 1, 2, 1.0);
    // Head 1 becomes a production receipt only in the production case. documentKindMustMatch shows
    // that approval refuses a head of the other kind.
    Fx::inHead(1, 1, kind == "production" ? 1 : 0);
    Fx::inLine(1, 1, 1, "", 3, 1.0);
    Fx::dbHead(1, 1, 2);
    Fx::dbLine(1, 1, 1, "", 3);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, 3);
    QVERIFY(AllocateSalesDocument(1));
    // The total of both goods before approval. The final withdrawal must restore it within 1e-9.
    const double before = Fx::total(1) + Fx::total(2);
    QString message;

    QVERIFY(!WithdrawDocument(kind, 1, &message));
    QCOMPARE(message, QString("对不起，该单还没有审核！"));
    QVERIFY(ApproveDocument(kind, 1));
    const QList<double> approved = Fx::rows(1) + Fx::rows(2);
    // The second approval is refused, its message also reaches env.messages, and no quantity
    // changes.
    QVERIFY(!ApproveDocument(kind, 1, &message));
    QCOMPARE(message, QString("对不起，该单已审核！"));
    QVERIFY(env.messages.contains("对不起，该单已审核！"));
    COMPARE_QUANTITIES(Fx::rows(1) + Fx::rows(2), approved);
    QVERIFY(WithdrawDocument(kind, 1));
    QVERIFY(qAbs(Fx::total(1) + Fx::total(2) - before) < 1e-9);

    QVERIFY(!ApproveDocument(kind, 99, &message));
    QCOMPARE(message, QString("对不起，该单据不存在！"));
}

// Columns: the document kind, the field left empty, and the goods name that the message must carry
// inside 【】.
void TestStockLedger::emptyValuesAreRefusedBeforeWriting_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("named");
    addEngineCase("purchase quantity", [](QTestData& d) {
        d << QString("purchase") << "InNum"
          << "乙商品";
    });
    addEngineCase("purchase price", [](QTestData& d) {
        d << QString("purchase") << "In_Price"
          << "乙商品";
    });
    addEngineCase("transfer quantity", [](QTestData& d) {
        d << QString("transfer") << "DbNum"
          << "乙商品";
    });
    addEngineCase("sales quantity", [](QTestData& d) {
        d << QString("sales") << "SaNum"
          << "乙商品";
    });
    addEngineCase("bill quantity", [](QTestData& d) {
        d << QString("production") << "UseNum"
          << "原料";
    });
}

// A null required value on the second line refuses the whole step before anything is written: no
// stock change, no allocation row, no state change. The first line is valid, so any write made
// before the check would show in the comparison.
void TestStockLedger::emptyValuesAreRefusedBeforeWriting() {
    QFETCH(int, engine);
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, named);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::goods(2, "乙商品");
    Fx::goods(3, "原料");
    Fx::posi(1);
    Fx::posi(2);
    Fx::batch(1, 1, 1, "", 10);
    Fx::batch(2, 3, 1, "", 10);
    // A good first line, then the line with the empty value.
    Fx::inHead(1, 1, kind == "production" ? 1 : 0);
    Fx::inLine(1, 1, 1, "", 2, 1.0);
    Fx::inLine(2, 1, 2, "", field == "InNum" ? QVariant() : QVariant(3),
               field == "In_Price" ? QVariant() : QVariant(1.0));
    // Goods 1's bill uses raw material 3. Only the production case empties its quantity, and the
    // message then names the material, not the product.
    Fx::bom(1, 1, 3, field == "UseNum" ? QVariant() : QVariant(1.0));
    Fx::dbHead(1, 1, 2);
    Fx::dbLine(1, 1, 1, "", 2);
    Fx::dbLine(2, 1, 2, "", QVariant());
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, 2);
    Fx::saLine(2, 1, 2, QVariant());
    const QList<double> ledger = Fx::rows(1) + Fx::rows(2) + Fx::rows(3);

    QString message;
    // For sales the check fires at allocation, which comes before approval.
    const bool ok = kind == "sales" ? AllocateSalesDocument(1, &message) : ApproveDocument(kind, 1, &message);
    QVERIFY(!ok);
    QVERIFY2(message.contains("【" + named + "】"), qPrintable(message));
    QVERIFY(env.messages.contains(message));
    COMPARE_QUANTITIES(Fx::rows(1) + Fx::rows(2) + Fx::rows(3), ledger);
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change"), 0);
    QCOMPARE(Fx::inState(1) + Fx::dbState(1) + Fx::saState(1), 0);
}

// The sale of 12 of goods 2 is allocated as 10 from M and 2 from N. With N's row deleted, approval
// cannot take N's 2 after taking M's 10. It fails as a business error, not a database error, names
// the goods, and M is back at 10.
void TestStockLedger::failureMidwayLeavesNothingApplied() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, "成品", 0, 3.0);
    Fx::goods(2, "原料");
    Fx::posi(1);
    Fx::bom(1, 1, 2, 1.0);
    Fx::batch(1, 2, 1, "M", 10, 2.0);
    Fx::batch(2, 2, 1, "N", 4, 2.0);
    Fx::inHead(1, 1, 1);
    Fx::inLine(1, 1, 1, "SC1", 5, 0.0);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 2, 12);
    QVERIFY(AllocateSalesDocument(1));
    QString message;
    bool dbError = false;

    // Sales: the second allocated batch was removed by hand after the first was taken.
    CurDBAction->Exec("delete from Yw_KcData where KcData_Id=2");
    QVERIFY(!ApproveDocument("sales", 1, &message, &dbError));
    QVERIFY(!dbError);
    QVERIFY2(message.contains("【原料】"), qPrintable(message));
    COMPARE_QUANTITIES(Fx::rows(2), QuantityList({10}));
    QCOMPARE(Fx::saState(1), 0);

    // Production: the products went in, then the consumption fails on a missing table.
    CurDBAction->Exec("drop table Yw_KcData_Change");
    QVERIFY(!ApproveDocument("production", 1, &message, &dbError));
    // Here the failure comes from the database, and the whole approval is undone: no product rows,
    // the materials at 10, and goods 1's last purchase price still at its starting 3.
    QVERIFY(dbError);
    QVERIFY(message.startsWith("对不起,数据保存失败!"));
    QCOMPARE(Fx::inState(1), 0);
    COMPARE_QUANTITIES(Fx::rows(1), QuantityList());
    COMPARE_QUANTITIES(Fx::rows(2), QuantityList({10}));
    QCOMPARE(Fx::number("select LastIn_Price from Jb_Goods where Goods_Id=1"), 3.0);
}

void TestStockLedger::failureInsideOneStatementLeavesNothing() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, "成品", 0, 3.0);
    Fx::goods(2, "原料一");
    Fx::goods(3, "原料二");
    Fx::posi(1);
    Fx::bom(1, 1, 2, 1.0);
    Fx::bom(2, 1, 3, 1.0);
    Fx::batch(1, 2, 1, "M", 10, 2.0);
    Fx::batch(2, 3, 1, "N", 10, 2.0);
    Fx::inHead(1, 1, 1);
    Fx::inLine(1, 1, 1, "SC1", 5, 0.0);
    // The allocation rows draw keys 1 and 2; key 2 is taken already, so the
    // one statement writing both fails at its second row.
    CurDBAction->Exec(
        "insert into APP_SysId(IDTable,IdName,IDValue) values('YW_KCDATA_CHANGE','KCCHANGEID',0)");
    CurDBAction->Exec("insert into Yw_KcData_Change(KcChangeId,ObjType,ObjId,KcId_Change,UseNum) "
                      "values(2,'SA',99,2,1)");

    QString message;
    bool dbError = false;
    QVERIFY(!ApproveDocument("production", 1, &message, &dbError));
    QVERIFY(dbError);
    QCOMPARE(Fx::inState(1), 0);
    // Only the hand-inserted change row remains, and both materials keep their 10.
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change"), 1);
    COMPARE_QUANTITIES(Fx::rows(1), QuantityList());
    COMPARE_QUANTITIES(Fx::rows(2), QuantityList({10}));
    COMPARE_QUANTITIES(Fx::rows(3), QuantityList({10}));
    QCOMPARE(Fx::number("select LastIn_Price from Jb_Goods where Goods_Id=1"), 3.0);
}

// Once a sale is approved its allocation is fixed. Allocating again is refused, and the 3 + 2
// taken from A and B stays.
void TestStockLedger::approvedSalesAreNotReallocated() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    Fx::batch(1, 1, 1, "A", 3);
    Fx::batch(2, 1, 1, "B", 10);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, 5);
    QVERIFY(AllocateSalesDocument(1));
    QVERIFY(ApproveDocument("sales", 1));
    QString message;
    QVERIFY(!AllocateSalesDocument(1, &message));
    QCOMPARE(message, QString("对不起，该单已审核！"));
    COMPARE_QUANTITIES(Fx::allocations("SA", 1), QuantityList({3, 2}));
    // Without lines the head alone decides: approved, or missing.
    CurDBAction->Exec("delete from Yw_SaDetail where SaMain_Id=1");
    QVERIFY(!AllocateSalesDocument(1, &message));
    QCOMPARE(message, QString("对不起，该单已审核！"));
    QVERIFY(!AllocateSalesDocument(99, &message));
    QCOMPARE(message, QString("对不起，该单据不存在！"));
    // A line is put back before the withdrawal, and A and B are then expected back at 3 and 10.
    Fx::saLine(1, 1, 1, 5);
    QVERIFY(WithdrawDocument("sales", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({3, 10}));
}

// Purchases and production receipts share one head table. Approval and withdrawal refuse a
// document of the other kind, and an unknown kind such as "refund" is refused too, with nothing
// written.
void TestStockLedger::documentKindMustMatch() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    Fx::inHead(1, 1, 0);
    Fx::inLine(1, 1, 1, "", 1, 1.0);
    Fx::inHead(2, 1, 1);
    Fx::inLine(2, 2, 1, "", 1, 1.0);
    QString message;
    QVERIFY(!ApproveDocument("production", 1, &message));
    QCOMPARE(message, QString("对不起，该单不是生产入库单！"));
    QVERIFY(!ApproveDocument("purchase", 2, &message));
    QCOMPARE(message, QString("对不起，该单不是进货单！"));
    QVERIFY(!ApproveDocument("refund", 1, &message));
    QCOMPARE(Fx::ledgerRowCount(), 0);
    QCOMPARE(Fx::inState(1), 0);
    QCOMPARE(Fx::inState(2), 0);
    // Approved as what it is, it is withdrawn only as that too.
    QVERIFY(ApproveDocument("purchase", 1));
    QVERIFY(!WithdrawDocument("production", 1, &message));
    QCOMPARE(message, QString("对不起，该单不是生产入库单！"));
    QCOMPARE(Fx::inState(1), 1);
    QVERIFY(WithdrawDocument("purchase", 1));
    // The withdrawn purchase's row remains, at 0, so one ledger row is left.
    QCOMPARE(Fx::ledgerRowCount(), 1);
    QCOMPARE(DocumentModuleCaption("purchase", 1), QString("原料进货管理"));
    // A purchase's caption follows its Yw_Type, so setting the type to 2 changes the caption.
    CurDBAction->Exec("update Yw_InHead set Yw_Type=2 where InHead_ID=1");
    QCOMPARE(DocumentModuleCaption("purchase", 1), QString("代理产品进货管理"));
    QCOMPARE(DocumentModuleCaption("production", 2), QString("生产入库管理"));
}

// Two shops selling the same goods: a sale short of stock in one never takes
// the other's stock, at approval nor at a later tidy.
void TestStockLedger::warehousesKeepTheirOwnStock() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    Fx::posi(2);
    Fx::inHead(1, 1);
    Fx::inLine(1, 1, 1, "P1", 10, 2.0);
    Fx::inHead(2, 2);
    Fx::inLine(2, 2, 1, "P2", 6, 3.0);
    Fx::inHead(3, 1);
    Fx::inLine(3, 3, 1, "P3", 5, 2.0);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, 12);
    Fx::saHead(2, 2);
    Fx::saLine(2, 2, 1, 1);

    QVERIFY(ApproveDocument("purchase", 1));
    QVERIFY(ApproveDocument("purchase", 2));
    QVERIFY(AllocateSalesDocument(1));
    QVERIFY(ApproveDocument("sales", 1));
    // 12 sold against warehouse 1's 10 leaves -2 there. Warehouse 2's 6 is not touched.
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({-2}));
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({6}));

    QVERIFY(ApproveDocument("purchase", 3));
    QVERIFY(AllocateSalesDocument(2));
    QVERIFY(ApproveDocument("sales", 2)); // tidies the goods: warehouse 1 nets its own deficit
    // P3's 5 covers the -2, giving 0 and 3. Warehouse 2 sold 1, taking 6 to 5.
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({0, 3}));
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({5}));

    QCOMPARE(CurInvxApp->KcDataZl(), 0);
    // Withdrawal puts the 12 back onto P1's row, now at 0, so it reads 12 and no row is added.
    QVERIFY(WithdrawDocument("sales", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({12, 3}));
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({5}));
    QCOMPARE(Fx::ledgerRowCount(), 3);
}

// Columns: whether the batch is purchased again before the withdrawal, and warehouse 1's expected
// quantities after it.
void TestStockLedger::salesWithdrawalRecreatesDeletedBatch_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("receivedAgain");
    QTest::addColumn<QuantityList>("withdrawn");
    addEngineCase("row deleted", [](QTestData& d) { d << false << QuantityList{10, 5}; });
    // The batch came in again meanwhile: the stock goes back onto that row.
    addEngineCase("row deleted and batch received again", [](QTestData& d) {
        d << true << QuantityList{10, 9};
    });
}

// The sale takes 5 from A and 3 from B, then A's emptied row is deleted. Withdrawal must put 5
// back on an A row in warehouse 1, never on warehouse 2's A. Without a new receipt it makes a row
// at 5. When purchase "a" of 4 comes in first, the 5 joins that row to give 9, since batch codes
// compare without letter case.
void TestStockLedger::salesWithdrawalRecreatesDeletedBatch() {
    QFETCH(int, engine);
    QFETCH(bool, receivedAgain);
    QFETCH(QuantityList, withdrawn);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    Fx::posi(2);
    Fx::batch(1, 1, 1, "A", 5, 2.0);
    Fx::batch(2, 1, 1, "B", 10, 4.0);
    Fx::batch(3, 1, 2, "A", 7, 2.0); // the same batch code in another warehouse
    Fx::inHead(1, 1);
    Fx::inLine(1, 1, 1, "a", 4, 2.5);
    Fx::saHead(1, 1);
    Fx::saLine(1, 1, 1, 8);
    QVERIFY(AllocateSalesDocument(1));
    QVERIFY(ApproveDocument("sales", 1));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({0, 7}));

    CurDBAction->Exec("delete from Yw_KcData where KcData_Id=1"); // the emptied batch, removed by hand
    if (receivedAgain)
        QVERIFY(ApproveDocument("purchase", 1));
    QString message;
    QVERIFY2(WithdrawDocument("sales", 1, &message), qPrintable(message));
    COMPARE_QUANTITIES(Fx::rows(1, 1), withdrawn);
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({7}));
    QCOMPARE(Fx::value("select Pc from Yw_KcData where PosiId_Kc=1 and KcData_Id<>2").toString().toUpper(),
             QString("A"));
    QCOMPARE(Fx::saState(1), 0);

    // The allocation follows the row that replaced the batch: approving again works.
    QVERIFY2(ApproveDocument("sales", 1, &message), qPrintable(message));
    // Approving again takes 5 from the A row and 3 from B. B becomes 10 - 3 = 7, and A becomes 5 -
    // 5 = 0 or 9 - 5 = 4.
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({7, withdrawn[1] - 5}));
    COMPARE_QUANTITIES(Fx::allocations("SA", 1), QuantityList({5, 3}));
}

// Three units of product take one unit of flour each and two of sugar each: flour goes from 10 to
// 7, sugar from 6 to 0. With the product and sugar rows deleted, withdrawal makes rows again under
// the same codes: product SC1 at -3 and sugar N back at 6. It also removes every allocation row.
void TestStockLedger::productionWithdrawalRecreatesDeletedBatches() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, "成品");
    Fx::goods(2, "面粉");
    Fx::goods(3, "白糖");
    Fx::posi(1);
    Fx::bom(1, 1, 2, 1.0);
    Fx::bom(2, 1, 3, 2.0);
    Fx::batch(1, 2, 1, "M", 10, 1.0);
    Fx::batch(2, 3, 1, "N", 6, 2.0);
    Fx::inHead(1, 1, 1);
    Fx::inLine(1, 1, 1, "SC1", 3, 0.0);
    QVERIFY(ApproveDocument("production", 1));
    COMPARE_QUANTITIES(Fx::rows(1), QuantityList({3}));
    COMPARE_QUANTITIES(Fx::rows(2), QuantityList({7}));
    COMPARE_QUANTITIES(Fx::rows(3), QuantityList({0}));

    // The emptied sugar batch and the product batch are removed by hand.
    CurDBAction->Exec("delete from Yw_KcData where GoodsId_Kc in (1,3)");
    QString message;
    QVERIFY2(WithdrawDocument("production", 1, &message), qPrintable(message));
    COMPARE_QUANTITIES(Fx::rows(1), QuantityList({-3}));
    COMPARE_QUANTITIES(Fx::rows(2), QuantityList({10}));
    COMPARE_QUANTITIES(Fx::rows(3, 1), QuantityList({6}));
    QCOMPARE(Fx::value("select Pc from Yw_KcData where GoodsId_Kc=3").toString(), QString("N"));
    QCOMPARE(Fx::value("select Pc from Yw_KcData where GoodsId_Kc=1").toString(), QString("SC1"));
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change"), 0);
    QCOMPARE(Fx::inState(1), 0);
}

// Stock moved to another warehouse keeps its value there, and a sale from
// there carries its cost.
void TestStockLedger::transferCarriesUnitCost() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, kGoods);
    Fx::posi(1);
    Fx::posi(2);
    Fx::posi(3);
    Fx::batch(1, 1, 1, "B", 10, 3.5);
    Fx::dbHead(1, 1, 2);
    Fx::dbLine(1, 1, 1, "B", 4);
    Fx::dbHead(2, 2, 3);
    Fx::dbLine(2, 2, 1, "B", 1);
    Fx::saHead(1, 3);
    Fx::saLine(1, 1, 1, 1);
    const QString costIn = "select KcInPrice from Yw_KcData where PosiId_Kc=?";

    QVERIFY(ApproveDocument("transfer", 1));
    QVERIFY(ApproveDocument("transfer", 2));
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({6}));
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({3}));
    COMPARE_QUANTITIES(Fx::rows(1, 3), QuantityList({1}));
    QCOMPARE(Fx::number(costIn, {2}), 3.5);
    QCOMPARE(Fx::number(costIn, {3}), 3.5);
    // The total value stays 10 × 3.5 = 35 after the moves: 6 + 3 + 1 units, all at 3.5.
    QCOMPARE(Fx::number("select sum(KcNum*KcInPrice) from Yw_KcData"), 35.0);
    QVERIFY(AllocateSalesDocument(1));
    QCOMPARE(Fx::number("select TIn_Price from Yw_SaDetail where SaDetail_Id=1"), 3.5);

    // Withdrawn after the issuing row was removed: the row made again takes the cost back.
    CurDBAction->Exec("delete from Yw_KcData where PosiId_Kc=1");
    QVERIFY(WithdrawDocument("transfer", 1));
    // Warehouse 1's row is made again with the 4 moved back, at 3.5, and warehouse 2 drops to 3 -
    // 4 = -1.
    COMPARE_QUANTITIES(Fx::rows(1, 1), QuantityList({4}));
    COMPARE_QUANTITIES(Fx::rows(1, 2), QuantityList({-1}));
    QCOMPARE(Fx::number(costIn, {1}), 3.5);
}

QTEST_MAIN(TestStockLedger)
#include "tst_stockledger.moc"
