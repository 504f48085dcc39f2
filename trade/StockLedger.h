#pragma once
#include "InvxAppExport.h"
#include <QList>
#include <QString>
#include <optional>

class TDBAction;

// Statements on the stock ledger shared by the approval services and the
// stock tidy. Every function runs inside the caller's transaction and
// throws TDbError on a failed statement.
namespace StockLedger {

// Thousandths with a tie going to the even neighbour (0.0005 -> 0.000).
INVXAPP_EXPORT double RoundThousandths(double value);
// A computed quantity as the ledger keeps it: 15 significant digits, so
// 12 - 5 - 4.1 is stored as 2.9 and not as 2.8999999999999995.
INVXAPP_EXPORT double Normalized(double value);
// "1,2,3" for an IN list of keys.
INVXAPP_EXPORT QString IdList(const QList<qint64>& ids);

// Locks every ledger row of the goods, in ascending goods and row order, until
// the transaction ends, so two workstations never interleave on the same goods
// and never wait for each other in a circle. Nothing happens on an engine whose
// write transaction already excludes other writers.
INVXAPP_EXPORT void LockGoods(TDBAction* db, const QString& prefix, QList<qint64> goods);

// The oldest batch row of goods + warehouse + batch code (letter case ignored), or 0.
INVXAPP_EXPORT qint64 FindBatch(TDBAction* db, const QString& prefix, qint64 goods, qint64 posi,
                                const QString& pc);

// Adds `delta` to the batch, creating the row (with `price` as its unit cost,
// or none) when the goods has no such batch in that warehouse. Returns the
// row's key; *created tells whether it is new.
INVXAPP_EXPORT qint64 AddToBatch(TDBAction* db, const QString& prefix, qint64 goods, qint64 posi,
                                 const QString& pc, double delta, std::optional<double> price, bool* created);

// Nets negative rows of each goods against its positive rows (all warehouses
// and batches, oldest first). A deficit the positive rows cannot cover stays
// on the negative row, so the goods' total is the same before and after.
INVXAPP_EXPORT void TidyGoods(TDBAction* db, const QString& prefix, QList<qint64> goods);
// The goods that hold a negative row, ascending.
INVXAPP_EXPORT QList<qint64> GoodsWithNegativeRows(TDBAction* db, const QString& prefix);

} // namespace StockLedger
