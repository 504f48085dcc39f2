#pragma once
#include "InvxAppExport.h"
#include <QDate>
#include <QList>
#include <QString>

class TDBAction;

// Stock per goods and warehouse (optionally per batch), from the ledger as it
// is now or as it was at the end of a past day. The past is worked out from
// the approved documents by their document dates: purchases and production
// receipts (with the raw materials they consumed), transfers on both sides,
// and the batches sales took. A document without a date counts from the
// start. At today it matches the ledger as long as nobody corrected a ledger
// row by hand (the tidy of a sales approval moves stock between batches of a
// goods in one warehouse, so per batch the two can differ after it; so do
// batch codes that differ only in letter case, which the ledger keeps on one
// row and this lists apart).
namespace StockAtDate {

struct Filter {
    QString goodsNo; // empty: every goods
    QString posiNo;  // empty: every warehouse
    bool batches = false;
    bool skipZero = false; // leave out goods whose stock is 0
};

struct Line {
    qint64 goodsId = 0;
    QString goodsNo;
    QString goodsName;
    qint64 posiId = 0;
    QString posiNo;
    QString posiName;
    QString pc;
    double kcNum = 0;
};

// One SELECT delivering GoodsId_Kc, GoodsNo, GoodsName, Depart, Unit,
// PosiId_Kc, PosiNo, PosiName, (Pc,) KcNum, Bot_Num, Top_Num, TypeId_Goods
// for the end of `day`, ordered by goods number, warehouse (and batch). The
// day goes in as a literal made from the date itself; the filters of the
// Filter are not applied here (the module filters through its search bar).
INVXAPP_EXPORT QString Sql(const QString& prefix, const QDate& day, bool batches);
// The same from the ledger as it is now.
INVXAPP_EXPORT QString LedgerSql(const QString& prefix, bool batches);

// The stock lines; an invalid `day` reads the ledger. Throws TDbError.
INVXAPP_EXPORT QList<Line> Read(TDBAction* db, const Filter& filter, const QDate& day = QDate());

} // namespace StockAtDate
