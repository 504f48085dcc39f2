/*
 * Sets up a throwaway ledger database for the trade tests and gives them fixture writers and
 * ledger readers that talk straight to the global CurDBAction. LedgerTestEnv builds the home,
 * message recorder and database in member order, installs the schema and sets the user name that
 * approvals record. The Fx writers insert rows with ids chosen by the test, so they must run
 * before any service call that draws ids from the tables. The Fx readers run scalar or
 * single-column queries, so a test can compare stock, allocations and head flags after a service
 * call. The two free functions compare and print quantity lists for COMPARE_QUANTITIES.
 */
#include "LedgerFixture.h"
#include "InvxYwApp.h"
#include "VnDbAction.h"
#include <cmath>

// Members are built in declaration order, so the home and message recorder exist before the
// database; engine is the int carried by the test data row, cast back to SqlDialect::Engine.
LedgerTestEnv::LedgerTestEnv(int engine, bool demo) : db(SqlDialect::Engine(engine)) {
    db.install(demo);
    // The approval tests read this name back from the head's Shr column.
    CurInvxYwApp->SetCurUserName(QStringLiteral("测试员"));
}

namespace Fx {

namespace {
void exec(const QString& sql, const QVariantList& params) {
    CurDBAction->Exec(sql, params);
}

// Reads only the first column of each row, as a float, in the query's own order; a query with no
// rows gives an empty list.
QList<double> numbers(const QString& sql, const QVariantList& params) {
    TVnQuery q;
    CurDBAction->Query(sql, params, q);
    QList<double> list;
    for (q.First(); !q.Eof(); q.Next())
        list << q.Field(0).AsFloat();
    return list;
}
} // namespace

// GoodsNo is derived from the id, so id 3 gets "G3"; conversion and last purchase price default to
// 0 in the header.
void goods(qint64 id, const QString& name, double unit2Num, double lastInPrice) {
    exec("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit2_Num,LastIn_Price) values(?,?,?,?,?)",
         {id, "G" + QString::number(id), name, unit2Num, lastInPrice});
}

// Number and name are derived from the id, so id 2 gets "CK2" and "仓库2".
void posi(qint64 id) {
    exec("insert into Jb_Posi(Posi_Id,PosiNo,PosiName) values(?,?,?)",
         {id, "CK" + QString::number(id), "仓库" + QString::number(id)});
}

// One batch row of stock; price is passed as given, so the header's default leaves it as an empty
// QVariant.
void batch(qint64 id, qint64 goods, qint64 posi, const QString& pc, double num, const QVariant& price) {
    exec("insert into Yw_KcData(KcData_Id,GoodsId_Kc,PosiId_Kc,Pc,KcNum,KcInPrice) values(?,?,?,?,?,?)",
         {id, goods, posi, pc, num, price});
}

// ClientId is -1 for type 1 and 1 for any other type; InFlag starts at 0 with an empty Shr, and
// inState reads the flag back.
void inHead(qint64 id, qint64 posi, int type) {
    exec("insert into Yw_InHead(InHead_ID,In_AutoNum,Yw_Type,ClientId,PosiId_In,InFlag,Shr) "
         "values(?,?,?,?,?,0,'')",
         {id, "IN" + QString::number(id), type, type == 1 ? -1 : 1, posi});
}

void inLine(qint64 id, qint64 head, qint64 goods, const QString& pc, const QVariant& num,
            const QVariant& price) {
    exec("insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,InNum,In_Price) values(?,?,?,?,?,?)",
         {id, head, goods, pc, num, price});
}

// Client is fixed at 1; SaFlag starts at 0 with an empty Shr.
void saHead(qint64 id, qint64 posi) {
    exec("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,PosiId_Sa,SaFlag,Shr) values(?,?,1,?,0,'')",
         {id, "SA" + QString::number(id), posi});
}

// Batch is empty, price 10, discount 1 and TIn_Price 0 for every line; only goods and quantity
// vary.
void saLine(qint64 id, qint64 head, qint64 goods, const QVariant& num) {
    exec("insert into "
         "Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,DisCount_Detail,TIn_Price)"
         " values(?,?,?,'',?,10,1,0)",
         {id, head, goods, num});
}

void dbHead(qint64 id, qint64 posiOut, qint64 posiIn) {
    exec("insert into Yw_DbMain(DbMain_ID,Db_AutoNo,PosiId_Out,PosiId_In,DbState,Shr) values(?,?,?,?,0,'')",
         {id, "DB" + QString::number(id), posiOut, posiIn});
}

void dbLine(qint64 id, qint64 head, qint64 goods, const QString& pc, const QVariant& num) {
    exec("insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,GoodsPc_Db,DbNum) values(?,?,?,?,?)",
         {id, head, goods, pc, num});
}

void bom(qint64 id, qint64 product, qint64 material, const QVariant& useNum) {
    exec("insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum) values(?,?,?,?)",
         {id, product, material, useNum});
}

// Returns the raw first value, for text columns such as numbers and dates.
QVariant value(const QString& sql, const QVariantList& params) {
    return CurDBAction->ScalarQuery(sql, params).Value();
}

double number(const QString& sql, const QVariantList& params) {
    return CurDBAction->ScalarQuery(sql, params).AsFloat();
}

// Also used by the state readers to read a flag column as an integer.
int count(const QString& sql, const QVariantList& params) {
    return CurDBAction->ScalarQuery(sql, params).AsInteger();
}

QList<double> rows(qint64 goods, qint64 posi) {
    return numbers("select KcNum from Yw_KcData where GoodsId_Kc=? and PosiId_Kc=? order by KcData_Id",
                   {goods, posi});
}

QList<double> rows(qint64 goods) {
    return numbers("select KcNum from Yw_KcData where GoodsId_Kc=? order by KcData_Id", {goods});
}

// coalesce turns the sum over no rows into 0, so goods that were never stocked read 0.
double total(qint64 goods) {
    return number("select coalesce(sum(KcNum),0) from Yw_KcData where GoodsId_Kc=?", {goods});
}

int ledgerRowCount() {
    return count("select count(*) from Yw_KcData");
}

// Ordered by KcChangeId so the list follows the order the rows were written.
QList<double> allocations(const QString& objType, qint64 objId) {
    return numbers("select UseNum from Yw_KcData_Change where ObjType=? and ObjId=? order by KcChangeId",
                   {objType, objId});
}

int inState(qint64 head) {
    return count("select InFlag from Yw_InHead where InHead_ID=?", {head});
}

int saState(qint64 head) {
    return count("select SaFlag from Yw_SaHead where SaHead_Id=?", {head});
}

int dbState(qint64 head) {
    return count("select DbState from Yw_DbMain where DbMain_ID=?", {head});
}

} // namespace Fx

bool sameQuantities(const QList<double>& a, const QList<double>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6)
            return false;
    return true;
}

// Uses up to 10 significant digits, so {6, 0.3} prints as "[6, 0.3]".
QString quantitiesText(const QList<double>& list) {
    QStringList parts;
    for (double v : list)
        parts << QString::number(v, 'g', 10);
    return "[" + parts.join(", ") + "]";
}
