#pragma once
#include "InvxAppExport.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class TDBAction;

// Work on the stock ledger shared by the approval services and the stock
// tidy. Everything runs inside the caller's transaction and throws TDbError
// on a failed statement.
namespace StockLedger {

// Thousandths with a tie going to the even neighbour (0.0005 -> 0.000).
INVXAPP_EXPORT double RoundThousandths(double value);
// A computed quantity as the ledger keeps it: 15 significant digits, so
// 12 - 5 - 4.1 is stored as 2.9 and not as 2.8999999999999995.
INVXAPP_EXPORT double Normalized(double value);
// Sorted, without repeats.
INVXAPP_EXPORT QList<qint64> SortedUnique(QList<qint64> ids);

// Draws `count` consecutive new keys of a table (as GetTbId does, one
// counter row per table and column, locked until the transaction ends) and
// returns the first.
INVXAPP_EXPORT qint64 DrawIds(TDBAction* db, const QString& prefix, const QString& table,
                              const QString& column, int count);

// Several rows in few statements, with bound values so the statement text
// repeats and stays prepared: a multi-row insert into `into` ("Table(a,b)",
// rows of `columns` values), and an update that sets one column per key
// through CASE (`sqlType` is the column's type: a bound value in CASE has
// none of its own). Rows go out in slices. A failed statement may leave the
// rows before the failure: the caller's transaction must be rolled back.
INVXAPP_EXPORT void InsertRows(TDBAction* db, const QString& into, int columns,
                               const QList<QVariantList>& rows);
INVXAPP_EXPORT int UpdateByKey(TDBAction* db, const QString& table, const QString& column,
                               const QString& sqlType, const QString& keyColumn,
                               const QList<QPair<qint64, QVariant>>& values);
// "?,?,?" for `count` bound values; lists of keys are padded to a power of
// two (the last key repeated) so a few statement texts serve every length.
INVXAPP_EXPORT QString Placeholders(int count);
INVXAPP_EXPORT int PaddedCount(qsizetype count);
// Text to bind: an empty text is '', never null (a null QString binds as null).
INVXAPP_EXPORT QVariant BoundText(const QString& text);
INVXAPP_EXPORT QVariantList PaddedKeys(const QList<qint64>& keys);
// The keys in slices of at most 200, each padded: a long document's keys
// never make one statement without bound.
INVXAPP_EXPORT QList<QVariantList> PaddedSlices(const QList<qint64>& keys);

// The ledger rows of some goods, read once (and locked, on engines with row
// locks, in ascending goods and row order so two workstations never wait for
// each other in a circle), changed in memory and written back by Flush.
class INVXAPP_EXPORT LedgerSet {
public:
    struct Row {
        qint64 id = 0; // 0 until a new row gets its key
        qint64 goods = 0;
        qint64 posi = 0;
        QString pc;
        double num = 0;
        double loaded = 0;
        std::optional<double> price;
        bool isNew = false;
    };

    using Place = QPair<qint64, qint64>; // goods, warehouse

    LedgerSet(TDBAction* db, const QString& prefix) : m_db(db), m_prefix(prefix) {}
    // Every row of the goods, in all warehouses.
    void Load(const QList<qint64>& goods, bool lock);
    // The rows of the goods in the given warehouses only.
    void Load(const QList<Place>& places, bool lock);

    // The oldest row of goods + warehouse + batch code (letter case ignored), or -1.
    int Find(qint64 goods, qint64 posi, const QString& pc) const;
    int FindId(qint64 id) const { return m_byId.value(id, -1); }
    // The goods' rows in a warehouse, in arrival order (new rows last).
    QList<int> RowsOf(qint64 goods, qint64 posi) const { return m_byPlace.value({goods, posi}); }
    // The goods' rows in every warehouse, in arrival order.
    QList<int> RowsOf(qint64 goods) const;
    int Create(qint64 goods, qint64 posi, const QString& pc, std::optional<double> price);
    // Adds to the row, creating it when the goods has no such batch there.
    int AddToBatch(qint64 goods, qint64 posi, const QString& pc, double delta, std::optional<double> price,
                   bool* created = nullptr);
    void Add(int row, double delta) { m_rows[row].num = Normalized(m_rows[row].num + delta); }
    const Row& At(int row) const { return m_rows[row]; }
    Row& At(int row) { return m_rows[row]; }
    QList<qint64> Goods() const;

    // Keys for the new rows, in creation order.
    void AssignIds();
    // Inserts the new rows and writes every changed quantity.
    void Flush();

private:
    TDBAction* m_db;
    QString m_prefix;
    QList<Row> m_rows;
    QHash<qint64, int> m_byId;
    QHash<QPair<qint64, qint64>, QList<int>> m_byPlace;
    QHash<qint64, QList<int>> m_byGoods;
    // Goods, warehouse and case-folded batch code -> the oldest row, so a
    // line finds its batch without walking the batches of its warehouse.
    QHash<QPair<Place, QString>, int> m_byBatch;
    void index(int row);
    void read(const QString& where, const QVariantList& params, const QString& forUpdate);
};

// Nets each goods' negative rows against its positive rows in the same
// warehouse (all batches, oldest first); other warehouses are left alone. A
// deficit the positive rows cannot cover stays on the negative row, so the
// stock of each goods and warehouse is the same before and after.
INVXAPP_EXPORT void Tidy(LedgerSet& set, const QList<qint64>& goods);
// The goods that hold a negative row, ascending.
INVXAPP_EXPORT QList<qint64> GoodsWithNegativeRows(TDBAction* db, const QString& prefix);
// The warehouses where each of the goods holds a negative row: the only
// places a tidy of the goods changes.
INVXAPP_EXPORT QList<LedgerSet::Place> PlacesWithNegativeRows(TDBAction* db, const QString& prefix,
                                                              const QList<qint64>& goods);

} // namespace StockLedger
