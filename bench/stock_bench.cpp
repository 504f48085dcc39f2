// Stock list benchmark: the shipped 库存管理 list over a ledger of batch rows
// (default 1,000,000: 50,000 goods x 10 warehouses x 2 batches) opened in the
// grid, against the bare aggregate query on the same connection in the same run.
//   bench_stock [rows]      SQLite, and PostgreSQL when VNDESK_TEST_PG is set
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbGrid.h"
#include "VnGridQuery.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

const QString kBare = QStringLiteral(
    "select GoodsId_Kc, PosiId_Kc, sum(KcNum) as KcNum from Yw_KcData group by GoodsId_Kc, PosiId_Kc");

double ms(QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

QString count(int n) {
    return QString::number(n);
}

// 20 batch rows per goods: 10 warehouses x 2 batch codes.
void fill(TDBAction& db, int rows) {
    const int goods = std::max(1, rows / 20);
    db.Exec("insert into Jb_Posi(Posi_Id,PosiNo,PosiName) with recursive c(x) as (select 1 union all select "
            "x+1 from c where x<10) select x, 'CK' || x, '仓库' || x from c");
    db.Exec("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit,TypeId_Goods,GoodsType,Bot_Num,Top_Num) "
            "with recursive c(x) as (select 1 union all select x+1 from c where x<" +
            count(goods) + ") select x, 'G' || (100000+x), '商品' || x, '件', 3, 1, 10, 0 from c");
    db.Exec("insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum,KcInPrice) with recursive c(x) as "
            "(select 0 union all select x+1 from c where x<" +
            count(goods * 20 - 1) + ") select x+1, x/20+1, (x%20)/2+1, 'P' || (x%2), (x%50)+0.5, 2.5 from c");
    // PostgreSQL reads an index alone only for rows its visibility map knows.
    db.Exec(db.Dialect().engine() == SqlDialect::PostgreSQL ? "vacuum analyze" : "analyze");
}

// Shows what the grid has now: posted events, then the rows painted.
void paint(TVnDbGrid& grid) {
    QCoreApplication::sendPostedEvents();
    grid.View()->viewport()->repaint();
}

struct Result {
    QString engine;
    double bare = 1e18, barePage = 1e18, open = 1e18;
    int rows = 0;
};

Result run(SqlDialect::Engine engine, int rows) {
    TestHome home;
    home.copyDist();
    TestDatabase t(engine);
    t.install(false);
    fill(t.db(), rows);
    const QString list = IniInfo::ReadString(IniInfo::MainIni(), QStringLiteral("OUTLOOKSQL"), "库存管理");
    Result r;
    r.engine = SqlDialect(engine).name();
    TVnDbGrid warm; // the first use of fonts and styles is not the grid's cost
    warm.show();
    QCoreApplication::processEvents();
    for (int pass = 0; pass < 3; ++pass) {
        QElapsedTimer timer;
        timer.start();
        TVnQuery all;
        t.db().Query(kBare, {}, all);
        r.bare = std::min(r.bare, ms(timer));
        r.rows = all.RecordCount();
        timer.restart();
        TVnQuery page;
        t.db().Query(kBare + " limit " + count(warm.Query()->BlockSize()), {}, page);
        r.barePage = std::min(r.barePage, ms(timer));

        TVnDbGrid grid;
        grid.resize(1000, 700);
        grid.show();
        QCoreApplication::processEvents();
        timer.restart();
        grid.OpenSql(list);
        paint(grid);
        r.open = std::min(r.open, ms(timer));
        if (grid.Query()->RecordCount() != r.rows)
            std::printf("list rows %d differ from the aggregate's %d\n", grid.Query()->RecordCount(), r.rows);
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
    std::printf("库存管理 over %d batch rows; times in ms (best of three), ratio = list / bare aggregate\n\n",
                rows);
    std::printf("| engine | list rows | bare aggregate, all rows | bare aggregate, first 500 | list: open, "
                "first rows "
                "shown |\n|---|---|---|---|---|\n");
    for (auto engine : TestDatabase::engines()) {
        const Result r = run(engine, rows);
        std::printf("| %s | %d | %.1f | %.1f | %.1f (%.2f×) |\n", qPrintable(r.engine), r.rows, r.bare,
                    r.barePage, r.open, r.open / r.bare);
        std::fflush(stdout);
    }
    for (const auto& m : messages.messages)
        std::printf("message: %s\n", qPrintable(m.text));
    return messages.messages.isEmpty() ? 0 : 1;
}
