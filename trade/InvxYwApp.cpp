#include "InvxYwApp.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "StockLedger.h"
#include "VnDbAction.h"
#include <functional>
#include <optional>

namespace {

TInvxYwApp g_invxYwApp;

const QString kNotFound = QStringLiteral("对不起，该单据不存在！");
const QString kAlreadyApproved = QStringLiteral("对不起，该单已审核！");
const QString kNotApproved = QStringLiteral("对不起，该单还没有审核！");
const QString kNoWarehouse = QStringLiteral("对不起，该单没有指定仓库！");
const QString kNoAllocation = QStringLiteral("对不起，该销售单没有明细批次信息！");
const QString kAlreadyConsumed = QStringLiteral("对不起，该单的原材料已经扣减！");

QString emptyValue(const QString& goods, const QString& what) {
    return QStringLiteral("对不起，商品【%1】的%2为空，请先填写！").arg(goods, what);
}

QString batchGone(const QString& goods) {
    return QStringLiteral("对不起，商品【%1】的批次库存记录已不存在，请重新分配批次！").arg(goods);
}

// Thrown after deciding that an operation must not go on; the text is shown.
struct Refusal {
    QString text;
};

[[noreturn]] void refuse(const QString& text) {
    throw Refusal{text};
}

// The connection and the table prefix of one operation.
struct Ctx {
    TDBAction* db;
    QString p;
    QString t(const char* table) const { return p + QLatin1String(table); }
    // Values go in bound, so each statement's text repeats and stays prepared.
    void query(const QString& sql, const QVariantList& params, TVnQuery& q) const {
        db->Query(sql, params, q);
    }
    int exec(const QString& sql, const QVariantList& params) const { return db->Exec(sql, params); }
    QString newId(const char* table, const char* column) const {
        return db->GetTbId(t(table), QLatin1String(column));
    }
};

// A computed number as the ledger keeps it (see StockLedger::Normalized).
QVariant num(double v) {
    return StockLedger::Normalized(v);
}

QString goodsName(const TVnQuery& q, const char* idField) {
    const QString name = q.FieldByName("GoodsName").AsString();
    return name.isEmpty() ? q.FieldByName(idField).AsString() : name;
}

// The same for a line read without its goods' name: the name is read only
// for the message, so the lines' read needs no join with the goods.
QString goodsNameOf(const Ctx& c, const TVnQuery& q, const char* idField) {
    const TVnField goods = q.FieldByName(idField);
    const QString name =
        goods.IsNull() ? QString()
                       : c.db->ScalarQuery("select GoodsName from " + c.t("Jb_Goods") + " where Goods_Id=?",
                                           {goods.AsLargeInt()})
                             .AsString();
    return name.isEmpty() ? goods.AsString() : name;
}

// Runs one operation in one transaction; a refusal or a database error rolls
// it back, is shown and recorded.
bool runOperation(const QString& sMainId, TInvxYwApp::Outcome& outcome,
                  const std::function<void(const Ctx&, qint64)>& body) {
    outcome = {};
    bool ok = false;
    const qint64 id = sMainId.trimmed().toLongLong(&ok);
    try {
        if (!CurDBAction || !CurDBAction->IsOpen())
            throw TDbError(QStringLiteral("数据库连接失败，请检查网络设置！"));
        if (!ok)
            refuse(kNotFound);
        const Ctx c{CurDBAction, TDBAction::Prefix()};
        TDbTransaction tx(c.db);
        body(c, id);
        tx.commit();
        return true;
    } catch (const Refusal& r) {
        outcome.message = r.text;
    } catch (const TDbError& e) {
        outcome.dbFailure = true;
        outcome.message = QStringLiteral("对不起,数据保存失败!\n") + e.userText();
    }
    Msg::warn(outcome.message);
    return false;
}

// The head tables of the stock-moving documents.
struct Head {
    const char* table;
    const char* key;
    const char* state;
};
const Head kInHead{"Yw_InHead", "InHead_ID", "InFlag"};
const Head kSaHead{"Yw_SaHead", "SaHead_Id", "SaFlag"};
const Head kDbHead{"Yw_DbMain", "DbMain_ID", "DbState"};

// The head row, its key bound.
QString headWhere(const Head& h) {
    return QLatin1String(" where ") + QLatin1String(h.key) + "=?";
}

// A condition on the head that the document must meet, and the refusal when it does not.
struct KindTest {
    QString condition;
    QString refusal;
};

KindTest kindTest(TInvxYwApp::InKind kind) {
    switch (kind) {
    case TInvxYwApp::InKind::Production:
        return {QStringLiteral("(Yw_Type is null or Yw_Type=1)"),
                QStringLiteral("对不起，该单不是生产入库单！")};
    case TInvxYwApp::InKind::Purchase:
        return {QStringLiteral("(Yw_Type is null or Yw_Type<>1)"),
                QStringLiteral("对不起，该单不是进货单！")};
    case TInvxYwApp::InKind::Any:
        break;
    }
    return {QStringLiteral("1=1"), QString()};
}

// Tests and changes the state (and tests the kind) in one statement; refuses
// when the document is missing, of another kind, or already in the wanted state.
void changeState(const Ctx& c, const Head& h, qint64 id, bool approve, const QString& user,
                 const KindTest& kind = kindTest(TInvxYwApp::InKind::Any)) {
    const QString state = QLatin1String(h.state);
    QString sql = "update " + c.t(h.table) + " set " + state;
    QVariantList params;
    // The server's date, read in the update itself rather than by a statement of its own.
    if (approve) {
        sql += "=1,Shr=?,sh_date=" + c.db->Dialect().currentDateSql() + headWhere(h) + " and (" + state +
               "=0 or " + state + " is null)";
        params << StockLedger::BoundText(user) << id;
    } else {
        sql += "=0,Shr='',sh_date=null" + headWhere(h) + " and " + state + "=1";
        params << id;
    }
    if (c.exec(sql + " and " + kind.condition, params) > 0)
        return;
    TVnQuery q;
    c.query("select case when " + kind.condition + " then 1 else 0 end from " + c.t(h.table) + headWhere(h),
            {id}, q);
    q.First();
    if (q.IsEmpty())
        refuse(kNotFound);
    refuse(q.Field(0).AsInteger() == 0 ? kind.refusal : approve ? kAlreadyApproved : kNotApproved);
}

// Locks the head row and returns its state; refuses when it is missing.
int lockedState(const Ctx& c, const Head& h, qint64 id) {
    TVnQuery q;
    c.query("select " + QLatin1String(h.state) + " from " + c.t(h.table) + headWhere(h) +
                c.db->Dialect().forUpdate(),
            {id}, q);
    if (q.IsEmpty())
        refuse(kNotFound);
    q.First();
    return q.Field(0).AsInteger();
}

// The head's state as read with the document's lines in `q` (its state
// column, the head locked by that read), or from the head alone when the
// document has no lines; refuses when it is missing.
int stateWithLines(const Ctx& c, const Head& h, qint64 id, TVnQuery& q) {
    q.First();
    return q.IsEmpty() ? lockedState(c, h, id) : q.FieldByName(QLatin1String(h.state)).AsInteger();
}

// 1 when line `lineKey` has allocation rows of `objType`, else 0; one index
// probe per line. Written as a scalar read, not "exists": PostgreSQL may run
// an "exists" by hashing every allocation row of the type, and that history
// only grows.
QString hasAllocationRows(const Ctx& c, const char* objType, const char* lineKey) {
    return "coalesce((select 1 from " + c.t("Yw_KcData_Change") + " u where u.ObjType='" +
           QLatin1String(objType) + "' and u.ObjId=" + QLatin1String(lineKey) + " limit 1),0)";
}

using StockLedger::LedgerSet;

template <typename Line> QList<LedgerSet::Place> placesOf(const QList<Line>& lines) {
    QList<LedgerSet::Place> places;
    for (const Line& l : lines)
        places.append({l.goods, l.posi});
    return places;
}

// A set of allocation rows ("SA" or "SC") to insert with consecutive keys.
class AllocationRows {
public:
    void add(qint64 objId, int row, double useNum) { m_rows.append({objId, row, useNum}); }
    void insert(const Ctx& c, const QString& objType, const LedgerSet& set) const {
        if (m_rows.isEmpty())
            return;
        qint64 next = StockLedger::DrawIds(c.db, c.p, "Yw_KcData_Change", "KcChangeId", int(m_rows.size()));
        const QString into = c.t("Yw_KcData_Change") +
                             "(KcChangeId,ObjType,ObjId,KcId_Change,UseNum,KcPc_Change,GoodsId_Change)";
        // A few thousand rows at a time: the bound values of all the rows of a
        // large document would take some hundred megabytes.
        constexpr qsizetype kRowsAtATime = 2000;
        for (qsizetype from = 0; from < m_rows.size(); from += kRowsAtATime) {
            QList<QVariantList> values;
            // The batch code and goods of the taken row go along, so a withdrawal
            // can recreate the row when it has been deleted meanwhile.
            for (const Item& r : m_rows.mid(from, kRowsAtATime)) {
                const LedgerSet::Row& taken = set.At(r.row);
                values.append({next++, objType, r.objId, taken.id, num(r.useNum),
                               StockLedger::BoundText(taken.pc), taken.goods});
            }
            StockLedger::InsertRows(c.db, into, 7, values);
        }
    }

private:
    struct Item {
        qint64 objId;
        int row;
        double useNum;
    };
    QList<Item> m_rows;
};

// Takes `need` from the rows in order: a row holding more than the rest, or
// the last row, takes the rest (and may go below zero); a row holding exactly
// the rest while more rows follow leaves a zero-quantity allocation on the next.
// Returns the cost.
double takeInOrder(LedgerSet& set, const QList<int>& rows, double need, bool moveStock,
                   const std::function<void(int row, double take)>& allocate) {
    double cost = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        const double onHand = set.At(row).num;
        const bool rest = onHand > need || i == rows.size() - 1;
        const double take = rest ? need : onHand;
        allocate(row, take);
        if (moveStock)
            set.Add(row, -take);
        cost += set.At(row).price.value_or(0) * take;
        if (rest)
            break;
        need = StockLedger::Normalized(need - onHand);
    }
    return cost;
}

// One value per key, the last given winning: a later line of a document
// overrides an earlier one.
QList<QPair<qint64, QVariant>> lastPerKey(const QList<QPair<qint64, QVariant>>& values) {
    QHash<qint64, QVariant> last;
    for (const auto& [key, value] : values)
        last.insert(key, value);
    QList<QPair<qint64, QVariant>> result;
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

QList<int> positiveRows(const LedgerSet& set, qint64 goods, qint64 posi) {
    QList<int> rows;
    for (int row : set.RowsOf(goods, posi))
        if (set.At(row).num > 0)
            rows << row;
    return rows;
}

// ---------------------------------------------------------------- purchase and production lines

struct InLine {
    qint64 detail = 0;
    qint64 goods = 0;
    qint64 posi = 0;
    QString pc;
    double num = 0;
    double price = 0;
};

// With pricesUnlessProduction, each line needs a price unless the document
// is a production receipt, whose cost comes from the materials it consumes
// (ScSh_SetYlData).
QList<InLine> readInLines(const Ctx& c, qint64 id, bool pricesUnlessProduction) {
    TVnQuery q;
    c.query("select a.InDetail_Id,a.GoodsId_In,a.InPc,a.InNum,a.In_Price,b.PosiId_In,b.Yw_Type from " +
                c.t("Yw_InDetail") + " a join " + c.t("Yw_InHead") +
                " b on a.InMain_Id=b.InHead_ID where a.InMain_Id=? order by a.InDetail_Id",
            {id}, q);
    QList<InLine> lines;
    for (q.First(); !q.Eof(); q.Next()) {
        const bool needPrice = pricesUnlessProduction && q.FieldByName("Yw_Type").AsInteger() != 1;
        if (q.FieldByName("PosiId_In").IsNull())
            refuse(kNoWarehouse);
        if (q.FieldByName("InNum").IsNull())
            refuse(emptyValue(goodsNameOf(c, q, "GoodsId_In"), QStringLiteral("数量")));
        if (needPrice && q.FieldByName("In_Price").IsNull())
            refuse(emptyValue(goodsNameOf(c, q, "GoodsId_In"), QStringLiteral("单价")));
        lines.append({q.FieldByName("InDetail_Id").AsLargeInt(), q.FieldByName("GoodsId_In").AsLargeInt(),
                      q.FieldByName("PosiId_In").AsLargeInt(), q.FieldByName("InPc").AsString(),
                      q.FieldByName("InNum").AsFloat(), q.FieldByName("In_Price").AsFloat()});
    }
    return lines;
}

// ---------------------------------------------------------------- production receipt consumption

struct BomLine {
    qint64 material = 0;
    double useNum = 0;
    double unit2Num = 0;
};

struct ProductLine {
    qint64 detail = 0;
    qint64 goods = 0;
    qint64 posi = 0;
    double num = 0;
    QList<BomLine> bom;
};

// The lines of production receipt `id` with their bills of materials, the
// head locked; refuses unless the receipt is approved. `consumed`: whether
// a line has consumed raw materials already.
QList<ProductLine> readProductLines(const Ctx& c, qint64 id, bool* consumed) {
    // One row per line and material: the state, the consumption and the
    // bills come with the lines, not from statements of their own. The join
    // on the product (b) leaves out lines whose goods no longer exist.
    TVnQuery q;
    c.query("select a.InDetail_Id,a.GoodsId_In,a.InNum,c.PosiId_In,c.InFlag," +
                hasAllocationRows(c, "SC", "a.InDetail_Id") +
                " as Consumed,m.GoodsId_Yl_Bom,m.UseNum,g.GoodsName,g.Unit2_Num from " + c.t("Yw_InDetail") +
                " a join " + c.t("Yw_InHead") + " c on a.InMain_Id=c.InHead_ID join " + c.t("Jb_Goods") +
                " b on b.Goods_Id=a.GoodsId_In left join " + c.t("Jb_GoodsBom") +
                " m on m.GoodsId_Cp_Bom=a.GoodsId_In left join " + c.t("Jb_Goods") +
                " g on g.Goods_Id=m.GoodsId_Yl_Bom where a.InMain_Id=? order by a.InDetail_Id,m.gBom_Id" +
                c.db->Dialect().forUpdateOf("c"),
            {id}, q);
    if (stateWithLines(c, kInHead, id, q) != 1)
        refuse(kNotApproved);
    QList<ProductLine> lines;
    QString bomRefusal; // given after the lines' own checks
    *consumed = false;
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 detail = q.FieldByName("InDetail_Id").AsLargeInt();
        if (lines.isEmpty() || lines.last().detail != detail) {
            *consumed = *consumed || q.FieldByName("Consumed").AsInteger() == 1;
            if (q.FieldByName("PosiId_In").IsNull())
                refuse(kNoWarehouse);
            if (q.FieldByName("InNum").IsNull())
                refuse(emptyValue(goodsNameOf(c, q, "GoodsId_In"), QStringLiteral("数量")));
            lines.append({detail,
                          q.FieldByName("GoodsId_In").AsLargeInt(),
                          q.FieldByName("PosiId_In").AsLargeInt(),
                          q.FieldByName("InNum").AsFloat(),
                          {}});
        }
        if (q.FieldByName("GoodsId_Yl_Bom").IsNull())
            continue; // a product without a bill of materials
        if (q.FieldByName("UseNum").IsNull() && bomRefusal.isEmpty())
            bomRefusal = emptyValue(goodsName(q, "GoodsId_Yl_Bom"), QStringLiteral("用量"));
        lines.last().bom.append({q.FieldByName("GoodsId_Yl_Bom").AsLargeInt(),
                                 q.FieldByName("UseNum").AsFloat(), q.FieldByName("Unit2_Num").AsFloat()});
    }
    if (!bomRefusal.isEmpty())
        refuse(bomRefusal);
    return lines;
}

// ---------------------------------------------------------------- transfer and sales lines

struct MoveLine {
    qint64 goods = 0;
    qint64 posiIn = 0;
    qint64 posiOut = 0;
    QString pc;
    double num = 0;
};

// The unit cost of a batch, so a row created by moving its stock elsewhere
// keeps the goods' value; empty when the batch is not there.
std::optional<double> unitCostOf(const LedgerSet& set, qint64 goods, qint64 posi, const QString& pc) {
    const int row = set.Find(goods, posi, pc);
    return row < 0 ? std::nullopt : set.At(row).price;
}

QList<MoveLine> readMoveLines(const Ctx& c, qint64 id) {
    TVnQuery q;
    c.query("select GoodsId_Db,GoodsPc_Db,DbNum,PosiId_In,PosiId_Out,GoodsName from " +
                c.t("V_Yw_DbData_Detail") + " where DbMainId_Detail=? order by DbDetail_Id",
            {id}, q);
    QList<MoveLine> lines;
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName("PosiId_In").IsNull() || q.FieldByName("PosiId_Out").IsNull())
            refuse(kNoWarehouse);
        if (q.FieldByName("DbNum").IsNull())
            refuse(emptyValue(goodsName(q, "GoodsId_Db"), QStringLiteral("数量")));
        lines.append({q.FieldByName("GoodsId_Db").AsLargeInt(), q.FieldByName("PosiId_In").AsLargeInt(),
                      q.FieldByName("PosiId_Out").AsLargeInt(), q.FieldByName("GoodsPc_Db").AsString(),
                      q.FieldByName("DbNum").AsFloat()});
    }
    return lines;
}

// An allocation row and the batch it points to: goods, warehouse and batch
// code of the ledger row, or, when that row is gone, as the allocation
// recorded them (goods 0 when unknown) with the document's warehouse.
struct Allocation {
    qint64 change = 0;
    qint64 batch = 0;
    bool batchExists = false;
    qint64 goods = 0;
    qint64 posi = 0;
    QString pc;
    double useNum = 0;
    QString name;
    bool madeForSale = false; // see madeForSaleTest
};

QString saleLinesOf(const Ctx& c) {
    return "select SaDetail_Id from " + c.t("Yw_SaDetail") + " where SaMain_Id=?";
}

QString receiptLinesOf(const Ctx& c) {
    return "select InDetail_Id from " + c.t("Yw_InDetail") + " where InMain_Id=?";
}

// Whether ledger row k is an empty batch row that the allocation of a sales
// document (bound once) made for goods never held in its warehouse: no stock,
// no cost, no batch code, and no other document's allocation points at it.
QString madeForSaleTest(const Ctx& c) {
    return " k.KcNum=0 and k.KcInPrice is null and k.Pc='' and not exists (select 1 from " +
           c.t("Yw_KcData_Change") +
           " o where o.KcId_Change=k.KcData_Id and not (o.ObjType='SA' and o.ObjId in (" + saleLinesOf(c) +
           ")))";
}

// Appends the allocation rows read by `q`, refusing one without a quantity.
void appendAllocations(TVnQuery& q, QList<Allocation>& rows) {
    for (q.First(); !q.Eof(); q.Next()) {
        const QString name = goodsName(q, "KcId_Change");
        if (q.FieldByName("UseNum").IsNull())
            refuse(emptyValue(name, QStringLiteral("数量")));
        rows.append({q.FieldByName("KcChangeId").AsLargeInt(), q.FieldByName("KcId_Change").AsLargeInt(),
                     !q.FieldByName("KcData_Id").IsNull(), q.FieldByName("TakenGoods").AsLargeInt(),
                     q.FieldByName("TakenPosi").AsLargeInt(), q.FieldByName("TakenPc").AsString(),
                     q.FieldByName("UseNum").AsFloat(), name, q.FieldByName("MadeForSale").AsInteger() == 1});
    }
}

// The allocation rows of production receipt `id`'s lines.
QList<Allocation> readReceiptAllocations(const Ctx& c, qint64 id) {
    // The goods is named after the ledger row, else the recorded goods, else
    // the line; a consumed raw material is known only from what the
    // allocation recorded.
    const QString lineGoods = "(select GoodsId_In from " + c.t("Yw_InDetail") + " where InDetail_Id=a.ObjId)";
    const QString headPosi = "(select h.PosiId_In from " + c.t("Yw_InHead") + " h join " +
                             c.t("Yw_InDetail") +
                             " d on d.InMain_Id=h.InHead_ID where d.InDetail_Id=a.ObjId)";
    TVnQuery q;
    c.query(
        "select a.KcChangeId,a.KcId_Change,a.UseNum,k.KcData_Id,coalesce(k.GoodsId_Kc,a.GoodsId_Change) as "
        "TakenGoods,coalesce(k.PosiId_Kc," +
            headPosi +
            ") as TakenPosi,coalesce(k.Pc,a.KcPc_Change,'') as TakenPc,g.GoodsName,0 as MadeForSale from " +
            c.t("Yw_KcData_Change") + " a left join " + c.t("Yw_KcData") +
            " k on k.KcData_Id=a.KcId_Change left join " + c.t("Jb_Goods") +
            " g on g.Goods_Id=coalesce(k.GoodsId_Kc,a.GoodsId_Change," + lineGoods +
            ") where a.ObjType='SC' and a.ObjId in (" + receiptLinesOf(c) + ") order by a.KcChangeId",
        {id}, q);
    QList<Allocation> rows;
    appendAllocations(q, rows);
    return rows;
}

// The keys of sales document `id`'s lines, in line order.
QList<qint64> saleLineKeys(const Ctx& c, qint64 id) {
    TVnQuery q;
    c.query("select SaDetail_Id from " + c.t("Yw_SaDetail") + " where SaMain_Id=? order by SaDetail_Id", {id},
            q);
    QList<qint64> keys;
    for (q.First(); !q.Eof(); q.Next())
        keys << q.Field(0).AsLargeInt();
    return keys;
}

// The allocation rows of sales document `id`. Driven from the document's
// lines, each probing the allocation index: a sub-select of the lines let the
// planner walk every sales allocation row, so the read grew with the ledger.
// "cross join" keeps that order on SQLite, which has no statistics to choose
// it by; PostgreSQL plans it as any inner join.
QList<Allocation> readSaleAllocations(const Ctx& c, qint64 id) {
    // The goods is named after the ledger row, else the recorded goods, else
    // the line; the batch rows the allocation made are marked in the same read.
    const QString takenGoods = QStringLiteral("coalesce(k.GoodsId_Kc,a.GoodsId_Change,d.GoodsId_Sa)");
    TVnQuery q;
    c.query(
        "select a.KcChangeId,a.KcId_Change,a.UseNum,k.KcData_Id," + takenGoods +
            " as TakenGoods,coalesce(k.PosiId_Kc,h.PosiId_Sa) as TakenPosi,coalesce(k.Pc,a.KcPc_Change,'') "
            "as TakenPc,(select GoodsName from " +
            c.t("Jb_Goods") + " where Goods_Id=" + takenGoods + ") as GoodsName,case when" +
            madeForSaleTest(c) + " then 1 else 0 end as MadeForSale from " + c.t("Yw_SaDetail") +
            " d cross join " + c.t("Yw_KcData_Change") + " a left join " + c.t("Yw_KcData") +
            " k on k.KcData_Id=a.KcId_Change left join " + c.t("Yw_SaHead") +
            " h on h.SaHead_Id=d.SaMain_Id where d.SaMain_Id=? and a.ObjType='SA' and "
            "a.ObjId=d.SaDetail_Id order by a.KcChangeId",
        {id, id}, q);
    QList<Allocation> rows;
    appendAllocations(q, rows);
    return rows;
}

// Removes the batch rows that the allocation of sales document `id` (line
// keys `lines`) made (see madeForSaleTest), then the allocation rows: a
// document deleted or allocated again leaves no batch behind.
void dropSaleAllocations(const Ctx& c, qint64 id, const QList<qint64>& lines) {
    const QList<QVariantList> slices = StockLedger::PaddedSlices(lines);
    // The batches first: the test looks at the allocation rows pointing at them.
    for (const QVariantList& keys : slices)
        c.exec("delete from " + c.t("Yw_KcData") + " where KcData_Id in (select k.KcData_Id from " +
                   c.t("Yw_KcData_Change") + " a join " + c.t("Yw_KcData") +
                   " k on k.KcData_Id=a.KcId_Change where a.ObjType='SA' and a.ObjId in (" +
                   StockLedger::Placeholders(int(keys.size())) + ") and" + madeForSaleTest(c) + ")",
               keys + QVariantList{id});
    for (const QVariantList& keys : slices)
        c.exec("delete from " + c.t("Yw_KcData_Change") + " where ObjType='SA' and ObjId in (" +
                   StockLedger::Placeholders(int(keys.size())) + ")",
               keys);
}

// Moves the allocated quantities out of their batches (an approval; refuses
// when a batch is gone, the document must be allocated again). Loads the
// warehouses the rows take from and, for the tidy that follows, those where
// the goods hold a negative row: a tidy changes no other warehouse.
void takeAllocations(const Ctx& c, LedgerSet& set, const QList<Allocation>& rows) {
    QList<qint64> goods;
    QList<LedgerSet::Place> places;
    for (const Allocation& a : rows) {
        if (!a.batchExists)
            refuse(batchGone(a.name));
        goods << a.goods;
        places.append({a.goods, a.posi});
    }
    set.Load(places + StockLedger::PlacesWithNegativeRows(c.db, c.p, goods), true);
    for (const Allocation& a : rows) {
        const int row = set.FindId(a.batch);
        if (row < 0)
            refuse(batchGone(a.name));
        set.Add(row, -a.useNum);
    }
}

// Moves the allocated quantities back into their batches (a withdrawal). A
// batch row deleted meanwhile is made again by goods, warehouse and batch
// code, as purchases and transfers do, so the document can always be
// withdrawn. Returns the allocation rows that now point to another row
// (allocation key -> set row).
QList<QPair<qint64, int>> giveBackAllocations(LedgerSet& set, const QList<Allocation>& rows) {
    QList<LedgerSet::Place> places;
    for (const Allocation& a : rows) {
        if (a.goods == 0)
            refuse(batchGone(a.name));
        places.append({a.goods, a.posi});
    }
    set.Load(places, true);
    QList<QPair<qint64, int>> moved;
    for (const Allocation& a : rows) {
        const int row = a.batchExists ? set.FindId(a.batch) : -1;
        if (row >= 0) {
            set.Add(row, a.useNum);
            continue;
        }
        moved.append({a.change, set.AddToBatch(a.goods, a.posi, a.pc, a.useNum, std::nullopt)});
    }
    return moved;
}

// Points allocation rows at the rows that replaced their deleted batches, so
// approving the document again takes from them (after Flush: new rows have keys).
void repointAllocations(const Ctx& c, const LedgerSet& set, const QList<QPair<qint64, int>>& moved) {
    QList<QPair<qint64, QVariant>> batches;
    for (const auto& [change, row] : moved)
        batches.append({change, set.At(row).id});
    StockLedger::UpdateByKey(c.db, c.t("Yw_KcData_Change"), "KcId_Change", "integer", "KcChangeId", batches);
}

struct SaleLine {
    qint64 detail = 0;
    qint64 goods = 0;
    qint64 posi = 0;
    double num = 0;
    bool allocated = false; // has allocation rows already
};

// The lines of sales document `id` to allocate, the head locked; refuses
// when the document is missing or approved.
QList<SaleLine> readSaleLines(const Ctx& c, qint64 id) {
    // The state comes with the lines, not from a statement of its own.
    TVnQuery q;
    c.query("select d.SaDetail_Id,d.GoodsId_Sa,h.PosiId_Sa,d.SaNum,h.SaFlag," +
                hasAllocationRows(c, "SA", "d.SaDetail_Id") + " as Allocated from " + c.t("Yw_SaDetail") +
                " d join " + c.t("Yw_SaHead") +
                " h on h.SaHead_Id=d.SaMain_Id where d.SaMain_Id=? order by d.SaDetail_Id" +
                c.db->Dialect().forUpdateOf("h"),
            {id}, q);
    // Reallocating an approved document would change what its withdrawal gives back.
    if (stateWithLines(c, kSaHead, id, q) == 1)
        refuse(kAlreadyApproved);
    QList<SaleLine> lines;
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName("PosiId_Sa").IsNull())
            refuse(kNoWarehouse);
        if (q.FieldByName("SaNum").IsNull())
            refuse(emptyValue(goodsNameOf(c, q, "GoodsId_Sa"), QStringLiteral("数量")));
        lines.append({q.FieldByName("SaDetail_Id").AsLargeInt(), q.FieldByName("GoodsId_Sa").AsLargeInt(),
                      q.FieldByName("PosiId_Sa").AsLargeInt(), q.FieldByName("SaNum").AsFloat(),
                      q.FieldByName("Allocated").AsInteger() == 1});
    }
    return lines;
}

// Allocates one sales line first-in first-out and returns its cost.
double allocateLine(LedgerSet& set, const SaleLine& line, AllocationRows& out) {
    const auto allocate = [&](int row, double take) { out.add(line.detail, row, take); };
    const QList<int> positive = positiveRows(set, line.goods, line.posi);
    if (!positive.isEmpty())
        return takeInOrder(set, positive, line.num, false, allocate);
    // No positive batch: the whole quantity goes to the newest batch, or to a
    // new row holding exactly that quantity when the goods has none here.
    const QList<int> all = set.RowsOf(line.goods, line.posi);
    int row = all.isEmpty() ? -1 : all.last();
    // A goods never held here gets an empty batch row: no stock shows before
    // the approval, which fills it with what it takes (see Sa_Sh).
    if (row < 0)
        row = set.Create(line.goods, line.posi, QString(), std::nullopt);
    allocate(row, line.num);
    return set.At(row).price.value_or(0) * line.num;
}

} // namespace

TInvxYwApp* CurInvxYwApp = &g_invxYwApp;

void DropSaleAllocations(TDBAction* db, qint64 saleId) {
    const Ctx c{db, TDBAction::Prefix()};
    dropSaleAllocations(c, saleId, saleLineKeys(c, saleId));
}

bool TInvxYwApp::In_Sh(const QString& sMainId, InKind kind) {
    m_newBatchesHead = 0;
    m_newBatches.clear();
    QHash<qint64, qint64> created;
    const bool ok = runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kInHead, id, true, m_userName, kindTest(kind));
        const QList<InLine> lines = readInLines(c, id, true);
        LedgerSet set(c.db, c.p);
        set.Load(placesOf(lines), true);
        QHash<qint64, int> newRows;            // receipt line -> new batch
        QList<QPair<qint64, QVariant>> lastIn; // a new batch sets the goods' last purchase price
        for (const InLine& l : lines) {
            bool isNew = false;
            const int row = set.AddToBatch(l.goods, l.posi, l.pc, l.num, l.price, &isNew);
            if (!isNew)
                continue;
            newRows.insert(l.detail, row);
            lastIn.append({l.goods, num(l.price)});
        }
        set.Flush();
        // The last new batch of a goods wins.
        StockLedger::UpdateByKey(c.db, c.t("Jb_Goods"), "LastIn_Price", "double precision", "Goods_Id",
                                 lastPerKey(lastIn));
        for (auto it = newRows.cbegin(); it != newRows.cend(); ++it)
            created.insert(it.key(), set.At(it.value()).id);
        m_newBatchesHead = id;
    });
    if (ok)
        m_newBatches = created;
    else
        m_newBatchesHead = 0;
    return ok;
}

bool TInvxYwApp::In_UnSh(const QString& sMainId, InKind kind) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kInHead, id, false, m_userName, kindTest(kind));
        const QList<InLine> lines = readInLines(c, id, false);
        LedgerSet set(c.db, c.p);
        set.Load(placesOf(lines), true);
        // A batch that is gone (edited in the stock data form) becomes a
        // negative row: the stock still leaves.
        for (const InLine& l : lines)
            set.AddToBatch(l.goods, l.posi, l.pc, -l.num, std::nullopt);
        set.Flush();
    });
}

bool TInvxYwApp::ScSh_SetYlData(const QString& sScdId) {
    QHash<qint64, qint64> newBatches;
    if (m_newBatchesHead != 0 && QString::number(m_newBatchesHead) == sScdId.trimmed())
        newBatches = m_newBatches;
    m_newBatchesHead = 0;
    m_newBatches.clear();
    return runOperation(sScdId, m_outcome, [&](const Ctx& c, qint64 id) {
        bool consumedBefore = false;
        const QList<ProductLine> lines = readProductLines(c, id, &consumedBefore);
        if (consumedBefore)
            refuse(kAlreadyConsumed);
        QList<LedgerSet::Place> materials;
        for (const ProductLine& l : lines)
            for (const BomLine& b : l.bom)
                materials.append({b.material, l.posi});
        LedgerSet set(c.db, c.p);
        set.Load(materials, true);
        AllocationRows consumed;
        QList<QPair<qint64, QVariant>> unitCosts, batchCosts, lastIn;
        for (const ProductLine& l : lines) {
            std::optional<double> lineCost;
            for (const BomLine& b : l.bom) {
                const QList<int> rows = positiveRows(set, b.material, l.posi);
                if (rows.isEmpty())
                    continue; // nothing of it in this warehouse: not consumed
                const double need =
                    StockLedger::RoundThousandths(b.useNum * l.num / (b.unit2Num == 0 ? 1 : b.unit2Num));
                lineCost = lineCost.value_or(0) +
                           takeInOrder(set, rows, need, true,
                                       [&](int row, double take) { consumed.add(l.detail, row, take); });
            }
            if (!lineCost || l.num == 0)
                continue; // nothing consumed: In_Price stays as it was
            // In_Price stays a unit price: the line's own material cost per product.
            const QVariant unitCost = num(*lineCost / l.num);
            unitCosts.append({l.detail, unitCost});
            if (newBatches.contains(l.detail)) {
                batchCosts.append({newBatches.value(l.detail), unitCost});
                lastIn.append({l.goods, unitCost});
            }
        }
        set.Flush();
        consumed.insert(c, "SC", set);
        const QString number = QStringLiteral("double precision");
        StockLedger::UpdateByKey(c.db, c.t("Yw_InDetail"), "In_Price", number, "InDetail_Id", unitCosts);
        StockLedger::UpdateByKey(c.db, c.t("Yw_KcData"), "KcInPrice", number, "KcData_Id", batchCosts);
        // The last new batch of a goods wins, as in In_Sh.
        StockLedger::UpdateByKey(c.db, c.t("Jb_Goods"), "LastIn_Price", number, "Goods_Id",
                                 lastPerKey(lastIn));
    });
}

bool TInvxYwApp::ScUnSh_SetYlData(const QString& sScdId) {
    return runOperation(sScdId, m_outcome, [&](const Ctx& c, qint64 id) {
        if (lockedState(c, kInHead, id) == 1)
            refuse(kAlreadyApproved);
        LedgerSet set(c.db, c.p);
        giveBackAllocations(set, readReceiptAllocations(c, id));
        set.Flush();
        c.exec("delete from " + c.t("Yw_KcData_Change") + " where ObjType='SC' and ObjId in (" +
                   receiptLinesOf(c) + ")",
               {id});
    });
}

bool TInvxYwApp::Move_Sh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kDbHead, id, true, m_userName);
        const QList<MoveLine> lines = readMoveLines(c, id);
        QList<LedgerSet::Place> places;
        for (const MoveLine& l : lines)
            places << LedgerSet::Place{l.goods, l.posiIn} << LedgerSet::Place{l.goods, l.posiOut};
        LedgerSet set(c.db, c.p);
        set.Load(places, true);
        for (const MoveLine& l : lines) {
            const std::optional<double> cost = unitCostOf(set, l.goods, l.posiOut, l.pc);
            set.AddToBatch(l.goods, l.posiIn, l.pc, l.num, cost);
            set.AddToBatch(l.goods, l.posiOut, l.pc, -l.num, std::nullopt);
        }
        set.Flush();
    });
}

bool TInvxYwApp::Move_UnSh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kDbHead, id, false, m_userName);
        const QList<MoveLine> lines = readMoveLines(c, id);
        QList<LedgerSet::Place> places;
        for (const MoveLine& l : lines)
            places << LedgerSet::Place{l.goods, l.posiIn} << LedgerSet::Place{l.goods, l.posiOut};
        LedgerSet set(c.db, c.p);
        set.Load(places, true);
        // A batch row that is gone is created again, so the withdrawal always
        // moves the stock back.
        for (const MoveLine& l : lines) {
            const std::optional<double> cost = unitCostOf(set, l.goods, l.posiIn, l.pc);
            set.AddToBatch(l.goods, l.posiIn, l.pc, -l.num, std::nullopt);
            set.AddToBatch(l.goods, l.posiOut, l.pc, l.num, cost);
        }
        set.Flush();
    });
}

bool TInvxYwApp::Sa_SetDetail(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        const QList<SaleLine> lines = readSaleLines(c, id);
        QList<qint64> keys;
        bool allocatedBefore = false;
        for (const SaleLine& l : lines) {
            keys << l.detail;
            allocatedBefore = allocatedBefore || l.allocated;
        }
        // A first allocation has nothing to drop: two statements fewer.
        if (allocatedBefore)
            dropSaleAllocations(c, id, keys);
        LedgerSet set(c.db, c.p);
        set.Load(placesOf(lines), false); // nothing moves: no stock is locked
        AllocationRows allocated;
        QList<QPair<qint64, QVariant>> costs;
        // Each line carries its own cost, never that of the lines before it.
        for (const SaleLine& l : lines)
            costs.append({l.detail, num(allocateLine(set, l, allocated))});
        set.Flush();
        allocated.insert(c, "SA", set);
        StockLedger::UpdateByKey(c.db, c.t("Yw_SaDetail"), "TIn_Price", "double precision", "SaDetail_Id",
                                 costs);
    });
}

QString TInvxYwApp::CheckCanSaSh(const QString& sMainId) {
    bool ok = false;
    const qint64 id = sMainId.trimmed().toLongLong(&ok);
    if (!ok || !CurDBAction || !CurDBAction->IsOpen())
        return QString();
    const QString p = TDBAction::Prefix();
    // Only the document's goods are summed: the stock of each goods in the
    // document's warehouse, positive and negative batches netted.
    TVnQuery q;
    CurDBAction->Query("select a.GoodsName from " + p +
                           "Jb_Goods a,(select d.GoodsId_Sa,h.PosiId_Sa,sum(d.SaNum) as "
                           "CurSaNum,min(d.SaDetail_Id) as FirstLine from " +
                           p + "Yw_SaDetail d," + p +
                           "Yw_SaHead h where d.SaMain_Id=? and d.SaMain_Id=h.SaHead_Id group by "
                           "d.GoodsId_Sa,h.PosiId_Sa) b where "
                           "a.Goods_Id=b.GoodsId_Sa and b.CurSaNum>coalesce((select sum(k.KcNum) from " +
                           p +
                           "Yw_KcData k where k.GoodsId_Kc=b.GoodsId_Sa and k.PosiId_Kc=b.PosiId_Sa),0) "
                           "order by b.FirstLine",
                       {id}, q);
    q.First();
    return q.IsEmpty() ? QString() : q.FieldByName("GoodsName").AsString();
}

bool TInvxYwApp::Sa_Sh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kSaHead, id, true, m_userName);
        const QList<Allocation> rows = readSaleAllocations(c, id);
        if (rows.isEmpty())
            refuse(kNoAllocation);
        LedgerSet set(c.db, c.p);
        takeAllocations(c, set, rows);
        // Sold from a batch the allocation made: it ends at 0, not below.
        for (const Allocation& a : rows)
            if (a.madeForSale)
                set.Add(set.FindId(a.batch), a.useNum);
        // The tidy works on the rows just locked, so it commits or rolls back
        // with the approval.
        StockLedger::Tidy(set, set.Goods());
        set.Flush();
    });
}

bool TInvxYwApp::Sa_UnSh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kSaHead, id, false, m_userName);
        LedgerSet set(c.db, c.p);
        const auto moved = giveBackAllocations(set, readSaleAllocations(c, id));
        set.Flush();
        repointAllocations(c, set, moved);
    });
}
