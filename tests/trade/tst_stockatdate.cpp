#include "DocumentApproval.h"
#include "LedgerFixture.h"
#include "SqlValue.h"
#include "StockAtDate.h"
#include "VnDbAction.h"
#include <QtTest>

namespace {

// Day n of the fixture: documents are dated from a month ago, so every one
// lies before today.
QDate day(int n) {
    return QDate::currentDate().addDays(-40 + n);
}

void dated(const QString& table, const QString& dateColumn, const QString& keyColumn, qint64 id, int n) {
    CurDBAction->Exec("update " + table + " set " + dateColumn + "=" + SqlValue::Date(day(n)) + " where " +
                          keyColumn + "=?",
                      {id});
}

void purchase(qint64 id, int n, qint64 posi, qint64 goods, const QString& pc, double num) {
    Fx::inHead(id, posi);
    Fx::inLine(id * 10, id, goods, pc, num, 5);
    dated("Yw_InHead", "In_Date", "InHead_ID", id, n);
}

void sale(qint64 id, int n, qint64 posi, qint64 goods, double num) {
    Fx::saHead(id, posi);
    Fx::saLine(id * 10, id, goods, num);
    dated("Yw_SaHead", "Sa_Date", "SaHead_Id", id, n);
}

// Goods 1 (batches B1..B3), raw material 2, product 3 made of 3 of goods 2;
// warehouses 1 and 2. The documents are approved out of date order, two of
// them are withdrawn again, and the sales take batches first-in first-out.
void buildHistory() {
    Fx::goods(1, "面粉");
    Fx::goods(2, "糖");
    Fx::goods(3, "蛋糕");
    Fx::posi(1);
    Fx::posi(2);
    Fx::bom(1, 3, 2, 3);
    purchase(10, 10, 1, 1, "B1", 10);
    purchase(11, 12, 1, 1, "B2", 6);
    Fx::inLine(111, 11, 2, "", 20, 2);
    purchase(12, 11, 2, 1, "B3", 3);
    purchase(13, 12, 1, 1, "B1", 5); // withdrawn
    Fx::dbHead(20, 1, 2);
    Fx::dbLine(200, 20, 1, "B1", 4);
    dated("Yw_DbMain", "Db_Date", "DbMain_ID", 20, 13);
    sale(30, 14, 1, 1, 7);
    sale(31, 12, 1, 1, 1); // withdrawn
    sale(32, 16, 2, 1, 2);
    Fx::inHead(40, 1, 1);
    Fx::inLine(400, 40, 3, "", 2, 0);
    dated("Yw_InHead", "In_Date", "InHead_ID", 40, 15);

    QVERIFY(ApproveDocument("purchase", 10));
    QVERIFY(ApproveDocument("purchase", 11));
    QVERIFY(ApproveDocument("transfer", 20));
    QVERIFY(AllocateSalesDocument(30)); // B1 6, B2 1
    QVERIFY(ApproveDocument("sales", 30));
    QVERIFY(ApproveDocument("purchase", 12)); // approved late, dated day 11
    QVERIFY(ApproveDocument("production", 40));
    QVERIFY(ApproveDocument("purchase", 13));
    QVERIFY(WithdrawDocument("purchase", 13));
    QVERIFY(AllocateSalesDocument(31));
    QVERIFY(ApproveDocument("sales", 31));
    QVERIFY(WithdrawDocument("sales", 31));
    QVERIFY(AllocateSalesDocument(32)); // B1 of warehouse 2
    QVERIFY(ApproveDocument("sales", 32));
}

QString text(const QList<StockAtDate::Line>& lines, bool batches) {
    QStringList parts;
    for (const StockAtDate::Line& l : lines)
        parts << l.goodsNo + " " + l.posiNo + (batches ? " " + l.pc : QString()) + " " +
                     QString::number(l.kcNum, 'g', 10);
    return parts.join(" | ");
}

QString stockAt(int n, bool batches) {
    StockAtDate::Filter filter;
    filter.batches = batches;
    filter.skipZero = true;
    return text(StockAtDate::Read(CurDBAction, filter, day(n)), batches);
}

} // namespace

class TestStockAtDate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void stockAtEndOfDay_data();
    void stockAtEndOfDay();
    void todayEqualsLedger_data() { TestDatabase::addEngineRows(); }
    void todayEqualsLedger();
};

void TestStockAtDate::stockAtEndOfDay_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("batches");
    QTest::addColumn<QString>("expected");
    struct Case {
        const char* name;
        int n;
        bool batches;
        const char* expected;
    };
    const Case cases[] = {
        {"before the first document", 9, false, ""},
        {"first purchase", 10, false, "G1 CK1 10"},
        {"purchase approved late counts by its date", 11, false, "G1 CK1 10 | G1 CK2 3"},
        {"withdrawn purchase and sale do not count", 12, false, "G1 CK1 16 | G1 CK2 3 | G2 CK1 20"},
        {"transfer moves between warehouses", 13, false, "G1 CK1 12 | G1 CK2 7 | G2 CK1 20"},
        {"sale", 14, false, "G1 CK1 5 | G1 CK2 7 | G2 CK1 20"},
        {"sale per batch, emptied batch left out", 14, true,
         "G1 CK1 B2 5 | G1 CK2 B1 4 | G1 CK2 B3 3 | G2 CK1  20"},
        {"production uses raw material", 15, false, "G1 CK1 5 | G1 CK2 7 | G2 CK1 14 | G3 CK1 2"},
        {"last day per batch", 16, true, "G1 CK1 B2 5 | G1 CK2 B1 2 | G1 CK2 B3 3 | G2 CK1  14 | G3 CK1  2"},
    };
    for (const Case& c : cases)
        addEngineCase(c.name, [&](QTestData& row) { row << c.n << c.batches << QString(c.expected); });
}

// The stock at the end of a day counts the approved documents dated up to it,
// whatever order they were approved in.
void TestStockAtDate::stockAtEndOfDay() {
    QFETCH(int, engine);
    QFETCH(int, n);
    QFETCH(bool, batches);
    QFETCH(QString, expected);
    LedgerTestEnv env(engine);
    buildHistory();
    QCOMPARE(stockAt(n, batches), expected);
}

// At today the documents give what the ledger holds, per goods and per batch;
// a ledger row corrected by hand is what makes them differ.
void TestStockAtDate::todayEqualsLedger() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    buildHistory();
    for (bool batches : {false, true}) {
        StockAtDate::Filter filter;
        filter.batches = batches;
        filter.skipZero = true;
        const QString ledger = text(StockAtDate::Read(CurDBAction, filter), batches);
        QVERIFY(!ledger.isEmpty());
        QCOMPARE(text(StockAtDate::Read(CurDBAction, filter, QDate::currentDate()), batches), ledger);
    }
    StockAtDate::Filter one;
    one.goodsNo = "G2";
    one.posiNo = "CK1";
    CurDBAction->Exec("update Yw_KcData set KcNum=KcNum+1 where GoodsId_Kc=2");
    QCOMPARE(text(StockAtDate::Read(CurDBAction, one), false), QString("G2 CK1 15"));
    QCOMPARE(text(StockAtDate::Read(CurDBAction, one, QDate::currentDate()), false), QString("G2 CK1 14"));
}

QTEST_GUILESS_MAIN(TestStockAtDate)
#include "tst_stockatdate.moc"
