/*
 * Keeps the stock ledger rows of chosen goods in memory and writes them back in few, bounded
 * statements. LedgerSet::Load reads rows, optionally locked, in ascending goods and key order, and
 * indexes each row by key, by goods, by goods and warehouse, and by goods, warehouse and
 * case-folded batch. Callers change quantities through AddToBatch, Add or Tidy. Flush then draws
 * keys for new rows through DrawIds, inserts them with InsertRows and writes the changed
 * quantities with UpdateByKey. The padding and slicing helpers keep statement texts few and each
 * statement below a fixed number of bound values.
 */
#include "StockLedger.h"
#include "SqlValue.h"
#include "VnDbAction.h"
#include <algorithm>
#include <cmath>

namespace StockLedger {

namespace {

// Long lists go out in slices so no statement grows without bound.
constexpr qsizetype kSlice = 200;

// One goods' rows of one warehouse in arrival order; see Tidy.
void tidyRows(LedgerSet& set, const QList<int>& rows) {
    // Sums the negative rows and remembers the last of them in arrival order, which collects the
    // whole deficit when there are several.
    double negativeTotal = 0;
    int negatives = 0;
    int newest = -1;
    for (int r : rows) {
        if (set.At(r).num < 0) {
            negativeTotal += set.At(r).num;
            ++negatives;
            newest = r;
        }
    }
    if (negatives == 0)
        return;
    // Several negatives collapse onto the newest one: rows [5, -2, 3, -4] become [5, 0, 3, -6]
    // before netting.
    if (negatives > 1) {
        for (int r : rows)
            if (set.At(r).num < 0)
                set.At(r).num = 0;
        set.At(newest).num = Normalized(negativeTotal);
    }
    double deficit = -set.At(newest).num;
    // Positive rows pay off the deficit oldest first, and the newest negative row is skipped
    // because it is below zero. Continuing the example, 5 drops to 0 with 1 still owed, then 3
    // drops to 2, giving [0, 0, 2, 0], which still totals 2.
    for (int r : rows) {
        double& num = set.At(r).num;
        if (deficit <= 0)
            break;
        if (num <= 0)
            continue;
        if (num >= deficit) {
            num = Normalized(num - deficit);
            deficit = 0;
        } else {
            deficit = Normalized(deficit - num);
            num = 0;
        }
    }
    // What the positive rows could not cover stays on the newest negative row; otherwise that row
    // ends at 0.
    set.At(newest).num = deficit > 0 ? -deficit : 0;
}

} // namespace

// For example, 1.23456 is scaled to 1234.56, rounded to 1235 and returned as 1.235.
double RoundThousandths(double value) {
    return std::nearbyint(value * 1000.0) / 1000.0; // default rounding mode: ties to even
}

double Normalized(double value) {
    return SqlValue::Number(value).toDouble();
}

// Sorting first lets std::unique drop every repeat, not only neighbouring ones; the list is taken
// by value, so the caller's list is untouched.
QList<qint64> SortedUnique(QList<qint64> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// A count of 0 or less runs no statement. The update adds the whole block in one step and returns
// the counter's new value, which is the block's last key: with IDValue at 100 and count 3 it
// returns 103, so keys 101 to 103 are taken and 101 is returned.
qint64 DrawIds(TDBAction* db, const QString& prefix, const QString& table, const QString& column, int count) {
    if (count <= 0)
        return 0;
    // The counter row as GetTbId keeps it: table (with prefix) and column in capitals.
    const QString counter = prefix + "APP_SysId";
    const QString where = " where IDTable=? and IdName=?";
    const QVariant name = (prefix + table).toUpper(), idColumn = column.toUpper();
    const TVnField last =
        db->ExecScalar("update " + counter + " set IDValue=IDValue+?" + where + " returning IDValue",
                       {count, name, idColumn});
    // A null result means no row matched, so this table and column have no counter yet.
    if (!last.IsNull())
        return last.AsLargeInt() - count + 1;
    // No counter yet: GetTbId starts it, the rest of the block follows.
    const qint64 first = db->GetTbId(prefix + table, column).toLongLong();
    // GetTbId has taken the first key. The counter then moves on by count - 1 so the block stays
    // whole, and anything other than exactly one updated row throws.
    if (count > 1 &&
        db->Exec("update " + counter + " set IDValue=IDValue+?" + where, {count - 1, name, idColumn}) != 1)
        throw TDbError(QStringLiteral("无法取得新编号：") + table);
    return first;
}

// A count of 3 gives ?,?,? and a count of 0 or less gives an empty text.
QString Placeholders(int count) {
    QString marks;
    marks.reserve(count * 2);
    for (int n = 0; n < count; ++n)
        marks += n == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return marks;
}

QVariant BoundText(const QString& text) {
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Gives the smallest power of two not below count, never less than 1: 0 -> 1, 5 -> 8, 200 -> 256.
int PaddedCount(qsizetype count) {
    int size = 1;
    while (size < count)
        size *= 2;
    return size;
}

// The last key is repeated up to the padded size, so [4,7,9] becomes [4,7,9,9]; an empty list
// stays empty because the loop needs a last key.
QVariantList PaddedKeys(const QList<qint64>& keys) {
    QVariantList padded;
    for (qint64 key : keys)
        padded << key;
    while (!padded.isEmpty() && padded.size() < PaddedCount(padded.size()))
        padded << padded.last();
    return padded;
}

// 450 keys make slices of 200, 200 and 50, padded to 256, 256 and 64 bound values; an empty list
// makes no slices.
QList<QVariantList> PaddedSlices(const QList<qint64>& keys) {
    QList<QVariantList> slices;
    for (qsizetype at = 0; at < keys.size(); at += kSlice)
        slices << PaddedKeys(keys.mid(at, kSlice));
    return slices;
}

// Each slice of up to 200 rows is one statement whose parameters are the rows' values in order, so
// every row must hold exactly `columns` values; no rows means no statement.
void InsertRows(TDBAction* db, const QString& into, int columns, const QList<QVariantList>& rows) {
    const QString head = db->Dialect().insertManyRows() + " " + into;
    const QString row = "(" + Placeholders(columns) + ")";
    for (qsizetype at = 0; at < rows.size(); at += kSlice) {
        const QList<QVariantList> slice = rows.mid(at, kSlice);
        QVariantList params;
        for (const QVariantList& values : slice)
            params += values;
        db->Exec(head + " values " + QStringList(slice.size(), row).join(','), params);
    }
}

// Returns the number of rows the statements changed, summed over the slices. Keys and their pairs
// are padded alike, so each CASE has one WHEN per bound key. A repeated key in the IN list still
// matches its row only once, so padding does not raise the count.
int UpdateByKey(TDBAction* db, const QString& table, const QString& column, const QString& sqlType,
                const QString& keyColumn, const QList<QPair<qint64, QVariant>>& values) {
    int changed = 0;
    for (qsizetype at = 0; at < values.size(); at += kSlice) {
        QList<QPair<qint64, QVariant>> slice = values.mid(at, kSlice);
        QList<qint64> keys;
        for (const auto& pair : slice)
            keys << pair.first;
        const QVariantList padded = PaddedKeys(keys);
        // A repeated key meets its own value in the first "when": nothing changes.
        while (slice.size() < padded.size())
            slice << slice.last();
        QString cases;
        QVariantList params;
        for (const auto& [key, value] : slice) {
            cases += " when ? then cast(? as " + sqlType + ")";
            params << key << value;
        }
        params += padded;
        changed +=
            db->Exec(db->Dialect().updateManyRows() + " " + table + " set " + column + "=case " + keyColumn +
                         cases + " end where " + keyColumn + " in (" + Placeholders(int(padded.size())) + ")",
                     params);
    }
    return changed;
}

// Rows without a key, which are new rows before AssignIds, stay out of m_byId. Only the first row
// of a batch enters m_byBatch, and because rows are read in key order with new rows after them,
// that first row is the oldest.
void LedgerSet::index(int row) {
    const Row& r = m_rows[row];
    if (r.id)
        m_byId.insert(r.id, row);
    m_byPlace[{r.goods, r.posi}].append(row);
    m_byGoods[r.goods].append(row);
    const QPair<Place, QString> batch{{r.goods, r.posi}, r.pc.toCaseFolded()};
    if (!m_byBatch.contains(batch)) // the oldest row of a batch is the one found
        m_byBatch.insert(batch, row);
}

void LedgerSet::read(const QString& where, const QVariantList& params, const QString& forUpdate) {
    // Always in goods and key order: locks are taken in that one order everywhere.
    TVnQuery q;
    m_db->Query("select KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum,KcInPrice from " + m_prefix +
                    "Yw_KcData where " + where + " order by GoodsId_Kc,KcData_Id" + forUpdate,
                params, q);
    for (q.First(); !q.Eof(); q.Next()) {
        Row r;
        r.id = q.Field(0).AsLargeInt();
        r.goods = q.Field(1).AsLargeInt();
        r.posi = q.Field(2).AsLargeInt();
        r.pc = q.Field(3).AsString();
        // num and loaded start equal, so Flush writes only rows changed after the read; a null
        // price leaves the optional empty.
        r.num = r.loaded = q.Field(4).AsFloat();
        if (!q.Field(5).IsNull())
            r.price = q.Field(5).AsFloat();
        m_rows << r;
        index(int(m_rows.size() - 1));
    }
}

// Sorting the goods before slicing makes the locks come in ascending goods order, even across
// slices.
void LedgerSet::Load(const QList<qint64>& goods, bool lock) {
    const QString forUpdate = lock ? m_db->Dialect().forUpdate() : QString();
    for (const QVariantList& keys : PaddedSlices(SortedUnique(goods)))
        read("GoodsId_Kc in (" + Placeholders(int(keys.size())) + ")", keys, forUpdate);
}

// Places sort by goods, then by warehouse, and repeats are dropped, so rows are read and locked in
// ascending goods order as in Load by goods.
void LedgerSet::Load(const QList<Place>& places, bool lock) {
    QList<Place> wanted = places;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const QString forUpdate = lock ? m_db->Dialect().forUpdate() : QString();
    for (qsizetype at = 0; at < wanted.size(); at += kSlice) {
        QList<Place> slice = wanted.mid(at, kSlice);
        // Padded like a list of keys: a repeated place reads no row twice.
        while (slice.size() < PaddedCount(slice.size()))
            slice << slice.last();
        QStringList terms;
        QVariantList params;
        for (const Place& p : slice) {
            terms << QStringLiteral("(GoodsId_Kc=? and PosiId_Kc=?)");
            params << p.first << p.second;
        }
        read(terms.join(" or "), params, forUpdate);
    }
}

int LedgerSet::Find(qint64 goods, qint64 posi, const QString& pc) const {
    return m_byBatch.value({{goods, posi}, pc.toCaseFolded()}, -1);
}

QList<int> LedgerSet::RowsOf(qint64 goods) const {
    QList<int> rows = m_byGoods.value(goods);
    // Loaded rows come in key order, new rows after them in creation order.
    std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
        const Row &x = m_rows[a], &y = m_rows[b];
        // New rows sort after loaded ones. Loaded rows are ordered by lower key first, and new
        // rows by lower index, which is creation order.
        if (x.isNew != y.isNew)
            return !x.isNew;
        return x.isNew ? a < b : x.id < y.id;
    });
    return rows;
}

// The new row starts with quantity 0 and key 0 and is indexed at once, so Find returns it for
// later lines of the same batch; AssignIds gives it a key.
int LedgerSet::Create(qint64 goods, qint64 posi, const QString& pc, std::optional<double> price) {
    Row r;
    r.goods = goods;
    r.posi = posi;
    r.pc = pc;
    r.price = price;
    r.isNew = true;
    m_rows << r;
    index(int(m_rows.size() - 1));
    return int(m_rows.size() - 1);
}

// `created` is set before any row is made. `price` reaches only a newly created row; an existing
// batch keeps its own price.
int LedgerSet::AddToBatch(qint64 goods, qint64 posi, const QString& pc, double delta,
                          std::optional<double> price, bool* created) {
    int row = Find(goods, posi, pc);
    if (created)
        *created = row < 0;
    if (row < 0)
        row = Create(goods, posi, pc, price);
    Add(row, delta);
    return row;
}

QList<qint64> LedgerSet::Goods() const {
    return SortedUnique(m_byGoods.keys());
}

// One DrawIds call covers every new row without a key, and rows take their keys in index order,
// which is creation order. A second call finds none missing, and DrawIds returns at once for 0.
void LedgerSet::AssignIds() {
    int missing = 0;
    for (const Row& r : m_rows)
        missing += r.isNew && r.id == 0 ? 1 : 0;
    qint64 next = DrawIds(m_db, m_prefix, "Yw_KcData", "KcData_Id", missing);
    for (int row = 0; row < m_rows.size(); ++row) {
        if (!m_rows[row].isNew || m_rows[row].id != 0)
            continue;
        m_rows[row].id = next++;
        m_byId.insert(m_rows[row].id, row);
    }
}

// Keys are assigned first so the inserted rows carry them. A loaded row whose quantity is
// unchanged writes nothing. After the loop every row's loaded quantity equals its current one, so
// a second Flush without edits issues no statement.
void LedgerSet::Flush() {
    AssignIds();
    QList<QVariantList> inserts;
    QList<QPair<qint64, QVariant>> changes;
    for (Row& r : m_rows) {
        if (r.isNew) {
            // A missing price is bound as a null typed as double rather than as an untyped null.
            inserts.append(
                {r.id, r.goods,
                 r.price ? QVariant(Normalized(*r.price)) : QVariant(QMetaType::fromType<double>()),
                 BoundText(r.pc), Normalized(r.num), r.posi});
            r.isNew = false;
        } else if (r.num != r.loaded) {
            changes.append({r.id, Normalized(r.num)});
        }
        r.loaded = r.num;
    }
    InsertRows(m_db, m_prefix + "Yw_KcData(KcData_Id,GoodsId_Kc,KcInPrice,Pc,KcNum,PosiId_Kc)", 6, inserts);
    // The rows were read under lock (or in the one write transaction): a row
    // that is gone now means the ledger was changed behind the transaction's back.
    if (UpdateByKey(m_db, m_prefix + "Yw_KcData", "KcNum", "double precision", "KcData_Id", changes) !=
        changes.size())
        throw TDbError(QStringLiteral("库存记录已被他人删除，请重试。"));
}

// Goods are visited once each, in ascending order. Rows are grouped by warehouse while keeping the
// arrival order from RowsOf, so tidyRows sees each warehouse's rows oldest first.
void Tidy(LedgerSet& set, const QList<qint64>& goods) {
    for (qint64 g : SortedUnique(goods)) {
        // Stock is counted per warehouse: one shop's deficit is never made
        // good from another shop's shelves.
        QList<qint64> warehouses;
        QHash<qint64, QList<int>> rowsIn;
        for (int r : set.RowsOf(g)) {
            const qint64 posi = set.At(r).posi;
            if (!rowsIn.contains(posi))
                warehouses << posi;
            rowsIn[posi] << r;
        }
        for (qint64 posi : warehouses)
            tidyRows(set, rowsIn.value(posi));
    }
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

QList<LedgerSet::Place> PlacesWithNegativeRows(TDBAction* db, const QString& prefix,
                                               const QList<qint64>& goods) {
    QList<LedgerSet::Place> places;
    for (const QVariantList& keys : PaddedSlices(SortedUnique(goods))) {
        TVnQuery q;
        // The statement has no ORDER BY, so the places come back in no set order; Load by places
        // sorts them.
        db->Query("select distinct GoodsId_Kc,PosiId_Kc from " + prefix +
                      "Yw_KcData where KcNum<0 and GoodsId_Kc in (" + Placeholders(int(keys.size())) + ")",
                  keys, q);
        for (q.First(); !q.Eof(); q.Next())
            places.append({q.Field(0).AsLargeInt(), q.Field(1).AsLargeInt()});
    }
    return places;
}

} // namespace StockLedger
