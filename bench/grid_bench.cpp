// Grid benchmark: a 1,000,000-row query in the grid against the bare query
// (count and first page) on the same connection in the same run.
//   bench_grid [rows]      SQLite, and PostgreSQL when VNDESK_TEST_PG is set
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

const QString kSql = QStringLiteral("select Row_Id, GoodsName, Qty, Price, Made from GridBench");

double ms(QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

void fill(TDBAction& db, int rows) {
    db.Exec("create table GridBench(Row_Id integer, GoodsName varchar(40), Qty integer, Price float, "
            "Made varchar(19))");
    db.Exec(
        "insert into GridBench(Row_Id,GoodsName,Qty,Price,Made) with recursive c(x) as (select 1 union all "
        "select x+1 from c where x<" +
        QString::number(rows) +
        ") select x, '商品 ' || (x % 5000), x % 97, (x % 1000) * 0.25, '2024-01-01 08:00:00' from c");
}

// The bare query: its count and its first page, best of three.
double bareQuery(TDBAction& db, int page) {
    double best = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        TVnQuery q;
        db.Query("select count(*) from (" + kSql + ") q", {}, q);
        db.Query("select * from (" + kSql + ") q limit " + QString::number(page), {}, q);
        best = std::min(best, ms(t));
    }
    return best;
}

// Shows what the grid has now: posted events, then the rows painted. The
// footer sums run from the event loop after this paint; they are timed apart.
void paint(TVnDbGrid& grid) {
    QCoreApplication::sendPostedEvents();
    grid.View()->viewport()->repaint();
}

struct Result {
    QString engine;
    double bare = 1e18, open = 1e18, end = 1e18, jump = 1e18, page = 1e18, sort = 1e18, sums = 1e18;
    QStringList exports;
};

void keepBest(double& best, double value) {
    best = std::min(best, value);
}

// One pass over a fresh grid; each figure keeps the best of the passes.
void measure(Result& r) {
    TVnDbGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    grid.OpenSql(kSql);
    paint(grid);
    keepBest(r.open, ms(timer));

    timer.restart();
    grid.Query()->UpdateSums();
    keepBest(r.sums, ms(timer));
    QCoreApplication::processEvents();

    timer.restart();
    grid.View()->scrollToBottom();
    paint(grid);
    keepBest(r.end, ms(timer));

    QScrollBar* bar = grid.View()->verticalScrollBar();
    const int jumps = 10;
    timer.restart();
    for (int i = 0; i < jumps; ++i) {
        bar->setValue(QRandomGenerator::global()->bounded(bar->maximum()));
        paint(grid);
    }
    keepBest(r.jump, ms(timer) / jumps);

    const int pages = 100;
    bar->setValue(bar->maximum() / 2);
    paint(grid);
    timer.restart();
    for (int i = 0; i < pages; ++i) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        paint(grid);
    }
    keepBest(r.page, ms(timer) / pages);

    bar->setValue(0);
    paint(grid);
    timer.restart();
    grid.View()->horizontalHeader()->setSortIndicator(grid.Query()->ColumnOfField("Qty"),
                                                      Qt::DescendingOrder);
    paint(grid);
    keepBest(r.sort, ms(timer));
}

Result run(SqlDialect::Engine engine, int rows) {
    TestHome home;
    TestDatabase t(engine);
    fill(t.db(), rows);
    Result r;
    r.engine = SqlDialect(engine).name();
    TVnDbGrid warm; // the first use of fonts and styles is not the grid's cost
    warm.show();
    QCoreApplication::processEvents();
    r.bare = bareQuery(t.db(), warm.Query()->BlockSize());
    for (int pass = 0; pass < 3; ++pass)
        measure(r);
    TVnDbGrid grid;
    grid.OpenSql(kSql);
    for (const char* ext : {"xlsx", "csv"}) {
        QElapsedTimer timer;
        timer.start();
        grid.ExportToFile(home.file(QStringLiteral("bench.") + ext));
        r.exports << QStringLiteral("%1 %2 s").arg(ext).arg(ms(timer) / 1000, 0, 'f', 1);
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RecordingMessageService messages;
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    std::printf("Grid over %d rows; times in ms, ratio = time / bare query (count + first page)\n\n", rows);
    std::printf("| engine | bare query | open, first rows shown | scroll to the end | jump to a row "
                "(avg) | page down (avg) | sort by a title | footer sums |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    QList<Result> results;
    for (auto engine : TestDatabase::engines()) {
        const Result r = run(engine, rows);
        results << r;
        const auto cell = [&](double v) {
            return QStringLiteral("%1 (%2×)").arg(v, 0, 'f', 1).arg(v / r.bare, 0, 'f', 2);
        };
        std::printf("| %s | %.1f | %s | %s | %s | %s | %s | %s |\n", qPrintable(r.engine), r.bare,
                    qPrintable(cell(r.open)), qPrintable(cell(r.end)), qPrintable(cell(r.jump)),
                    qPrintable(cell(r.page)), qPrintable(cell(r.sort)), qPrintable(cell(r.sums)));
        std::fflush(stdout);
    }
    std::printf("\nExport of all rows:");
    for (const Result& r : results)
        std::printf(" %s: %s;", qPrintable(r.engine), qPrintable(r.exports.join(", ")));
    std::printf("\n");
    for (const auto& m : messages.messages)
        std::printf("message: %s\n", qPrintable(m.text));
    return messages.messages.isEmpty() ? 0 : 1;
}
