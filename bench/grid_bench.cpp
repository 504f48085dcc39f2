// Grid benchmark: a 1,000,000-row query in the grid, each operation against
// its own bare statement on the same connection in the same run:
//   open            count + first page, and the same shown in a plain QTableView
//   sort by a title the ordered first page
//   footer sums     the sum statement
//   bench_grid [rows] [--no-export]   SQLite, and PostgreSQL when VNDESK_TEST_PG is set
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
#include <functional>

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

// The floor of any grid: the same count and first page shown by a plain
// QTableView over a model that only holds those rows.
class BareModel : public QAbstractTableModel {
public:
    void set(int count, const TVnQuery& page) {
        beginResetModel();
        m_count = count;
        m_columns = page.FieldNames().size();
        m_rows.clear();
        for (int r = 0; r < page.RecordCount(); ++r) {
            QVariantList row;
            for (int f = 0; f < m_columns; ++f)
                row << page.Value(r, f);
            m_rows << row;
        }
        endResetModel();
    }
    int rowCount(const QModelIndex&) const override { return m_count; }
    int columnCount(const QModelIndex&) const override { return m_columns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || index.row() >= m_rows.size())
            return QVariant();
        return m_rows[index.row()][index.column()];
    }

private:
    int m_count = 0, m_columns = 0;
    QList<QVariantList> m_rows;
};

// The bare statements, each timed once per pass.
double timed(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return ms(t);
}

double bareOpen(TDBAction& db, int page) {
    return timed([&] {
        TVnQuery q;
        db.Query("select count(*) from (" + kSql + ") q", {}, q);
        db.Query("select * from (" + kSql + ") q limit " + QString::number(page), {}, q);
    });
}

// Shows what a widget has now: posted events, then the rows painted. The
// grid's footer sums run from the event loop after this paint; they are timed apart.
void paint(QAbstractItemView* view) {
    QCoreApplication::sendPostedEvents();
    view->viewport()->repaint();
}

double bareView(TDBAction& db, int page) {
    BareModel model;
    QTableView view;
    view.setAlternatingRowColors(true);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&model);
    view.resize(1000, 700);
    view.show();
    QCoreApplication::processEvents();
    return timed([&] {
        TVnQuery count, first;
        db.Query("select count(*) from (" + kSql + ") q", {}, count);
        db.Query("select * from (" + kSql + ") q limit " + QString::number(page), {}, first);
        model.set(int(count.Field(0).AsLargeInt()), first);
        paint(&view);
    });
}

double bareSort(TDBAction& db, int page) {
    return timed([&] {
        TVnQuery q;
        db.Query("select * from (" + kSql + ") q order by Qty desc limit " + QString::number(page), {}, q);
    });
}

// The columns the grid sums by default: the number columns that are not keys.
double bareSums(TDBAction& db) {
    return timed([&] {
        TVnQuery q;
        db.Query("select sum(Qty), sum(Price) from (" + kSql + ") q", {}, q);
    });
}

void paint(TVnDbGrid& grid) {
    paint(grid.View());
}

struct Result {
    QString engine;
    double bareOpen = 1e18, bareView = 1e18, bareSort = 1e18, bareSums = 1e18;
    double open = 1e18, end = 1e18, jump = 1e18, page = 1e18, sort = 1e18, sums = 1e18;
    QStringList exports;
};

void keepBest(double& best, double value) {
    best = std::min(best, value);
}

// One pass: the bare statements, then the same work on a fresh grid; each
// figure keeps the best of the passes.
void measure(TDBAction& db, Result& r) {
    TVnDbGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();

    keepBest(r.bareOpen, bareOpen(db, grid.Query()->BlockSize()));
    keepBest(r.bareView, bareView(db, grid.Query()->BlockSize()));
    keepBest(r.bareSort, bareSort(db, grid.Query()->BlockSize()));
    keepBest(r.bareSums, bareSums(db));

    QElapsedTimer timer;
    timer.start();
    grid.OpenSql(kSql);
    paint(grid);
    keepBest(r.open, ms(timer));

    // The sums statement and the footer painted with them.
    timer.restart();
    grid.Query()->UpdateSums();
    QCoreApplication::sendPostedEvents();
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

Result run(SqlDialect::Engine engine, int rows, bool exports) {
    TestHome home;
    TestDatabase t(engine);
    fill(t.db(), rows);
    Result r;
    r.engine = SqlDialect(engine).name();
    {
        TVnDbGrid warm; // the first use of fonts and styles is not the grid's cost
        warm.show();
        QCoreApplication::processEvents();
    }
    for (int pass = 0; pass < 3; ++pass)
        measure(t.db(), r);
    if (!exports)
        return r;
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

QString cell(double value, double bare) {
    return QStringLiteral("%1 (%2×)").arg(value, 0, 'f', 1).arg(value / bare, 0, 'f', 2);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RecordingMessageService messages;
    QStringList args = app.arguments().mid(1);
    const bool exports = !args.removeAll(QStringLiteral("--no-export"));
    const int rows = args.isEmpty() ? 1000000 : args.first().toInt();
    std::printf("Grid over %d rows; times in ms (best of 3), ratio = grid / its bare statement\n\n", rows);
    std::printf("| engine | count + first page | the same shown in a bare QTableView | open, first rows "
                "shown | open / bare view | scroll to the end | jump to a row (avg) | page down (avg) | "
                "ordered first page | sort by a title | sum statement | footer sums | sort, sums / count + "
                "first page |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    QList<Result> results;
    for (auto engine : TestDatabase::engines()) {
        const Result r = run(engine, rows, exports);
        results << r;
        std::printf(
            "| %s | %.1f | %.1f | %s | %.2f× | %s | %s | %s | %.1f | %s | %.1f | %s | %.2f×, %.2f× |\n",
            qPrintable(r.engine), r.bareOpen, r.bareView, qPrintable(cell(r.open, r.bareOpen)),
            r.open / r.bareView, qPrintable(cell(r.end, r.bareOpen)), qPrintable(cell(r.jump, r.bareOpen)),
            qPrintable(cell(r.page, r.bareOpen)), r.bareSort, qPrintable(cell(r.sort, r.bareSort)),
            r.bareSums, qPrintable(cell(r.sums, r.bareSums)), r.sort / r.bareOpen, r.sums / r.bareOpen);
        std::fflush(stdout);
    }
    if (exports) {
        std::printf("\nExport of all rows:");
        for (const Result& r : results)
            std::printf(" %s: %s;", qPrintable(r.engine), qPrintable(r.exports.join(", ")));
        std::printf("\n");
    }
    for (const auto& m : messages.messages)
        std::printf("message: %s\n", qPrintable(m.text));
    return messages.messages.isEmpty() ? 0 : 1;
}
