// Stock ledger benchmark: the approval services against a floor on a
// generated ledger, on SQLite and (with VNDESK_TEST_PG) PostgreSQL.
//
// Three identical databases are generated from one seed. The services run on
// the first, each document in its own transaction as the program runs them;
// the row changes they made (the difference between the tables before and
// after) are then written by hand, as prepared statements: to the second
// database in one transaction after each phase (the floor), and to the third
// one transaction per document step, as the service commits them, right after
// each step (the floor per document, timed beside the service).
// All three databases must then hold the same rows.
//
//   bench_ledger [--sizes 10000,100000] [--engines sqlite,postgresql]
//                [--kinds sales,purchase,production,save]
#include "BenchSupport.h"
#include "DocumentApproval.h"
#include "DocumentSave.h"
#include "IniInfo.h"
#include "InvxAppVcl.h"
#include "InvxYwApp.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <ctime>
#include <functional>
#include <memory>

namespace {

QTextStream out(stdout);

constexpr int kWarehouses = 5;
constexpr int kBatchesPerGoods = 20;
constexpr int kSalesDocs = 1000;
constexpr int kPurchaseDocs = 1000;
constexpr int kProductionDocs = 200;
constexpr int kLines = 5;
// Every kind is generated twice: one set approved one transaction per
// document (as the program does), the other inside one outer transaction.
constexpr int kRounds = 2;

using BenchSupport::cpuMs;
using BenchSupport::QuietMessages;

using BenchSupport::die;
using BenchSupport::i;
using BenchSupport::n;
using BenchSupport::t;

// ---------------------------------------------------------------- generation

// Multi-row inserts, a few hundred rows per statement.
class RowWriter {
public:
    RowWriter(TDBAction& db, QString head) : m_db(db), m_head(std::move(head)) {}
    ~RowWriter() { flush(); }
    void add(const QStringList& values) {
        m_rows << "(" + values.join(',') + ")";
        if (m_rows.size() >= 400)
            flush();
    }
    void flush() {
        if (m_rows.isEmpty())
            return;
        m_db.Exec(m_head + " values " + m_rows.join(','));
        m_rows.clear();
    }

private:
    TDBAction& m_db;
    QString m_head;
    QStringList m_rows;
};

double money(QRandomGenerator& r, int from, int to) {
    return r.bounded(from * 100, to * 100) / 100.0;
}

struct Shape {
    int goods = 0;
    int rawMaterials = 0; // goods 1..rawMaterials
    int products = 0;     // the next ones; the rest are agency goods
    int firstProduct() const { return rawMaterials + 1; }
};

// The ledger (goods x 20 batches spread over 5 warehouses, about 2% of them
// negative), goods with bills of materials, and the documents to approve.
Shape generate(TDBAction& db, int batches) {
    QRandomGenerator r(42);
    Shape s;
    s.goods = batches / kBatchesPerGoods;
    s.rawMaterials = s.goods / 5;
    s.products = s.goods / 20;
    TDbTransaction tx(&db);
    {
        RowWriter w(db, "insert into Jb_Posi(Posi_Id,PosiNo,PosiName)");
        for (int p = 1; p <= kWarehouses; ++p)
            w.add({i(p), t("CK" + QString::number(p)), t("仓库" + QString::number(p))});
    }
    {
        RowWriter w(db, "insert into Jb_Goods(Goods_Id,GoodsType,GoodsNo,GoodsName,Unit2_Num,LastIn_Price)");
        const QList<double> unit2{0, 2, 4, 10};
        for (int g = 1; g <= s.goods; ++g) {
            const int type = g <= s.rawMaterials ? 0 : g < s.firstProduct() + s.products ? 1 : 2;
            w.add({i(g), i(type), t("G" + QString::number(g)), t("商品" + QString::number(g)),
                   n(type == 0 ? unit2[r.bounded(4)] : 0), n(money(r, 1, 50))});
        }
    }
    {
        RowWriter w(db, "insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum)");
        int id = 1;
        for (int p = s.firstProduct(); p < s.firstProduct() + s.products; ++p) {
            // A bill names each material once (ux_jb_goodsbom).
            QList<int> materials;
            while (materials.size() < 5) {
                const int m = r.bounded(1, s.rawMaterials + 1);
                if (!materials.contains(m))
                    materials << m;
            }
            for (int m : materials)
                w.add({i(id++), i(p), i(m), n(r.bounded(1, 31) / 10.0)});
        }
    }
    {
        RowWriter w(db, "insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum,KcInPrice)");
        int id = 1;
        for (int g = 1; g <= s.goods; ++g)
            for (int b = 0; b < kBatchesPerGoods; ++b) {
                const double num = r.bounded(100) < 2 ? -r.bounded(1, 21) : r.bounded(1, 101);
                w.add({i(id++), i(g), i(b % kWarehouses + 1), t("P" + QString::number(b)), n(num),
                       n(money(r, 1, 50))});
            }
    }
    {
        RowWriter h(db, "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,PosiId_Sa,SaFlag,Shr)");
        RowWriter d(db, "insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,"
                        "DisCount_Detail,TIn_Price)");
        int line = 1;
        for (int doc = 1; doc <= kSalesDocs * kRounds; ++doc) {
            h.add({i(doc), t("XS" + QString::number(doc)), "1", i(r.bounded(1, kWarehouses + 1)), "0", "''"});
            for (int l = 0; l < kLines; ++l)
                d.add({i(line++), i(doc), i(r.bounded(1, s.goods + 1)), "''", n(r.bounded(1, 31)),
                       n(money(r, 10, 90)), "1", "0"});
        }
    }
    {
        RowWriter h(db, "insert into Yw_InHead(InHead_ID,In_AutoNum,Yw_Type,ClientId,PosiId_In,InFlag,Shr)");
        RowWriter d(db, "insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,InNum,In_Price)");
        int line = 1;
        for (int doc = 1; doc <= (kPurchaseDocs + kProductionDocs) * kRounds; ++doc) {
            const bool production = doc > kPurchaseDocs * kRounds;
            const int posi = r.bounded(1, kWarehouses + 1);
            h.add({i(doc), t("RK" + QString::number(doc)), production ? "1" : "0", production ? "-1" : "1",
                   i(posi), "0", "''"});
            for (int l = 0; l < (production ? 1 : kLines); ++l) {
                int goods;
                if (production)
                    goods = s.firstProduct() + r.bounded(s.products);
                else
                    goods = r.bounded(2) ? r.bounded(1, s.rawMaterials + 1)
                                         : s.firstProduct() + s.products +
                                               r.bounded(s.goods - s.rawMaterials - s.products);
                // Half the purchases go to a batch the warehouse holds, half to a new one.
                const QString pc = production ? "SC" + QString::number(doc)
                                   : r.bounded(2)
                                       ? "P" + QString::number(posi - 1 + kWarehouses * r.bounded(4))
                                       : "N" + QString::number(doc);
                d.add({i(line++), i(doc), i(goods), t(pc), n(r.bounded(1, production ? 11 : 51)),
                       n(production ? 0 : money(r, 1, 50))});
            }
        }
    }
    {
        // The history a working ledger carries: approved sales documents whose
        // lines took from the batches, so the allocation table grows with the
        // ledger and the server's statistics know it when the approvals look
        // into it (on an empty table they picked plans that walk it).
        RowWriter h(db, "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,PosiId_Sa,SaFlag,Shr)");
        RowWriter d(db, "insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,"
                        "DisCount_Detail,TIn_Price)");
        RowWriter a(db,
                    "insert into Yw_KcData_Change(KcChangeId,ObjType,ObjId,KcId_Change,UseNum,KcPc_Change,"
                    "GoodsId_Change)");
        int doc = kSalesDocs * kRounds;
        int line = doc * kLines;
        for (int batch = 1; batch <= s.goods * kBatchesPerGoods; ++batch) {
            const int goods = (batch - 1) / kBatchesPerGoods + 1;
            const int posi = (batch - 1) % kBatchesPerGoods % kWarehouses + 1;
            if (line % kLines == 0)
                h.add({i(++doc), t("LS" + QString::number(doc)), "1", i(posi), "1", "'bench'"});
            d.add({i(++line), i(doc), i(goods), "''", "1", "20", "1", "20"});
            a.add({i(batch), "'SA'", i(line), i(batch), "1",
                   t("P" + QString::number((batch - 1) % kBatchesPerGoods)), i(goods)});
        }
    }
    tx.commit();
    return s;
}

// ---------------------------------------------------------------- snapshots and the floor

struct TableSpec {
    QString table;
    QStringList keys;
    QStringList values;
};

const QList<TableSpec> kTables{
    {"Yw_KcData", {"KcData_Id"}, {"GoodsId_Kc", "PosiId_Kc", "Pc", "KcNum", "KcInPrice"}},
    {"Yw_KcData_Change", {"KcChangeId"}, {"ObjType", "ObjId", "KcId_Change", "UseNum", "KcPc_Change"}},
    {"Yw_SaDetail",
     {"SaDetail_Id"},
     {"SaMain_Id", "GoodsId_Sa", "SaPc", "SaNum", "Sa_Price", "DisCount_Detail", "TIn_Price"}},
    {"Yw_SaHead",
     {"SaHead_Id"},
     {"Sa_AutoNum", "Sa_Date", "ClientId", "PosiId_Sa", "FpNo", "Operation", "SaFlag", "Shr", "sh_date"}},
    {"Yw_InDetail", {"InDetail_Id"}, {"In_Price"}},
    {"Yw_InHead", {"InHead_ID"}, {"InFlag", "Shr", "sh_date"}},
    {"Jb_Goods", {"Goods_Id"}, {"LastIn_Price"}},
    {"APP_SysId", {"IDTable", "IdName"}, {"IDValue"}},
    {"APP_Numbering", {"Numbering_ID"}, {"LastNumber", "LastDate"}},
};

using Rows = QHash<QString, QVariantList>; // key text -> key values + values
using Snapshot = QList<Rows>;

// The current row's values, and its key columns joined as the row's key.
QString readRow(const TVnQuery& q, const TableSpec& spec, QVariantList& values) {
    QStringList key;
    for (int c = 0; c < q.FieldCount(); ++c) {
        values << q.Field(c).Value();
        if (c < spec.keys.size())
            key << q.Field(c).AsString();
    }
    return key.join('|');
}

Snapshot snapshot(TDBAction& db) {
    Snapshot s;
    for (const TableSpec& spec : kTables) {
        TVnQuery q;
        db.Query("select " + (spec.keys + spec.values).join(',') + " from " + spec.table, {}, q);
        Rows rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QVariantList v;
            rows.insert(readRow(q, spec, v), v);
        }
        s << rows;
    }
    return s;
}

int countDifferences(const Snapshot& a, const Snapshot& b) {
    int diff = 0;
    for (qsizetype k = 0; k < a.size(); ++k) {
        for (auto it = a[k].cbegin(); it != a[k].cend(); ++it)
            diff += b[k].value(it.key()) != it.value() ? 1 : 0;
        for (auto it = b[k].cbegin(); it != b[k].cend(); ++it)
            diff += a[k].contains(it.key()) ? 0 : 1;
    }
    return diff;
}

QSqlQuery prepare(TDBAction& db, const QString& sql) {
    QSqlQuery q(db.Database());
    if (!q.prepare(sql))
        die("prepare failed: " + q.lastError().text() + " in " + sql);
    return q;
}

void run(QSqlQuery& q, const QVariantList& values) {
    for (int c = 0; c < values.size(); ++c)
        q.bindValue(c, values[c]);
    if (!q.exec())
        die("floor statement failed: " + q.lastError().text());
}

// One row change of the floor: an insert or an update of table kTables[table].
struct Change {
    int table = 0;
    bool insert = false;
    QVariantList values; // keys, then values
};

// The changes from `before` to `after` (the floor writes no deletes: the
// services delete nothing here).
QList<Change> changesBetween(const Snapshot& before, const Snapshot& after) {
    QList<Change> changes;
    for (qsizetype k = 0; k < kTables.size(); ++k)
        for (auto it = after[k].cbegin(); it != after[k].cend(); ++it) {
            const auto old = before[k].constFind(it.key());
            if (old == before[k].cend())
                changes.append({int(k), true, it.value()});
            else if (old.value() != it.value())
                changes.append({int(k), false, it.value()});
        }
    return changes;
}

// Prepared insert and update statements per table, made once.
class FloorWriter {
public:
    explicit FloorWriter(TDBAction& db) {
        for (const TableSpec& spec : kTables) {
            const QStringList all = spec.keys + spec.values;
            m_inserts << prepare(db, "insert into " + spec.table + "(" + all.join(',') + ") values (" +
                                         QStringList(all.size(), "?").join(',') + ")");
            QStringList sets, where;
            for (const QString& c : spec.values)
                sets << c + "=?";
            for (const QString& c : spec.keys)
                where << c + "=?";
            m_updates << prepare(db, "update " + spec.table + " set " + sets.join(',') + " where " +
                                         where.join(" and "));
        }
    }
    void write(const Change& c) {
        if (c.insert) {
            run(m_inserts[c.table], c.values);
            return;
        }
        const int keys = int(kTables[c.table].keys.size());
        run(m_updates[c.table], c.values.mid(keys) + c.values.mid(0, keys));
    }

private:
    QList<QSqlQuery> m_inserts, m_updates;
};

// Writes the changes from `before` to `after` into db by prepared statements
// in one transaction; returns the number of rows written.
int writeFloor(TDBAction& db, const Snapshot& before, const Snapshot& after) {
    const QList<Change> changes = changesBetween(before, after);
    TDbTransaction tx(&db);
    FloorWriter writer(db);
    for (const Change& c : changes)
        writer.write(c);
    tx.commit();
    return int(changes.size());
}

// ---------------------------------------------------------------- one configuration

struct Figure {
    QString operation;
    int documents = 0;
    double serviceMs = 0;
    double floorMs = 0;
    double serviceCpuMs = 0;
    double floorCpuMs = 0;
    int rowsWritten = 0;
    // The floor written one transaction per document; 0 when not measured.
    double perDocumentFloorMs = 0;
    double perDocumentFloorCpuMs = 0;
    int perDocumentRows = 0;
};

// Wall and processor time of the service calls only.
class Stopwatch {
public:
    void run(const std::function<void()>& work) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        work();
        m_ms += timer.nsecsElapsed() / 1e6;
        m_cpuMs += cpuMs() - cpu;
    }
    double ms() const { return m_ms; }
    double cpu() const { return m_cpuMs; }

private:
    double m_ms = 0;
    double m_cpuMs = 0;
};

// Writes one document step's changes to the per-document floor.
using StepFloor = std::function<void(const QList<Change>&)>;

// The rows one document may change: each table's rows matching a condition
// (empty: none of them). Read after the document, untimed, to split the
// phase's changes by document; the check against the full snapshot at the
// end of the phase catches any row left out.
struct DocumentScope {
    QStringList where; // per kTables entry
};

QString idList(const QList<qint64>& ids) {
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(',');
}

QList<qint64> column(TDBAction& db, const QString& sql) {
    TVnQuery q;
    db.Query(sql, {}, q);
    QList<qint64> values;
    for (q.First(); !q.Eof(); q.Next())
        values << q.Field(0).AsLargeInt();
    return values;
}

DocumentScope scopeOf(TDBAction& db, const QString& kind, qint64 doc) {
    const bool sales = kind == "sales";
    const QList<qint64> lines =
        column(db, sales ? "select SaDetail_Id from Yw_SaDetail where SaMain_Id=" + i(doc)
                         : "select InDetail_Id from Yw_InDetail where InMain_Id=" + i(doc));
    QList<qint64> goods = column(db, sales ? "select GoodsId_Sa from Yw_SaDetail where SaMain_Id=" + i(doc)
                                           : "select GoodsId_In from Yw_InDetail where InMain_Id=" + i(doc));
    if (kind == "production")
        goods += column(db, "select GoodsId_Yl_Bom from Jb_GoodsBom where GoodsId_Cp_Bom in (" +
                                idList(goods) + ")");
    const QString g = idList(goods);
    return {{"GoodsId_Kc in (" + g + ")", "ObjId in (" + idList(lines) + ")",
             sales ? "SaMain_Id=" + i(doc) : QString(), sales ? "SaHead_Id=" + i(doc) : QString(),
             sales ? QString() : "InMain_Id=" + i(doc), sales ? QString() : "InHead_ID=" + i(doc),
             "Goods_Id in (" + g + ")", "1=1", "1=1"}};
}

// The changes of one document: its scope's rows against `state`, which is
// brought up to date.
QList<Change> documentChanges(TDBAction& db, const DocumentScope& scope, Snapshot& state) {
    QList<Change> changes;
    for (qsizetype k = 0; k < kTables.size(); ++k) {
        if (scope.where[k].isEmpty())
            continue;
        const TableSpec& spec = kTables[k];
        TVnQuery q;
        db.Query("select " + (spec.keys + spec.values).join(',') + " from " + spec.table + " where " +
                     scope.where[k],
                 {}, q);
        for (q.First(); !q.Eof(); q.Next()) {
            QVariantList v;
            const QString rowKey = readRow(q, spec, v);
            const auto old = state[k].constFind(rowKey);
            if (old != state[k].cend() && old.value() == v)
                continue;
            changes.append({int(k), old == state[k].cend(), v});
            state[k].insert(rowKey, v);
        }
    }
    return changes;
}

class LedgerBench {
public:
    LedgerBench(SqlDialect::Engine engine, int batches, const QStringList& kinds)
        : m_engine(engine), m_batches(batches), m_kinds(kinds) {}

    QList<Figure> run() {
        // Three homes, one database each; the services work on A, B gets the
        // floor in one transaction, C the floor one transaction per document.
        TestHome homeC;
        TestDatabase dbC(m_engine);
        TestHome homeB;
        TestDatabase dbB(m_engine);
        TestHome homeA;
        TestDatabase dbA(m_engine);
        if (!dbA.ok() || !dbB.ok() || !dbC.ok())
            die("cannot open the databases");
        dbA.install(false);
        dbB.install(false);
        dbC.install(false);
        QElapsedTimer gen;
        gen.start();
        m_shape = generate(dbA.db(), m_batches);
        generate(dbB.db(), m_batches);
        generate(dbC.db(), m_batches);
        // A working PostgreSQL server has analysed its tables (autovacuum);
        // freshly generated ones have no statistics and get poor plans.
        if (m_engine == SqlDialect::PostgreSQL)
            for (TestDatabase* d : {&dbA, &dbB, &dbC})
                d->db().Exec("analyze");
        out << "  generated " << m_batches << " batches and " << m_shape.goods << " goods three times in "
            << gen.elapsed() / 1000.0 << " s" << Qt::endl;
        homeA.copyDist(); // the entity settings of the document save
        CurDBAction = &dbA.db();
        CurInvxYwApp->SetCurUserName(QStringLiteral("基准测试"));

        QList<Figure> figures;
        Snapshot state = snapshot(dbA.db());
        const auto sameAsService = [&](TDBAction& db, const Snapshot& after, const QString& name,
                                       const QString& floor) {
            const int diff = countDifferences(after, snapshot(db));
            if (diff != 0)
                die(QString("%1: the %2 database differs in %3 rows").arg(name, floor).arg(diff));
        };
        // work runs the documents through the stopwatch; floorStep, when
        // given, takes each step's changes for the second floor, which writes
        // them at once, one transaction per step: service and floor then run
        // side by side, under the same load of the machine.
        using Work = std::function<void(Stopwatch&, const StepFloor*)>;
        auto phase = [&](const QString& name, int docs, bool splitByDocument, const Work& work) {
            Stopwatch service, perDocumentFloor;
            FloorWriter writerC(dbC.db());
            int perDocumentRows = 0;
            const StepFloor floorStep = [&](const QList<Change>& changes) {
                perDocumentFloor.run([&] {
                    TDbTransaction tx(&dbC.db());
                    for (const Change& c : changes)
                        writerC.write(c);
                    tx.commit();
                });
                perDocumentRows += int(changes.size());
            };
            const Snapshot before = state;
            work(service, splitByDocument ? &floorStep : nullptr);
            Figure f{name, docs, service.ms(), 0, service.cpu(), 0, 0};
            const Snapshot after = snapshot(dbA.db());
            QElapsedTimer timer;
            timer.start();
            const double cpu = cpuMs();
            f.rowsWritten = writeFloor(dbB.db(), before, after);
            f.floorMs = timer.nsecsElapsed() / 1e6;
            f.floorCpuMs = cpuMs() - cpu;
            sameAsService(dbB.db(), after, name, "floor");
            if (splitByDocument) {
                if (countDifferences(after, state) != 0)
                    die(name + ": a document changed rows outside its scope");
                f.perDocumentRows = perDocumentRows;
                f.perDocumentFloorMs = perDocumentFloor.ms();
                f.perDocumentFloorCpuMs = perDocumentFloor.cpu();
            } else {
                writeFloor(dbC.db(), before, after);
            }
            sameAsService(dbC.db(), after, name, "per-document floor");
            state = after;
            figures << f;
            out << "  " << name << ": " << f.serviceMs << " ms, floor " << f.floorMs << " ms";
            if (splitByDocument)
                out << ", per-document floor " << f.perDocumentFloorMs << " ms";
            out << Qt::endl;
        };
        // First, while about 2% of the generated rows are negative.
        phase("stock tidy", 1, false, [&](Stopwatch& w, const StepFloor*) {
            w.run([] {
                if (CurInvxApp->KcDataZl() != 0)
                    die("tidy failed");
            });
        });
        for (int round = 0; round < kRounds; ++round) {
            // Round 0: each document in its own transaction, as the program runs
            // them, also split by document for the second floor. Round 1: all in
            // one outer transaction, like the first floor.
            const QString mode = round == 0 ? " (transaction per document)" : " (one transaction)";
            // Each step of a document commits on its own (a sales document:
            // allocation, then approval).
            using Step = std::function<bool(qint64)>;
            const auto documents = [&](const QString& kind, int first, int count, const QList<Step>& steps) {
                return [&, kind, first, count, steps](Stopwatch& w, const StepFloor* floorStep) {
                    std::unique_ptr<TDbTransaction> outer;
                    if (round == 1)
                        w.run([&] { outer = std::make_unique<TDbTransaction>(&dbA.db()); });
                    for (qint64 doc = first; doc < first + count; ++doc) {
                        const DocumentScope scope =
                            floorStep ? scopeOf(dbA.db(), kind, doc) : DocumentScope{};
                        for (const Step& step : steps) {
                            w.run([&] {
                                if (!step(doc))
                                    die(kind + " " + QString::number(doc) + ": " +
                                        CurInvxYwApp->LastMessage());
                            });
                            if (floorStep)
                                (*floorStep)(documentChanges(dbA.db(), scope, state));
                        }
                    }
                    if (outer)
                        w.run([&] { outer->commit(); });
                };
            };
            const bool split = round == 0;
            const int sales0 = round * kSalesDocs, purchase0 = round * kPurchaseDocs;
            const int production0 = kPurchaseDocs * kRounds + round * kProductionDocs;
            if (wanted("sales"))
                phase("allocate + approve sales" + mode, kSalesDocs, split,
                      documents("sales", sales0 + 1, kSalesDocs,
                                {[](qint64 doc) { return AllocateSalesDocument(doc); },
                                 [](qint64 doc) { return ApproveDocument("sales", doc); }}));
            if (wanted("purchase"))
                phase("approve purchases" + mode, kPurchaseDocs, split,
                      documents("purchase", purchase0 + 1, kPurchaseDocs,
                                {[](qint64 doc) { return ApproveDocument("purchase", doc); }}));
            if (wanted("production"))
                phase("approve production receipts" + mode, kProductionDocs, split,
                      documents("production", production0 + 1, kProductionDocs,
                                {[](qint64 doc) { return ApproveDocument("production", doc); }}));
        }
        if (wanted("save"))
            documentPhases(phase);
        CurDBAction = nullptr;
        return figures;
    }

private:
    bool wanted(const QString& kind) const { return m_kinds.isEmpty() || m_kinds.contains(kind); }

    // The document save as the forms and vnadmin doc save run it: one
    // 1,000-line sales document saved, allocated and approved in one
    // transaction; then 1,000 five-line documents saved (allocated) and
    // approved one transaction each, as the batch approval does.
    template <typename Phase> void documentPhases(const Phase& phase) {
        QRandomGenerator r(7);
        const int agencyFirst = m_shape.firstProduct() + m_shape.products;
        const auto lines = [&](int count) {
            QList<QHash<QString, QVariant>> list;
            for (int l = 0; l < count; ++l)
                list.append({{"GoodsId_Sa", agencyFirst + r.bounded(m_shape.goods - agencyFirst + 1)},
                             {"SaNum", r.bounded(1, 4)},
                             {"Sa_Price", money(r, 10, 90)}});
            return list;
        };
        const QHash<QString, QVariant> head{{"PosiId_Sa", 1}, {"ClientId", 1}};
        const QString sales = QStringLiteral("销售管理");
        const QList<QHash<QString, QVariant>> bigDocument = lines(1000);
        phase("save + allocate + approve one 1,000-line sales document", 1, false,
              [&](Stopwatch& w, const StepFloor*) {
                  w.run([&] {
                      const TEntityOutcome o = SaveNewDocument(sales, head, bigDocument, true, false);
                      if (!o.ok)
                          die("save: " + o.message);
                  });
              });
        QList<QList<QHash<QString, QVariant>>> documents;
        for (int d = 0; d < kSalesDocs; ++d)
            documents << lines(kLines);
        QList<qint64> saved;
        phase("save + allocate five-line sales documents", kSalesDocs, false,
              [&](Stopwatch& w, const StepFloor*) {
                  w.run([&] {
                      for (const auto& document : documents) {
                          const TEntityOutcome o = SaveNewDocument(sales, head, document, false, false);
                          if (!o.ok)
                              die("save: " + o.message);
                          saved << o.keyValue.toLongLong();
                      }
                  });
              });
        phase("batch approval of the saved sales documents", kSalesDocs, false,
              [&](Stopwatch& w, const StepFloor*) {
                  w.run([&] {
                      for (qint64 id : saved)
                          if (!ApproveDocument("sales", id))
                              die("sales " + QString::number(id) + ": " + CurInvxYwApp->LastMessage());
                  });
              });
    }

    SqlDialect::Engine m_engine;
    int m_batches;
    QStringList m_kinds;
    Shape m_shape;
};

QString ratio(double a, double b) {
    return b > 0 ? QString::number(a / b, 'f', 1) : QStringLiteral("—");
}

QString ms(double v) {
    return v > 0 ? QString::number(v, 'f', 0) : QStringLiteral("—");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VNDESK_SOURCE_DIR"))
        qputenv("VNDESK_SOURCE_DIR", VN_SOURCE_DIR);
    QuietMessages quiet;
    MessageService::install(&quiet);
    QList<int> sizes{10000, 100000};
    QList<SqlDialect::Engine> engines = TestDatabase::engines();
    QStringList kinds; // empty: all of sales, purchase, production, save
    const QStringList args = app.arguments().mid(1);
    for (int a = 0; a + 1 < args.size(); a += 2) {
        if (BenchSupport::readSizesOrEngines(args[a], args[a + 1], sizes, engines))
            continue;
        if (args[a] == "--kinds") {
            kinds = args[a + 1].split(',');
        }
    }
    QStringList table{
        "| engine | batches | operation | documents | rows written | service ms | floor ms | ratio | "
        "floor per document ms | ratio to it | ms per document | client CPU ms, service / floor / floor "
        "per document |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|"};
    for (SqlDialect::Engine e : engines)
        for (int size : sizes) {
            out << SqlDialect(e).name() << ", " << size << " batches" << Qt::endl;
            for (const Figure& f : LedgerBench(e, size, kinds).run())
                table << QString(
                             "| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | %12 / %13 / %14 |")
                             .arg(SqlDialect(e).name())
                             .arg(size)
                             .arg(f.operation)
                             .arg(f.documents)
                             .arg(f.rowsWritten)
                             .arg(ms(f.serviceMs), ms(f.floorMs), ratio(f.serviceMs, f.floorMs),
                                  ms(f.perDocumentFloorMs), ratio(f.serviceMs, f.perDocumentFloorMs))
                             .arg(f.serviceMs / f.documents, 0, 'f', 2)
                             .arg(ms(f.serviceCpuMs), ms(f.floorCpuMs), ms(f.perDocumentFloorCpuMs));
        }
    out << Qt::endl << table.join('\n') << Qt::endl;
    MessageService::install(nullptr);
    return 0;
}
