// Large documents: one document of N lines of each kind approved and
// withdrawn on a generated ledger, on SQLite and (with VNDESK_TEST_PG)
// PostgreSQL. The ledger is the same for every size, so the ratio of the
// times of two sizes shows how the cost grows with the lines alone.
//
// Each repeat starts on a fresh database; the best time of the repeats counts.
// After the withdrawals the stock of every goods and warehouse must be what
// it was before, else the bench stops.
//
//   bench_bigdoc [--sizes 15000,150000] [--engines sqlite,postgresql] [--repeat 1]
//                [--kinds purchase,transfer,sales,production]
#include "BenchSupport.h"
#include "DocumentApproval.h"
#include "InvxYwApp.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "StockLedger.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTextStream>
#include <cmath>
#include <ctime>
#include <functional>

namespace {

QTextStream out(stdout);

// Each goods gets kBatchesPerGoods batches spread as b % kWarehouses + 1, so every warehouse holds
// four batches of every goods: warehouse w has P(w-1), P(w+4), P(w+9) and P(w+14).
constexpr int kWarehouses = 5;
constexpr int kGoods = 2000; // goods 1..kMaterials are raw materials, the rest products
constexpr int kMaterials = 1000;
constexpr int kBatchesPerGoods = 20;
constexpr int kBomLines = 3;
// The one head of each kind.
constexpr qint64 kPurchase = 1;
// Purchase and production heads share Yw_InHead, so their ids must differ; transfer and sale heads
// sit in their own tables and can both use 1.
constexpr qint64 kProduction = 2;
constexpr qint64 kTransfer = 1;
constexpr qint64 kSale = 1;

using BenchSupport::cpuMs;
using BenchSupport::QuietMessages;

using BenchSupport::die;
using BenchSupport::i;
using BenchSupport::n;
using BenchSupport::t;

// One parenthesised value tuple of a multi-row insert, e.g. {"1","'CK1'"} gives "(1,'CK1')".
QString row(const QStringList& values) {
    return "(" + values.join(',') + ")";
}

// Generated rows as multi-row inserts, a few hundred rows per statement.
void insert(TDBAction& db, const QString& head, const QStringList& rows) {
    // rows.mid returns fewer than 400 rows for the last chunk; an empty list issues no statement
    // at all.
    for (qsizetype from = 0; from < rows.size(); from += 400)
        db.Exec(head + " values " + rows.mid(from, 400).join(','));
}

// The ledger (every goods with 20 batches over the 5 warehouses), bills of
// materials, and one document of `lines` lines of each kind. Half the
// purchase and production lines bring a new batch code, so the batches of
// a goods and warehouse grow with the document.
void generate(TDBAction& db, int lines) {
    // Fixed seed, and the ledger draws come before any document draw, so the goods, BOMs and
    // batches are identical for every size; only the documents differ.
    QRandomGenerator r(42);
    // Everything generated goes in as one transaction, committed at the end of generate.
    TDbTransaction tx(&db);
    QStringList rows;
    for (int p = 1; p <= kWarehouses; ++p)
        rows << row({i(p), t("CK" + QString::number(p)), t("仓库" + QString::number(p))});
    insert(db, "insert into Jb_Posi(Posi_Id,PosiNo,PosiName)", rows);
    rows.clear();
    for (int g = 1; g <= kGoods; ++g)
        rows << row({i(g), i(g <= kMaterials ? 0 : 1), t("G" + QString::number(g)),
                     t("商品" + QString::number(g)), "0", n(r.bounded(100, 5000) / 100.0)});
    insert(db, "insert into Jb_Goods(Goods_Id,GoodsType,GoodsNo,GoodsName,Unit2_Num,LastIn_Price)", rows);
    rows.clear();
    int id = 1;
    for (int p = kMaterials + 1; p <= kGoods; ++p)
        for (int b = 0; b < kBomLines; ++b) // three different materials
            rows << row({i(id++), i(p), i((7 * p + 331 * b) % kMaterials + 1), n(r.bounded(1, 31) / 10.0)});
    insert(db, "insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum)", rows);
    rows.clear();
    id = 1;
    for (int g = 1; g <= kGoods; ++g)
        for (int b = 0; b < kBatchesPerGoods; ++b)
            rows << row({i(id++), i(g), i(b % kWarehouses + 1), t("P" + QString::number(b)),
                         n(r.bounded(100, 100000)), n(r.bounded(100, 5000) / 100.0)});
    insert(db, "insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum,KcInPrice)", rows);

    // The purchase head receives into warehouse 1, the production head into warehouse 2.
    insert(db, "insert into Yw_InHead(InHead_ID,In_AutoNum,Yw_Type,ClientId,PosiId_In,InFlag,Shr)",
           {row({i(kPurchase), t("RK1"), "0", "1", "1", "0", "''"}),
            row({i(kProduction), t("RK2"), "1", "-1", "2", "0", "''"})});
    rows.clear();
    // One running id across all four detail tables, so the line ids of the kinds never overlap.
    int line = 1;
    for (int l = 0; l < lines; ++l) {
        // Warehouse 1 holds batches P0, P5, P10, P15.
        const QString pc = r.bounded(2) ? "P" + QString::number(5 * r.bounded(4)) : "N" + QString::number(l);
        rows << row({i(line++), i(kPurchase), i(r.bounded(1, kGoods + 1)), t(pc), n(r.bounded(1, 51)),
                     n(r.bounded(100, 5000) / 100.0)});
    }
    for (int l = 0; l < lines; ++l) {
        // Production receipts go to warehouse 2, which holds P1, P6, P11 and P16; new codes are
        // S<l>.
        const QString pc =
            r.bounded(2) ? "P" + QString::number(1 + 5 * r.bounded(4)) : "S" + QString::number(l);
        // Only products (ids above kMaterials) are produced, 1 to 3 each, at price 0, so their
        // approval consumes the materials of their bills.
        rows << row({i(line++), i(kProduction), i(r.bounded(kMaterials + 1, kGoods + 1)), t(pc),
                     n(r.bounded(1, 4)), "0"});
    }
    insert(db, "insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,InNum,In_Price)", rows);

    // From warehouse 3 (batches P2, P7, P12, P17) to warehouse 4.
    insert(db, "insert into Yw_DbMain(DbMain_ID,Db_AutoNo,PosiId_Out,PosiId_In,DbState,Shr)",
           {row({i(kTransfer), t("DB1"), "3", "4", "0", "''"})});
    rows.clear();
    for (int l = 0; l < lines; ++l) {
        // Transfer lines name only batches that warehouse 3 holds, with quantities 1 to 20.
        const QString pc = "P" + QString::number(2 + 5 * r.bounded(4));
        rows << row({i(line++), i(kTransfer), i(r.bounded(1, kGoods + 1)), t(pc), n(r.bounded(1, 21))});
    }
    insert(db, "insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,GoodsPc_Db,DbNum)", rows);

    insert(db, "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,PosiId_Sa,SaFlag,Shr)",
           {row({i(kSale), t("XS1"), "1", "5", "0", "''"})});
    rows.clear();
    for (int l = 0; l < lines; ++l)
        rows << row({i(line++), i(kSale), i(r.bounded(1, kGoods + 1)), "''", n(r.bounded(1, 11)),
                     n(r.bounded(1000, 9000) / 100.0), "1", "0"});
    insert(db,
           "insert into "
           "Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,DisCount_Detail,TIn_Price)",
           rows);
    tx.commit();
}

using Stock = QHash<QPair<qint64, qint64>, double>; // goods, warehouse -> quantity

// Stock summed over batches per goods and warehouse, so batches created by an approval and emptied
// by its withdrawal still compare equal.
Stock stockOf(TDBAction& db) {
    TVnQuery q;
    db.Query("select GoodsId_Kc,PosiId_Kc,sum(KcNum) from Yw_KcData group by GoodsId_Kc,PosiId_Kc", {}, q);
    Stock s;
    for (q.First(); !q.Eof(); q.Next())
        s.insert({q.Field(0).AsLargeInt(), q.Field(1).AsLargeInt()}, q.Field(2).AsFloat());
    return s;
}

// A key missing from b reads as 0 through value(). If a has (5, 1) = 3 and b lacks it, |0 − 3| >
// 1e-6 fails. The second loop accepts keys only in b when their sum is zero.
bool sameStock(const Stock& a, const Stock& b) {
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (std::abs(b.value(it.key()) - it.value()) > 1e-6)
            return false;
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()) && std::abs(it.value()) > 1e-6)
            return false;
    return true;
}

struct Step {
    QString kind;
    QString name;
    std::function<bool()> work;
};

// Each approval is directly followed by its withdrawal, so the stock check at the end can hold.
// The sales allocation must come before the sales approval.
const QList<Step> kSteps{
    {"purchase", "purchase approval", [] { return ApproveDocument("purchase", kPurchase); }},
    {"purchase", "purchase withdrawal", [] { return WithdrawDocument("purchase", kPurchase); }},
    {"transfer", "transfer approval", [] { return ApproveDocument("transfer", kTransfer); }},
    {"transfer", "transfer withdrawal", [] { return WithdrawDocument("transfer", kTransfer); }},
    {"sales", "sales allocation", [] { return AllocateSalesDocument(kSale); }},
    {"sales", "sales approval", [] { return ApproveDocument("sales", kSale); }},
    {"sales", "sales withdrawal", [] { return WithdrawDocument("sales", kSale); }},
    {"production", "production approval + consumption",
     [] { return ApproveDocument("production", kProduction); }},
    {"production", "production withdrawal", [] { return WithdrawDocument("production", kProduction); }},
};

// Elapsed and processor milliseconds of one step.
struct Figure {
    double ms = 0;
    double cpuMs = 0;
};

// Elapsed and processor milliseconds per step, one fresh database.
// The steps of the wanted kinds (all when none is named).
QList<Step> stepsOf(const QStringList& kinds) {
    QList<Step> steps;
    for (const Step& s : kSteps)
        if (kinds.isEmpty() || kinds.contains(s.kind))
            steps << s;
    return steps;
}

// The TestHome and TestDatabase live only for this call, so every repeat starts on a new database.
QList<Figure> runOnce(SqlDialect::Engine engine, int lines, const QList<Step>& steps) {
    TestHome home;
    TestDatabase db(engine);
    if (!db.ok())
        die("cannot open the database");
    db.install(false);
    generate(db.db(), lines);
    // The services work on CurDBAction; it is pointed at this database before the first step and
    // reset before the database is destroyed.
    CurDBAction = &db.db();
    CurInvxYwApp->SetCurUserName(QStringLiteral("基准测试"));
    const Stock before = stockOf(db.db());
    QList<Figure> figures;
    for (const Step& s : steps) {
        QElapsedTimer timer;
        timer.start();
        // Processor time is read after the timer starts and subtracted after the step, so both
        // figures cover only s.work().
        const double cpu = cpuMs();
        // A failing step ends the whole bench with the service's last message.
        if (!s.work())
            die(s.name + ": " + CurInvxYwApp->LastMessage());
        figures.append({timer.nsecsElapsed() / 1e6, cpuMs() - cpu});
        out << "    " << s.name << ": " << figures.last().ms << " ms, client CPU " << figures.last().cpuMs
            << " ms" << Qt::endl;
    }
    if (!sameStock(before, stockOf(db.db())))
        die("the stock after the withdrawals differs from the stock before");
    CurDBAction = nullptr;
    return figures;
}

// Keeps the minimum of elapsed and processor time separately for each step. One row can therefore
// combine figures from different repeats.
QList<Figure> best(SqlDialect::Engine engine, int lines, int repeat, const QList<Step>& steps) {
    QList<Figure> fastest;
    for (int r = 0; r < repeat; ++r) {
        out << SqlDialect(engine).name() << ", " << lines << " lines, run " << r + 1 << Qt::endl;
        const QList<Figure> run = runOnce(engine, lines, steps);
        // The first run seeds the minimum; comparing it with itself leaves it unchanged.
        if (fastest.isEmpty())
            fastest = run;
        for (qsizetype k = 0; k < run.size(); ++k)
            fastest[k] = {std::min(fastest[k].ms, run[k].ms), std::min(fastest[k].cpuMs, run[k].cpuMs)};
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Falls back to the build's source directory only when the variable is unset.
    if (qEnvironmentVariableIsEmpty("VNDESK_SOURCE_DIR"))
        qputenv("VNDESK_SOURCE_DIR", VN_SOURCE_DIR);
    QuietMessages quiet;
    // Service messages are recorded, not shown, and every question is answered no. The service is
    // uninstalled before quiet goes out of scope.
    MessageService::install(&quiet);
    QList<int> sizes{15000, 150000};
    QList<SqlDialect::Engine> engines = TestDatabase::engines();
    int repeat = 1;
    QStringList kinds; // empty: every kind
    const QStringList args = app.arguments().mid(1);
    // Arguments are read in flag/value pairs. A trailing flag without a value is ignored, and
    // unknown pairs are skipped.
    for (int a = 0; a + 1 < args.size(); a += 2) {
        if (BenchSupport::readSizesOrEngines(args[a], args[a + 1], sizes, engines))
            continue;
        if (args[a] == "--repeat") {
            // A missing or non-numeric count gives toInt() == 0, which is raised to 1.
            repeat = std::max(1, args[a + 1].toInt());
        } else if (args[a] == "--kinds") {
            kinds = args[a + 1].split(',');
        }
    }
    // The ratio column divides the last size by the first, so at least one size is required.
    if (sizes.isEmpty())
        die("no sizes");
    const QList<Step> steps = stepsOf(kinds);
    // An unknown kind matches no step.
    if (steps.isEmpty())
        die("no such kind");
    QString head = "| engine | step |";
    QString rule = "|---|---|";
    for (int size : sizes) {
        head += QString(" %1 lines: ms / client CPU ms |").arg(size);
        rule += "---|";
    }
    // With a single size, the ratio compares that size with itself.
    head += QString(" ratio %1 / %2: ms / CPU |").arg(sizes.last()).arg(sizes.first());
    rule += "---|";
    QStringList table{head, rule};
    for (SqlDialect::Engine e : engines) {
        QList<QList<Figure>> perSize;
        for (int size : sizes)
            perSize << best(e, size, repeat, steps);
        for (qsizetype k = 0; k < steps.size(); ++k) {
            QString line = "| " + SqlDialect(e).name() + " | " + steps[k].name + " |";
            for (const QList<Figure>& figures : perSize)
                line += QString(" %1 / %2 |").arg(figures[k].ms, 0, 'f', 0).arg(figures[k].cpuMs, 0, 'f', 0);
            const Figure &big = perSize.last()[k], &small = perSize.first()[k];
            // The ratio of the largest to the smallest size, for elapsed and processor time
            // separately.
            line += QString(" %1 / %2 |")
                        .arg(big.ms / small.ms, 0, 'f', 1)
                        .arg(big.cpuMs / small.cpuMs, 0, 'f', 1);
            table << line;
        }
    }
    out << Qt::endl << table.join('\n') << Qt::endl;
    MessageService::install(nullptr);
    return 0;
}
