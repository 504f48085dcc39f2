#include "StockAtDate.h"
#include "SqlValue.h"
#include "StockLedger.h"
#include "VnDbAction.h"

namespace StockAtDate {

namespace {

// Documents dated before `next` (the day after the chosen one); dates are
// compared as "yyyy-MM-dd" text on SQLite and as timestamps on PostgreSQL,
// both of which that literal orders correctly.
QString datedBefore(const QString& column, const QString& next) {
    return "(" + column + " is null or " + column + "<" + next + ")";
}

// Every stock movement of the approved documents up to the end of the day:
// goods, warehouse, batch code and signed quantity.
QString movements(const QString& p, const QDate& day) {
    const QString next = SqlValue::Quoted(day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    // Taken batches are named by the ledger row, or by what the allocation
    // recorded when the row was deleted since.
    const QString taken = " left join " + p + "Yw_KcData k on k.KcData_Id=a.KcId_Change";
    return "select d.GoodsId_In as GoodsId,h.PosiId_In as PosiId,coalesce(d.InPc,'') as Pc,d.InNum as Num "
           "from " +
           p + "Yw_InDetail d join " + p + "Yw_InHead h on h.InHead_ID=d.InMain_Id where h.InFlag=1 and " +
           datedBefore("h.In_Date", next) +
           " union all select coalesce(k.GoodsId_Kc,a.GoodsId_Change),coalesce(k.PosiId_Kc,h.PosiId_In),"
           "coalesce(k.Pc,a.KcPc_Change,''),-a.UseNum from " +
           p + "Yw_KcData_Change a join " + p + "Yw_InDetail d on d.InDetail_Id=a.ObjId join " + p +
           "Yw_InHead h on h.InHead_ID=d.InMain_Id" + taken + " where a.ObjType='SC' and h.InFlag=1 and " +
           datedBefore("h.In_Date", next) +
           " union all select d.GoodsId_Db,h.PosiId_In,coalesce(d.GoodsPc_Db,''),d.DbNum from " + p +
           "Yw_DbDetail d join " + p + "Yw_DbMain h on h.DbMain_ID=d.DbMainId_Detail where h.DbState=1 and " +
           datedBefore("h.Db_Date", next) +
           " union all select d.GoodsId_Db,h.PosiId_Out,coalesce(d.GoodsPc_Db,''),-d.DbNum from " + p +
           "Yw_DbDetail d join " + p + "Yw_DbMain h on h.DbMain_ID=d.DbMainId_Detail where h.DbState=1 and " +
           datedBefore("h.Db_Date", next) +
           " union all select coalesce(k.GoodsId_Kc,a.GoodsId_Change,d.GoodsId_Sa),coalesce(k.PosiId_Kc,"
           "h.PosiId_Sa),coalesce(k.Pc,a.KcPc_Change,''),-a.UseNum from " +
           p + "Yw_KcData_Change a join " + p + "Yw_SaDetail d on d.SaDetail_Id=a.ObjId join " + p +
           "Yw_SaHead h on h.SaHead_Id=d.SaMain_Id" + taken + " where a.ObjType='SA' and h.SaFlag=1 and " +
           datedBefore("h.Sa_Date", next);
}

// Totals per goods and warehouse (and batch) of a source with the columns
// GoodsId, PosiId, Pc, Num, with the goods' and warehouse's names.
QString totals(const QString& p, const QString& source, bool batches) {
    const QString pc = batches ? QStringLiteral(",m.Pc") : QString();
    return "select m.GoodsId as GoodsId_Kc,g.GoodsNo,g.GoodsName,g.Depart,g.Unit,m.PosiId as PosiId_Kc,"
           "w.PosiNo,w.PosiName" +
           pc + ",m.KcNum,g.Bot_Num,g.Top_Num,g.TypeId_Goods from (select GoodsId,PosiId" +
           (batches ? QStringLiteral(",Pc") : QString()) + ",sum(Num) as KcNum from (" + source +
           ") s group by GoodsId,PosiId" + (batches ? QStringLiteral(",Pc") : QString()) + ") m left join " +
           p + "Jb_Goods g on g.Goods_Id=m.GoodsId left join " + p + "Jb_Posi w on w.Posi_Id=m.PosiId";
}

QString ordered(bool batches) {
    return batches ? QStringLiteral(" order by GoodsNo,PosiNo,Pc")
                   : QStringLiteral(" order by GoodsNo,PosiNo");
}

} // namespace

QString Sql(const QString& prefix, const QDate& day, bool batches) {
    return "select * from (" + totals(prefix, movements(prefix, day), batches) + ") t" + ordered(batches);
}

QString LedgerSql(const QString& prefix, bool batches) {
    const QString source =
        "select GoodsId_Kc as GoodsId,PosiId_Kc as PosiId,Pc,KcNum as Num from " + prefix + "Yw_KcData";
    return "select * from (" + totals(prefix, source, batches) + ") t" + ordered(batches);
}

QList<Line> Read(TDBAction* db, const Filter& filter, const QDate& day) {
    const QString prefix = TDBAction::Prefix();
    QString sql = "select * from (" +
                  (day.isValid() ? Sql(prefix, day, filter.batches) : LedgerSql(prefix, filter.batches)) +
                  ") q where 1=1";
    QVariantList params;
    if (!filter.goodsNo.isEmpty()) {
        sql += " and GoodsNo=?";
        params << filter.goodsNo;
    }
    if (!filter.posiNo.isEmpty()) {
        sql += " and PosiNo=?";
        params << filter.posiNo;
    }
    sql += ordered(filter.batches);
    TVnQuery q;
    db->Query(sql, params, q);
    QList<Line> lines;
    for (q.First(); !q.Eof(); q.Next()) {
        Line l;
        l.kcNum = q.FieldByName("KcNum").AsFloat();
        // Sums of decimals leave traces like 1e-15 where the stock is gone.
        if (filter.skipZero && qAbs(l.kcNum) < 0.0000005)
            continue;
        l.goodsId = q.FieldByName("GoodsId_Kc").AsLargeInt();
        l.goodsNo = q.FieldByName("GoodsNo").AsString();
        l.goodsName = q.FieldByName("GoodsName").AsString();
        l.posiId = q.FieldByName("PosiId_Kc").AsLargeInt();
        l.posiNo = q.FieldByName("PosiNo").AsString();
        l.posiName = q.FieldByName("PosiName").AsString();
        if (filter.batches)
            l.pc = q.FieldByName("Pc").AsString();
        l.kcNum = StockLedger::Normalized(l.kcNum);
        lines << l;
    }
    return lines;
}

} // namespace StockAtDate
