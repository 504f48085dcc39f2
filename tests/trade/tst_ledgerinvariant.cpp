/*
 * Checks that the stock ledger, Yw_KcData and its Yw_KcData_Change allocations, stays consistent
 * with the approved documents. ledgerAgreesWithApprovedDocuments builds a seeded random scenario
 * and applies 150 random approvals, withdrawals, allocations and tidies. Every tenth step it
 * recomputes per-goods and per-warehouse totals from the documents through the two verify
 * functions. twoProcessesApproveSalesOnce starts two ledgerworker processes that race on the same
 * sales documents, released together by a start file. approvalWaitingForAnotherWorkstation holds a
 * write on a second connection, checks that each kind of approval fails with the busy advice and
 * leaves nothing behind, then approves again once the lock is gone.
 */
#include "DbError.h"
#include "DocumentApproval.h"
#include "IniInfo.h"
#include "InvxAppVcl.h"
#include "InvxYwApp.h"
#include "LedgerFixture.h"
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <tuple>

namespace {

using Totals = QHash<qint64, double>;
using Place = QPair<qint64, qint64>; // goods, warehouse
using PlaceTotals = QHash<Place, double>;

// Sums column 1 per key in column 0, adding up repeated keys. A goods with no rows is absent, and
// QHash::value reads it as 0 in the checks.
Totals totalsOf(const QString& sql) {
    TVnQuery q;
    CurDBAction->Query(sql, {}, q);
    Totals t;
    for (q.First(); !q.Eof(); q.Next())
        t[q.Field(0).AsLargeInt()] += q.Field(1).AsFloat();
    return t;
}

// Rows of goods, warehouse and quantity.
PlaceTotals placeTotalsOf(const QString& sql) {
    // The same sum, keyed by the (goods, warehouse) pair in columns 0 and 1.
    TVnQuery q;
    CurDBAction->Query(sql, {}, q);
    PlaceTotals t;
    for (q.First(); !q.Eof(); q.Next())
        t[{q.Field(0).AsLargeInt(), q.Field(1).AsLargeInt()}] += q.Field(2).AsFloat();
    return t;
}

// kind is one of "purchase", "production", "transfer" or "sales", the names passed on to
// ApproveDocument, WithdrawDocument and the scenario loops.
struct Doc {
    QString kind;
    qint64 id;
};

// Documents of every kind over six goods and two warehouses, with an opening
// row for each goods and warehouse. Returns the opening stock per goods.
Totals buildScenario(QRandomGenerator& rnd, QList<Doc>* docs, PlaceTotals* openingIn) {
    Fx::goods(1, "面粉", 2);
    Fx::goods(2, "白糖", 0);
    Fx::goods(3, "曲奇");
    Fx::goods(4, "蛋糕");
    Fx::goods(5, "矿泉水");
    Fx::goods(6, "咖啡豆");
    // Production receipts are drawn from goods 3 and 4, the goods these BOM rows refer to, so
    // approving them consumes other goods and writes SC rows.
    Fx::bom(1, 3, 1, 1.5);
    Fx::bom(2, 3, 2, 0.5);
    Fx::bom(3, 4, 1, 1.0);
    Fx::posi(1);
    Fx::posi(2);
    Totals opening;
    // kc gives each of the 12 opening rows (6 goods × 2 warehouses) its own id.
    qint64 kc = 1;
    for (qint64 g = 1; g <= 6; ++g)
        for (qint64 w = 1; w <= 2; ++w) {
            // bounded(21) yields 0–20, so some opening rows hold nothing; the unit price comes
            // from 1–9.
            const double n = rnd.bounded(21);
            Fx::batch(kc++, g, w, "OPEN", n, double(rnd.bounded(1, 10)));
            opening[g] += n;
            (*openingIn)[{g, w}] += n;
        }
    // Receipt and transfer lines pick an empty batch code, a new code, or the opening rows'
    // "OPEN".
    const QStringList batches{"", "B1", "OPEN"};
    // One counter for every detail line, so no line id repeats across purchases, transfers and
    // sales.
    qint64 line = 1;
    for (qint64 id = 1; id <= 12; ++id) { // purchases 1-7, production receipts 8-12
        const bool production = id > 7;
        // The head's warehouse is 1 or 2; the third argument marks ids 8–12 as production
        // receipts.
        Fx::inHead(id, rnd.bounded(1, 3), production ? 1 : 0);
        for (int n = rnd.bounded(1, 4); n > 0; --n) {
            // Production lines receive goods 3 or 4; purchases take one of goods 1, 2, 5, 6.
            const qint64 g = production ? rnd.bounded(3, 5) : QList<qint64>{1, 2, 5, 6}[rnd.bounded(4)];
            Fx::inLine(line++, id, g, batches[rnd.bounded(3)], double(rnd.bounded(1, 11)),
                       double(rnd.bounded(1, 10)));
        }
        docs->append({production ? "production" : "purchase", id});
    }
    for (qint64 id = 1; id <= 5; ++id) {
        // out is 1 or 2 and 3 - out is the other, so a transfer never stays in one warehouse.
        const qint64 out = rnd.bounded(1, 3);
        Fx::dbHead(id, out, 3 - out);
        for (int n = rnd.bounded(1, 3); n > 0; --n)
            Fx::dbLine(line++, id, rnd.bounded(1, 7), batches[rnd.bounded(3)], double(rnd.bounded(1, 9)));
        docs->append({"transfer", id});
    }
    for (qint64 id = 1; id <= 8; ++id) {
        Fx::saHead(id, rnd.bounded(1, 3));
        for (int n = rnd.bounded(1, 4); n > 0; --n)
            Fx::saLine(line++, id, rnd.bounded(1, 7), double(rnd.bounded(1, 13)) + (n == 2 ? 0.25 : 0));
        docs->append({"sales", id});
    }
    // Per-goods opening totals are returned; the per-warehouse ones go out through openingIn.
    return opening;
}

// The ledger's total per goods against what the approved documents imply:
// opening stock + approved receipts - consumed raw materials - approved sales
// (transfers move stock between warehouses only).
void verifyLedgerMatchesDocuments(const Totals& opening, const QString& step) {
    const Totals ledger = totalsOf("select GoodsId_Kc,sum(KcNum) from Yw_KcData group by GoodsId_Kc");
    const Totals received = totalsOf("select d.GoodsId_In,sum(d.InNum) from Yw_InDetail d join Yw_InHead h "
                                     "on h.InHead_ID=d.InMain_Id where h.InFlag=1 group by d.GoodsId_In");
    // All SC rows count, whatever the receipt's state. The last checks below assert that no SC row
    // belongs to an unapproved receipt, which keeps this sum right.
    const Totals consumed =
        totalsOf("select k.GoodsId_Kc,sum(c.UseNum) from Yw_KcData_Change c join Yw_KcData k "
                 "on k.KcData_Id=c.KcId_Change where c.ObjType='SC' group by k.GoodsId_Kc");
    // Only SA rows of approved sales heads reduce stock; the allocations of unapproved sales do
    // not.
    const Totals sold =
        totalsOf("select k.GoodsId_Kc,sum(c.UseNum) from Yw_KcData_Change c join Yw_KcData k "
                 "on k.KcData_Id=c.KcId_Change join Yw_SaDetail d on d.SaDetail_Id=c.ObjId "
                 "join Yw_SaHead h on h.SaHead_Id=d.SaMain_Id where c.ObjType='SA' and h.SaFlag=1 "
                 "group by k.GoodsId_Kc");
    // With opening 10, received 5, consumed 3 and sold 4, the ledger must hold 8 of that goods.
    for (qint64 g = 1; g <= 6; ++g) {
        const double implied = opening.value(g) + received.value(g) - consumed.value(g) - sold.value(g);
        QVERIFY2(qAbs(ledger.value(g) - implied) < 1e-6,
                 qPrintable(QString("%1: goods %2 holds %3, the documents imply %4")
                                .arg(step)
                                .arg(g)
                                .arg(ledger.value(g))
                                .arg(implied)));
    }
    // Every approved sales line is allocated in full; only approved receipts consume.
    QCOMPARE(Fx::count(
                 "select count(*) from Yw_SaDetail d join Yw_SaHead h on h.SaHead_Id=d.SaMain_Id "
                 "where h.SaFlag=1 and abs(d.SaNum-(select coalesce(sum(c.UseNum),0) from Yw_KcData_Change c "
                 "where c.ObjType='SA' and c.ObjId=d.SaDetail_Id))>0.000001"),
             0);
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change c join Yw_InDetail d on d.InDetail_Id=c.ObjId "
                       "join Yw_InHead h on h.InHead_ID=d.InMain_Id where c.ObjType='SC' and h.InFlag<>1"),
             0);
    // Every ledger row must carry a batch code.
    QCOMPARE(Fx::count("select count(*) from Yw_KcData where Pc is null"), 0);
}

// The same per goods and warehouse: approved receipts come into the head's
// warehouse, transfers move between theirs, consumption and sales leave the
// rows they were allocated to. Nothing else (the tidy included) moves stock
// between warehouses.
void verifyWarehousesMatchDocuments(const PlaceTotals& opening, const QString& step) {
    const PlaceTotals ledger =
        placeTotalsOf("select GoodsId_Kc,PosiId_Kc,sum(KcNum) from Yw_KcData group by GoodsId_Kc,PosiId_Kc");
    // Receipts are credited to the warehouse on their head, PosiId_In.
    const PlaceTotals received =
        placeTotalsOf("select d.GoodsId_In,h.PosiId_In,sum(d.InNum) from Yw_InDetail d join Yw_InHead h "
                      "on h.InHead_ID=d.InMain_Id where h.InFlag=1 group by d.GoodsId_In,h.PosiId_In");
    // An approved transfer adds to its PosiId_In and subtracts from its PosiId_Out. Moving 4 from
    // warehouse 1 to 2 adds -4 at (g,1) and +4 at (g,2), so the per-goods totals are unchanged.
    const PlaceTotals movedIn =
        placeTotalsOf("select d.GoodsId_Db,h.PosiId_In,sum(d.DbNum) from Yw_DbDetail d join Yw_DbMain h "
                      "on h.DbMain_ID=d.DbMainId_Detail where h.DbState=1 group by d.GoodsId_Db,h.PosiId_In");
    const PlaceTotals movedOut = placeTotalsOf(
        "select d.GoodsId_Db,h.PosiId_Out,sum(d.DbNum) from Yw_DbDetail d join Yw_DbMain h "
        "on h.DbMain_ID=d.DbMainId_Detail where h.DbState=1 group by d.GoodsId_Db,h.PosiId_Out");
    const PlaceTotals consumed = placeTotalsOf(
        "select k.GoodsId_Kc,k.PosiId_Kc,sum(c.UseNum) from Yw_KcData_Change c join Yw_KcData k "
        "on k.KcData_Id=c.KcId_Change where c.ObjType='SC' group by k.GoodsId_Kc,k.PosiId_Kc");
    const PlaceTotals sold = placeTotalsOf(
        "select k.GoodsId_Kc,k.PosiId_Kc,sum(c.UseNum) from Yw_KcData_Change c join Yw_KcData k "
        "on k.KcData_Id=c.KcId_Change join Yw_SaDetail d on d.SaDetail_Id=c.ObjId "
        "join Yw_SaHead h on h.SaHead_Id=d.SaMain_Id where c.ObjType='SA' and h.SaFlag=1 "
        "group by k.GoodsId_Kc,k.PosiId_Kc");
    for (qint64 g = 1; g <= 6; ++g)
        for (qint64 w = 1; w <= 2; ++w) {
            const Place at{g, w};
            // Opening 5 at (g,2), plus 4 moved in, minus 2 sold from rows there, implies 7.
            const double implied = opening.value(at) + received.value(at) + movedIn.value(at) -
                                   movedOut.value(at) - consumed.value(at) - sold.value(at);
            QVERIFY2(qAbs(ledger.value(at) - implied) < 1e-6,
                     qPrintable(QString("%1: goods %2 holds %3 in warehouse %4, the documents imply %5")
                                    .arg(step)
                                    .arg(g)
                                    .arg(ledger.value(at))
                                    .arg(w)
                                    .arg(implied)));
        }
}

} // namespace

class TestLedgerInvariant : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestDatabase::notePostgresMissing(); }
    void ledgerAgreesWithApprovedDocuments_data();
    void ledgerAgreesWithApprovedDocuments();
    void twoProcessesApproveSalesOnce_data() { TestDatabase::addEngineRows(); }
    void twoProcessesApproveSalesOnce();
    void approvalWaitingForAnotherWorkstation_data();
    void approvalWaitingForAnotherWorkstation();
};

void TestLedgerInvariant::ledgerAgreesWithApprovedDocuments_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<quint32>("seed");
    // Each seed gets one row per engine through addEngineCase, so a failing sequence replays
    // exactly.
    addEngineCase("seed 7", [](QTestData& d) { d << quint32(7); });
    addEngineCase("seed 2024", [](QTestData& d) { d << quint32(2024); });
}

void TestLedgerInvariant::ledgerAgreesWithApprovedDocuments() {
    QFETCH(int, engine);
    QFETCH(quint32, seed);
    LedgerTestEnv env(engine);
    QRandomGenerator rnd(seed);
    QList<Doc> docs;
    PlaceTotals openingIn;
    const Totals opening = buildScenario(rnd, &docs, &openingIn);
    // Every sale is allocated before the random steps; later allocations only happen in the 80–89
    // band.
    for (const Doc& d : docs)
        if (d.kind == "sales")
            QVERIFY(AllocateSalesDocument(d.id));
    int approvals = 0;
    // Actions 0–49 approve, 50–79 withdraw, 80–89 re-allocate only when the picked document is a
    // sale, and 90–99 tidy, which must return 0. Refusals, such as approving an approved document,
    // are expected and ignored.
    for (int step = 1; step <= 150; ++step) {
        const int action = rnd.bounded(100);
        const Doc& d = docs[rnd.bounded(int(docs.size()))];
        if (action < 50)
            approvals += ApproveDocument(d.kind, d.id) ? 1 : 0;
        else if (action < 80)
            WithdrawDocument(d.kind, d.id);
        else if (action < 90 && d.kind == "sales")
            AllocateSalesDocument(d.id);
        else if (action >= 90)
            QCOMPARE(CurInvxApp->KcDataZl(), 0);
        // Both checks run every tenth step, and the test stops at the first failure so later steps
        // don't pile up follow-on errors.
        if (step % 10 == 0) {
            verifyLedgerMatchesDocuments(opening, "step " + QString::number(step));
            verifyWarehousesMatchDocuments(openingIn, "step " + QString::number(step));
            if (QTest::currentTestFailed())
                return;
        }
    }
    // Guards against a seed whose random sequence barely approved anything and so proved nothing.
    QVERIFY(approvals > 20); // the sequence really moved stock
    QCOMPARE(CurInvxApp->KcDataZl(), 0);
    verifyLedgerMatchesDocuments(opening, "final tidy");
    verifyWarehousesMatchDocuments(openingIn, "final tidy");
    // A deficit is left only where its warehouse holds none of the goods.
    QCOMPARE(Fx::count("select count(*) from Yw_KcData k where KcNum<0 and exists (select 1 from Yw_KcData p "
                       "where p.GoodsId_Kc=k.GoodsId_Kc and p.PosiId_Kc=k.PosiId_Kc and p.KcNum>0)"),
             0);
}

void TestLedgerInvariant::twoProcessesApproveSalesOnce() {
    QFETCH(int, engine);
    LedgerTestEnv env(engine);
    Fx::goods(1, "甲商品");
    Fx::goods(2, "乙商品");
    Fx::posi(1);
    // Goods 1 has two rows of 30 (60 in all) and goods 2 one row of 50. Six documents need 42 and
    // 18, so stock covers every sale.
    Fx::batch(1, 1, 1, "A", 30);
    Fx::batch(2, 1, 1, "B", 30);
    Fx::batch(3, 2, 1, "A", 50);
    const int docs = 6;
    QStringList ids;
    for (int id = 1; id <= docs; ++id) {
        Fx::saHead(id, 1);
        Fx::saLine(2 * id - 1, id, 1, 7);
        Fx::saLine(2 * id, id, 2, 3);
        QVERIFY(AllocateSalesDocument(id));
        ids << QString::number(id);
    }
    // The start file is a barrier: both workers wait for it to exist, so their approvals overlap.
    const QString startFile = env.home.file("start");
    const QString worker = QCoreApplication::applicationDirPath() + "/ledgerworker";
    QProcess a, b;
    for (QProcess* p : {&a, &b})
        p->start(worker, QStringList{env.home.path(), startFile, "sales"} + ids);
    QVERIFY(a.waitForStarted() && b.waitForStarted());
    QThread::msleep(300); // both connected and polling
    QFile(startFile).open(QIODevice::WriteOnly);
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput())
                                  .split('\n', Qt::SkipEmptyParts);
    // Each worker prints one line per document, 12 in all. Exactly six may end in " ok", one per
    // document.
    QCOMPARE(lines.size(), 2 * docs);
    QCOMPARE(lines.filter(" ok").size(), docs); // each document approved by exactly one process
    for (int id = 1; id <= docs; ++id)
        QCOMPARE(Fx::saState(id), 1);
    // 60 − 7×6 = 18 and 50 − 3×6 = 32; a document approved twice would take its quantities out
    // twice.
    QCOMPARE(Fx::total(1), 60.0 - 7 * docs);
    QCOMPARE(Fx::total(2), 50.0 - 3 * docs);
}

void TestLedgerInvariant::approvalWaitingForAnotherWorkstation_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("stateSql");
    // Each kind is paired with its head id and the query that reads that head's state column.
    const QList<std::tuple<const char*, qint64, const char*>> kinds{
        {"purchase", 1, "select InFlag from Yw_InHead where InHead_ID=1"},
        {"production", 2, "select InFlag from Yw_InHead where InHead_ID=2"},
        {"transfer", 1, "select DbState from Yw_DbMain where DbMain_ID=1"},
        {"sales", 1, "select SaFlag from Yw_SaHead where SaHead_Id=1"},
    };
    for (const auto& [kind, id, stateSql] : kinds)
        addEngineCase(kind, [&](QTestData& row) { row << QString(kind) << id << QString(stateSql); });
}

// Another workstation holds the write lock (SQLite) or the ledger rows
// (PostgreSQL) while this one approves: after the lock wait of the setting
// the approval ends with the Chinese busy advice, and nothing of it stays.
void TestLedgerInvariant::approvalWaitingForAnotherWorkstation() {
    QFETCH(int, engine);
    QFETCH(QString, kind);
    QFETCH(qint64, id);
    QFETCH(QString, stateSql);
    LedgerTestEnv env(engine);
    // Lock wait is one second, so each case waits about that long before giving up.
    QVERIFY(IniInfo::WriteString(IniInfo::ConfigIni(), "Database", "LockWaitSeconds", "1"));
    QVERIFY(env.db.db().Open(env.db.info())); // the setting is read when connecting
    Fx::goods(1, "面粉");
    Fx::goods(2, "曲奇");
    Fx::bom(1, 2, 1, 1.5);
    Fx::posi(1);
    Fx::posi(2);
    // The purchase, production receipt, transfer and sale below all touch goods 1 in warehouse 1,
    // so each approval needs the ledger rows the other connection holds.
    Fx::batch(1, 1, 1, "A", 30, 2.0);
    Fx::inHead(1, 1);
    Fx::inLine(1, 1, 1, "A", 5, 2.0);
    Fx::inHead(2, 1, 1);
    Fx::inLine(2, 2, 2, "S1", 4, 0);
    Fx::dbHead(1, 1, 2);
    Fx::dbLine(3, 1, 1, "A", 4);
    Fx::saHead(1, 1);
    Fx::saLine(4, 1, 1, 6);
    QVERIFY(AllocateSalesDocument(1));
    // Quantities of every row of goods 1 and 2 before the failed approval, to check that nothing
    // of it stays.
    const QList<double> before = Fx::rows(1) + Fx::rows(2);

    // A second connection stands for the other workstation.
    TDBAction other;
    QVERIFY(other.TestConnect());
    {
        // The no-op update over all ledger rows takes the write lock or the row locks, held until
        // saving goes out of scope.
        TDbTransaction saving(&other);
        other.Exec("update Yw_KcData set KcNum=KcNum");
        QString message;
        bool dbError = false;
        // dbError separates a database failure from an ordinary refusal.
        QVERIFY(!ApproveDocument(kind, id, &message, &dbError));
        QVERIFY(dbError);
        // The returned message and the last text shown to the user must both be the save-failure
        // text followed by the busy advice.
        const QString expected = QStringLiteral("对不起,数据保存失败!\n") + DbFailureAdvice(DbFailure::Busy);
        QCOMPARE(message, expected);
        QCOMPARE(env.messages.lastText(), expected);
        // The document's head must still read 0.
        QCOMPARE(Fx::count(stateSql), 0);
    }
    // After the other transaction ends, quantities are as before and no SC row was written.
    COMPARE_QUANTITIES(Fx::rows(1) + Fx::rows(2), before);
    QCOMPARE(Fx::count("select count(*) from Yw_KcData_Change where ObjType='SC'"), 0);
    // The lock gone, the same approval goes through.
    QVERIFY2(ApproveDocument(kind, id), qPrintable(env.messages.lastText()));
    QCOMPARE(Fx::count(stateSql), 1);
}

QTEST_MAIN(TestLedgerInvariant)
#include "tst_ledgerinvariant.moc"
