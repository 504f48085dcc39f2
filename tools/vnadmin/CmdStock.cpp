// vnadmin stock: the stock per goods and warehouse (or per batch), now or at
// the end of a past day, as tab-separated lines.
#include "AdminCommand.h"
#include "StockAtDate.h"
#include "VnDbAction.h"
#include <QDate>

namespace {

const QString kUsage = QStringLiteral("用法: vnadmin --user 用户 stock [--goods 商品编号] [--warehouse "
                                      "仓库编号] [--batches] [--at yyyy-MM-dd]");

// Tabs and line breaks inside a name would break the columns.
QString cell(const QString& text) {
    QString clean = text;
    clean.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return clean;
}

// Options in any order; false on anything else.
bool parseOptions(const QStringList& args, StockAtDate::Filter* filter, QDate* day, QString* error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args.at(i);
        if (option == "--batches") {
            filter->batches = true;
            continue;
        }
        if (option != "--goods" && option != "--warehouse" && option != "--at")
            return false;
        if (i + 1 >= args.size() || args.at(i + 1).trimmed().isEmpty())
            return false;
        const QString value = args.at(++i).trimmed();
        if (option == "--goods")
            filter->goodsNo = value;
        else if (option == "--warehouse")
            filter->posiNo = value;
        else {
            *day = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!day->isValid()) {
                *error = QStringLiteral("对不起，日期【%1】无效，请按 yyyy-MM-dd 填写！").arg(value);
                return false;
            }
        }
    }
    return true;
}

// A number that names nothing must not read as "no stock".
QString unknownNumber(TDBAction* db, const StockAtDate::Filter& filter) {
    const QString p = TDBAction::Prefix();
    if (!filter.goodsNo.isEmpty() &&
        db->ScalarQuery("select count(*) from " + p + "Jb_Goods where GoodsNo=?", {filter.goodsNo})
                .AsInteger() == 0)
        return QStringLiteral("对不起，商品编号【%1】不存在！").arg(filter.goodsNo);
    if (!filter.posiNo.isEmpty() &&
        db->ScalarQuery("select count(*) from " + p + "Jb_Posi where PosiNo=?", {filter.posiNo})
                .AsInteger() == 0)
        return QStringLiteral("对不起，仓库编号【%1】不存在！").arg(filter.posiNo);
    return QString();
}

// The list is what 导出 of the stock module gives, so that right lets it out.
int runStock(AdminContext& ctx) {
    StockAtDate::Filter filter;
    filter.skipZero = true;
    QDate day;
    QString error;
    if (!parseOptions(ctx.args, &filter, &day, &error))
        return ctx.fail(ExitUsage, error.isEmpty() ? kUsage : error);
    if (day.isValid() && day > QDate::currentDate())
        return ctx.fail(ExitUsage, QStringLiteral("对不起，日期【%1】还没有到，不能查询以后的库存！")
                                       .arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
    const QString module = filter.batches ? QStringLiteral("库存管理(分批)") : QStringLiteral("库存管理");
    const AdminExit login = ctx.login(module + QStringLiteral("_导出"));
    if (login != ExitDone)
        return login;
    QList<StockAtDate::Line> lines;
    try {
        const QString unknown = unknownNumber(ctx.db(), filter);
        if (!unknown.isEmpty())
            return ctx.fail(ExitRefused, unknown);
        // Today's stock is the ledger itself.
        lines = StockAtDate::Read(ctx.db(), filter, day == QDate::currentDate() ? QDate() : day);
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, "数据库错误: " + e.message());
    }
    QStringList header{"GoodsNo", "GoodsName", "PosiNo", "PosiName"};
    if (filter.batches)
        header << "Pc";
    header << "KcNum";
    ctx.out << header.join(u'\t') << Qt::endl;
    for (const StockAtDate::Line& l : lines) {
        QStringList row{cell(l.goodsNo), cell(l.goodsName), cell(l.posiNo), cell(l.posiName)};
        if (filter.batches)
            row << cell(l.pc);
        row << QString::number(l.kcNum, 'g', 15);
        ctx.out << row.join(u'\t') << Qt::endl;
    }
    return ExitDone;
}

AdminCommandRegistrar
    stockCommand("stock",
                 "--user 用户 stock [--goods 商品编号] [--warehouse 仓库编号] [--batches] "
                 "[--at yyyy-MM-dd]  按商品和仓库（或批次）列出库存，--at 为该日结束时的库存"
                 "（需要“库存管理_导出”权限，--batches 需要“库存管理(分批)_导出”）",
                 runStock);

} // namespace
