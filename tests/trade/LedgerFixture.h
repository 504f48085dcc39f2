#pragma once
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include <QList>
#include <QString>
#include <QTest>
#include <QVariant>

// One fresh installed database (no demo data) in a temporary home, messages
// recorded, the approver named "测试员".
struct LedgerTestEnv {
    TestHome home;
    RecordingMessageService messages;
    TestDatabase db;
    explicit LedgerTestEnv(int engine, bool demo = false);
};

// Adds one data row per engine for a case, named "SQLite/<case>".
template <typename AddValues> void addEngineCase(const char* name, AddValues addValues) {
    for (auto e : TestDatabase::engines())
        addValues(QTest::newRow(qPrintable(SqlDialect(e).name() + "/" + name)) << int(e));
}

// Small trade fixtures written straight into CurDBAction's database, and
// reads of what the ledger services left there. Ids are given by the test;
// write fixtures before the first service call (the services draw new ids
// from max(id)+1).
namespace Fx {

void goods(qint64 id, const QString& name, double unit2Num = 0, double lastInPrice = 0);
void posi(qint64 id);
void batch(qint64 id, qint64 goods, qint64 posi, const QString& pc, double num, const QVariant& price = {});
// type: 0 raw-material purchase, 1 production receipt, 2 agency purchase
void inHead(qint64 id, qint64 posi, int type = 0);
void inLine(qint64 id, qint64 head, qint64 goods, const QString& pc, const QVariant& num,
            const QVariant& price);
void saHead(qint64 id, qint64 posi);
void saLine(qint64 id, qint64 head, qint64 goods, const QVariant& num);
void dbHead(qint64 id, qint64 posiOut, qint64 posiIn);
void dbLine(qint64 id, qint64 head, qint64 goods, const QString& pc, const QVariant& num);
void bom(qint64 id, qint64 product, qint64 material, const QVariant& useNum);

QVariant value(const QString& sql, const QVariantList& params = {});
double number(const QString& sql, const QVariantList& params = {});
int count(const QString& sql, const QVariantList& params = {});

// KcNum of the goods' rows in one warehouse, oldest first.
QList<double> rows(qint64 goods, qint64 posi);
// KcNum of all the goods' rows, oldest first.
QList<double> rows(qint64 goods);
double total(qint64 goods);
int ledgerRowCount();
// UseNum of the allocation rows of a line ("SA" sales line, "SC" receipt line).
QList<double> allocations(const QString& objType, qint64 objId);
int inState(qint64 head);
int saState(qint64 head);
int dbState(qint64 head);

} // namespace Fx

// Compares two lists of quantities to a millionth.
bool sameQuantities(const QList<double>& a, const QList<double>& b);
QString quantitiesText(const QList<double>& list);

// Fails the test with both lists shown when they differ.
#define COMPARE_QUANTITIES(actual, expected)                                                                 \
    QVERIFY2(sameQuantities(actual, expected),                                                               \
             qPrintable(quantitiesText(actual) + " != " + quantitiesText(expected)))
