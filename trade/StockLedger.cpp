#include "StockLedger.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include <algorithm>
#include <cmath>

namespace StockLedger {

namespace {

// Long key lists go out in slices so no statement grows without bound.
constexpr qsizetype kSlice = 500;

QList<qint64> sortedUnique(QList<qint64> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

struct LedgerRow {
    qint64 id = 0;
    double num = 0;
    double before = 0;
};

// One goods' rows in key order; see TidyGoods.
void tidyRows(QList<LedgerRow>& rows) {
    double negativeTotal = 0;
    int negatives = 0;
    qsizetype newest = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].num < 0) {
            negativeTotal += rows[i].num;
            ++negatives;
            newest = i;
        }
    }
    if (negatives == 0)
        return;
    if (negatives > 1) {
        for (auto& r : rows)
            if (r.num < 0)
                r.num = 0;
        rows[newest].num = Normalized(negativeTotal);
    }
    double deficit = -rows[newest].num;
    for (auto& r : rows) {
        if (deficit <= 0)
            break;
        if (r.num <= 0)
            continue;
        if (r.num >= deficit) {
            r.num = Normalized(r.num - deficit);
            deficit = 0;
        } else {
            deficit = Normalized(deficit - r.num);
            r.num = 0;
        }
    }
    rows[newest].num = deficit > 0 ? -deficit : 0;
}

} // namespace

double RoundThousandths(double value) {
    return std::nearbyint(value * 1000.0) / 1000.0; // default rounding mode: ties to even
}

double Normalized(double value) {
    return SqlValue::Number(value).toDouble();
}

QString IdList(const QList<qint64>& ids) {
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(',');
}

void LockGoods(TDBAction* db, const QString& prefix, QList<qint64> goods) {
    const QString forUpdate = db->Dialect().forUpdate();
    if (forUpdate.isEmpty())
        return;
    goods = sortedUnique(goods);
    for (qsizetype at = 0; at < goods.size(); at += kSlice) {
        TVnQuery q;
        db->Query("select KcData_Id from " + prefix + "Yw_KcData where GoodsId_Kc in (" +
                      IdList(goods.mid(at, kSlice)) + ") order by GoodsId_Kc,KcData_Id" + forUpdate,
                  {}, q);
    }
}

qint64 FindBatch(TDBAction* db, const QString& prefix, qint64 goods, qint64 posi, const QString& pc) {
    TVnQuery q;
    db->Query("select KcData_Id from " + prefix + "Yw_KcData where GoodsId_Kc=" + SqlValue::Integer(goods) +
                  " and PosiId_Kc=" + SqlValue::Integer(posi) + " and " +
                  db->Dialect().equalsIgnoreCase("Pc", SqlValue::Quoted(pc)) + " order by KcData_Id",
              {}, q);
    q.First();
    return q.IsEmpty() ? 0 : q.FieldByName("KcData_Id").AsLargeInt();
}

qint64 AddToBatch(TDBAction* db, const QString& prefix, qint64 goods, qint64 posi, const QString& pc,
                  double delta, std::optional<double> price, bool* created) {
    qint64 id = FindBatch(db, prefix, goods, posi, pc);
    if (created)
        *created = id == 0;
    if (id != 0) {
        db->Exec("update " + prefix + "Yw_KcData set KcNum=KcNum+(" + SqlValue::Number(delta) +
                 ") where KcData_Id=" + SqlValue::Integer(id));
        return id;
    }
    id = db->GetTbId(prefix + "Yw_KcData", "KcData_Id").toLongLong();
    db->Exec("insert into " + prefix + "Yw_KcData(KcData_Id,GoodsId_Kc,KcInPrice,Pc,KcNum,PosiId_Kc)values(" +
             SqlValue::Integer(id) + "," + SqlValue::Integer(goods) + "," +
             (price ? SqlValue::Number(*price) : QString("null")) + "," + SqlValue::Quoted(pc) + "," +
             SqlValue::Number(delta) + "," + SqlValue::Integer(posi) + ")");
    return id;
}

QList<qint64> GoodsWithNegativeRows(TDBAction* db, const QString& prefix) {
    TVnQuery q;
    db->Query("select distinct GoodsId_Kc from " + prefix + "Yw_KcData where KcNum<0 order by GoodsId_Kc", {},
              q);
    QList<qint64> goods;
    for (q.First(); !q.Eof(); q.Next())
        goods << q.Field(0).AsLargeInt();
    return goods;
}

void TidyGoods(TDBAction* db, const QString& prefix, QList<qint64> goods) {
    goods = sortedUnique(goods);
    const QString table = prefix + "Yw_KcData";
    for (qsizetype at = 0; at < goods.size(); at += kSlice) {
        const QString slice = IdList(goods.mid(at, kSlice));
        // Most goods hold no negative row; the partial index answers this at once.
        TVnQuery negative;
        db->Query("select distinct GoodsId_Kc from " + table + " where KcNum<0 and GoodsId_Kc in (" + slice +
                      ") order by GoodsId_Kc",
                  {}, negative);
        if (negative.IsEmpty())
            continue;
        QList<qint64> toTidy;
        for (negative.First(); !negative.Eof(); negative.Next())
            toTidy << negative.Field(0).AsLargeInt();
        TVnQuery rows;
        db->Query("select GoodsId_Kc,KcData_Id,KcNum from " + table + " where GoodsId_Kc in (" +
                      IdList(toTidy) + ") order by GoodsId_Kc,KcData_Id" + db->Dialect().forUpdate(),
                  {}, rows);
        rows.First();
        while (!rows.Eof()) {
            const qint64 g = rows.FieldByName("GoodsId_Kc").AsLargeInt();
            QList<LedgerRow> ofGoods;
            for (; !rows.Eof() && rows.FieldByName("GoodsId_Kc").AsLargeInt() == g; rows.Next()) {
                const double n = rows.FieldByName("KcNum").AsFloat();
                ofGoods.append({rows.FieldByName("KcData_Id").AsLargeInt(), n, n});
            }
            tidyRows(ofGoods);
            for (const LedgerRow& r : ofGoods)
                if (r.num != r.before)
                    db->Exec("update " + table + " set KcNum=" + SqlValue::Number(r.num) +
                             " where KcData_Id=" + SqlValue::Integer(r.id));
        }
    }
}

} // namespace StockLedger
