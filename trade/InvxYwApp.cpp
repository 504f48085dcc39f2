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
    void query(const QString& sql, TVnQuery& q) const { db->Query(sql, {}, q); }
    int exec(const QString& sql) const { return db->Exec(sql); }
    QString newId(const char* table, const char* column) const {
        return db->GetTbId(t(table), QLatin1String(column));
    }
};

QString num(double v) {
    return SqlValue::Number(v);
}

QString key(qint64 v) {
    return SqlValue::Integer(v);
}

QString goodsName(const TVnQuery& q, const char* idField) {
    const QString name = q.FieldByName("GoodsName").AsString();
    return name.isEmpty() ? q.FieldByName(idField).AsString() : name;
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
        outcome.message = QStringLiteral("对不起,数据保存失败!\n") + e.message();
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

QString headWhere(const Head& h, qint64 id) {
    return QLatin1String(" where ") + QLatin1String(h.key) + "=" + key(id);
}

// Tests and changes the state in one statement; refuses when the document is
// missing or already in the wanted state.
void changeState(const Ctx& c, const Head& h, qint64 id, bool approve, const QString& user) {
    const QString state = QLatin1String(h.state);
    QString sql = "update " + c.t(h.table) + " set " + state;
    if (approve)
        sql += "=1,Shr=" + SqlValue::Quoted(user) + ",sh_date=" + c.db->FormatDate(c.db->GetServerTime()) +
               headWhere(h, id) + " and (" + state + "=0 or " + state + " is null)";
    else
        sql += "=0,Shr='',sh_date=null" + headWhere(h, id) + " and " + state + "=1";
    if (c.exec(sql) > 0)
        return;
    TVnQuery q;
    c.query("select " + state + " from " + c.t(h.table) + headWhere(h, id), q);
    refuse(q.IsEmpty() ? kNotFound : approve ? kAlreadyApproved : kNotApproved);
}

// Locks the head row and returns its state; refuses when it is missing.
int lockedState(const Ctx& c, const Head& h, qint64 id) {
    TVnQuery q;
    c.query("select " + QLatin1String(h.state) + " from " + c.t(h.table) + headWhere(h, id) +
                c.db->Dialect().forUpdate(),
            q);
    if (q.IsEmpty())
        refuse(kNotFound);
    q.First();
    return q.Field(0).AsInteger();
}

// ---------------------------------------------------------------- purchase and production lines

struct InLine {
    qint64 detail = 0;
    qint64 goods = 0;
    qint64 posi = 0;
    QString pc;
    QString name;
    double num = 0;
    double price = 0;
};

QList<InLine> readInLines(const Ctx& c, qint64 id, bool needPrice) {
    TVnQuery q;
    c.query("select a.InDetail_Id,a.GoodsId_In,a.InPc,a.InNum,a.In_Price,b.PosiId_In,g.GoodsName from " +
                c.t("Yw_InDetail") + " a join " + c.t("Yw_InHead") +
                " b on a.InMain_Id=b.InHead_ID left join " + c.t("Jb_Goods") +
                " g on g.Goods_Id=a.GoodsId_In where a.InMain_Id=" + key(id) + " order by a.InDetail_Id",
            q);
    QList<InLine> lines;
    for (q.First(); !q.Eof(); q.Next()) {
        InLine l;
        l.detail = q.FieldByName("InDetail_Id").AsLargeInt();
        l.goods = q.FieldByName("GoodsId_In").AsLargeInt();
        l.name = goodsName(q, "GoodsId_In");
        if (q.FieldByName("PosiId_In").IsNull())
            refuse(kNoWarehouse);
        if (q.FieldByName("InNum").IsNull())
            refuse(emptyValue(l.name, QStringLiteral("数量")));
        if (needPrice && q.FieldByName("In_Price").IsNull())
            refuse(emptyValue(l.name, QStringLiteral("单价")));
        l.posi = q.FieldByName("PosiId_In").AsLargeInt();
        l.pc = q.FieldByName("InPc").AsString();
        l.num = q.FieldByName("InNum").AsFloat();
        l.price = q.FieldByName("In_Price").AsFloat();
        lines << l;
    }
    return lines;
}

template <typename Line> QList<qint64> goodsOf(const QList<Line>& lines) {
    QList<qint64> goods;
    for (const Line& l : lines)
        goods << l.goods;
    return goods;
}

// ---------------------------------------------------------------- production receipt consumption

struct BomLine {
    qint64 material = 0;
    double useNum = 0;
};

struct ProductLine {
    qint64 detail = 0;
    qint64 goods = 0;
    qint64 posi = 0;
    double num = 0;
    QList<BomLine> bom;
};

QList<ProductLine> readProductLines(const Ctx& c, qint64 id) {
    TVnQuery q;
    c.query("select a.InDetail_Id,a.GoodsId_In,a.InNum,b.GoodsName,c.PosiId_In from " + c.t("Yw_InDetail") +
                " a join " + c.t("Yw_InHead") + " c on a.InMain_Id=c.InHead_ID join " + c.t("Jb_Goods") +
                " b on a.GoodsId_In=b.Goods_Id where a.InMain_Id=" + key(id) + " order by a.InDetail_Id",
            q);
    QList<ProductLine> lines;
    QList<qint64> products;
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName("PosiId_In").IsNull())
            refuse(kNoWarehouse);
        if (q.FieldByName("InNum").IsNull())
            refuse(emptyValue(goodsName(q, "GoodsId_In"), QStringLiteral("数量")));
        ProductLine l;
        l.detail = q.FieldByName("InDetail_Id").AsLargeInt();
        l.goods = q.FieldByName("GoodsId_In").AsLargeInt();
        l.posi = q.FieldByName("PosiId_In").AsLargeInt();
        l.num = q.FieldByName("InNum").AsFloat();
        lines << l;
        products << l.goods;
    }
    if (lines.isEmpty())
        return lines;
    TVnQuery b;
    c.query("select b.GoodsId_Cp_Bom,b.GoodsId_Yl_Bom,b.UseNum,g.GoodsName from " + c.t("Jb_GoodsBom") +
                " b left join " + c.t("Jb_Goods") +
                " g on g.Goods_Id=b.GoodsId_Yl_Bom where b.GoodsId_Cp_Bom in (" +
                StockLedger::IdList(products) + ") order by b.GoodsId_Cp_Bom,b.gBom_Id",
            b);
    QHash<qint64, QList<BomLine>> bills;
    for (b.First(); !b.Eof(); b.Next()) {
        if (b.FieldByName("UseNum").IsNull())
            refuse(emptyValue(goodsName(b, "GoodsId_Yl_Bom"), QStringLiteral("用量")));
        bills[b.FieldByName("GoodsId_Cp_Bom").AsLargeInt()].append(
            {b.FieldByName("GoodsId_Yl_Bom").AsLargeInt(), b.FieldByName("UseNum").AsFloat()});
    }
    for (ProductLine& l : lines)
        l.bom = bills.value(l.goods);
    return lines;
}

// Takes the raw material of one bill line from its positive batches, oldest
// first, the last batch taking the rest. Returns the cost, or nothing when the
// material has no positive batch in the warehouse.
std::optional<double> consumeBillLine(const Ctx& c, const ProductLine& line, const BomLine& bill) {
    TVnQuery q;
    c.query("select a.KcData_Id,a.KcNum,a.KcInPrice,b.Unit2_Num from " + c.t("Yw_KcData") + " a join " +
                c.t("Jb_Goods") + " b on a.GoodsId_Kc=b.Goods_Id where a.GoodsId_Kc=" + key(bill.material) +
                " and a.KcNum>0 and a.PosiId_Kc=" + key(line.posi) + " order by a.KcData_Id",
            q);
    if (q.IsEmpty())
        return std::nullopt;
    q.First();
    const double unit2 = q.FieldByName("Unit2_Num").AsFloat();
    const double divisor = unit2 == 0 ? 1 : unit2;
    double need = StockLedger::RoundThousandths(bill.useNum * line.num / divisor);
    double cost = 0;
    for (int row = 0; !q.Eof(); q.Next(), ++row) {
        const double onHand = q.FieldByName("KcNum").AsFloat();
        const bool last = row == q.RecordCount() - 1;
        const bool rest = onHand > need || last;
        const double take = rest ? need : onHand;
        const qint64 batch = q.FieldByName("KcData_Id").AsLargeInt();
        c.exec("insert into " + c.t("Yw_KcData_Change") +
               "(KcChangeId,ObjType,ObjId,KcId_Change,UseNum)values(" +
               c.newId("Yw_KcData_Change", "KcChangeId") + ",'SC'," + key(line.detail) + "," + key(batch) +
               "," + num(take) + ")");
        c.exec("update " + c.t("Yw_KcData") + " set KcNum=KcNum-(" + num(take) +
               ") where KcData_Id=" + key(batch));
        cost += q.FieldByName("KcInPrice").AsFloat() * take;
        if (rest)
            break;
        need = StockLedger::Normalized(need - onHand);
    }
    return cost;
}

// ---------------------------------------------------------------- transfer and sales lines

struct MoveLine {
    qint64 goods = 0;
    qint64 posiIn = 0;
    qint64 posiOut = 0;
    QString pc;
    double num = 0;
};

QList<MoveLine> readMoveLines(const Ctx& c, qint64 id) {
    TVnQuery q;
    c.query("select GoodsId_Db,GoodsPc_Db,DbNum,PosiId_In,PosiId_Out,GoodsName from " +
                c.t("V_Yw_DbData_Detail") + " where DbMainId_Detail=" + key(id) + " order by DbDetail_Id",
            q);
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

struct Allocation {
    qint64 batch = 0;
    qint64 goods = 0;
    double useNum = 0;
    QString name;
};

QList<Allocation> readAllocations(const Ctx& c, qint64 id) {
    TVnQuery q;
    c.query("select a.KcId_Change,a.UseNum,b.GoodsId_Sa,g.GoodsName from " + c.t("Yw_KcData_Change") +
                " a join " + c.t("Yw_SaDetail") + " b on a.ObjId=b.SaDetail_Id left join " + c.t("Jb_Goods") +
                " g on g.Goods_Id=b.GoodsId_Sa where a.ObjType='SA' and b.SaMain_Id=" + key(id) +
                " order by a.KcChangeId",
            q);
    QList<Allocation> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString name = goodsName(q, "GoodsId_Sa");
        if (q.FieldByName("UseNum").IsNull())
            refuse(emptyValue(name, QStringLiteral("数量")));
        rows.append({q.FieldByName("KcId_Change").AsLargeInt(), q.FieldByName("GoodsId_Sa").AsLargeInt(),
                     q.FieldByName("UseNum").AsFloat(), name});
    }
    return rows;
}

// Moves the allocated quantities out of (sign -1) or back into (+1) their batches.
void applyAllocations(const Ctx& c, const QList<Allocation>& rows, int sign) {
    StockLedger::LockGoods(c.db, c.p, goodsOf(rows));
    for (const Allocation& a : rows) {
        const QString op = sign < 0 ? QStringLiteral("-") : QStringLiteral("+");
        if (c.exec("update " + c.t("Yw_KcData") + " set KcNum=KcNum" + op + "(" + num(a.useNum) +
                   ") where KcData_Id=" + key(a.batch)) == 0)
            refuse(batchGone(a.name));
    }
}

struct SaleLine {
    qint64 detail = 0;
    qint64 goods = 0;
    qint64 posi = 0;
    double num = 0;
};

QList<SaleLine> readSaleLines(const Ctx& c, qint64 id) {
    TVnQuery q;
    c.query("select SaDetail_Id,GoodsId_Sa,PosiId_Sa,SaNum,GoodsName from " + c.t("V_Yw_SaDetail_Ser") +
                " where SaMain_Id=" + key(id) + " order by SaDetail_Id",
            q);
    QList<SaleLine> lines;
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName("PosiId_Sa").IsNull())
            refuse(kNoWarehouse);
        if (q.FieldByName("SaNum").IsNull())
            refuse(emptyValue(goodsName(q, "GoodsId_Sa"), QStringLiteral("数量")));
        lines.append({q.FieldByName("SaDetail_Id").AsLargeInt(), q.FieldByName("GoodsId_Sa").AsLargeInt(),
                      q.FieldByName("PosiId_Sa").AsLargeInt(), q.FieldByName("SaNum").AsFloat()});
    }
    return lines;
}

void insertSaleAllocation(const Ctx& c, const SaleLine& line, qint64 changeId, qint64 batch, double useNum,
                          const QString& pc) {
    c.exec("insert into " + c.t("Yw_KcData_Change") +
           "(KcChangeId,ObjType,ObjId,KcId_Change,UseNum,KcPc_Change)values(" + key(changeId) + ",'SA'," +
           key(line.detail) + "," + key(batch) + "," + num(useNum) + "," + SqlValue::Quoted(pc) + ")");
}

// Allocates one sales line first-in first-out and returns its cost.
double allocateLine(const Ctx& c, const SaleLine& line) {
    const QString where = " where GoodsId_Kc=" + key(line.goods) + " and PosiId_Kc=" + key(line.posi);
    TVnQuery q;
    c.query("select KcData_Id,KcNum,KcInPrice,Pc from " + c.t("Yw_KcData") + where +
                " and KcNum>0 order by KcData_Id",
            q);
    double need = line.num;
    double cost = 0;
    if (!q.IsEmpty()) {
        q.First();
        for (int row = 0; !q.Eof(); q.Next(), ++row) {
            const double onHand = q.FieldByName("KcNum").AsFloat();
            const bool last = row == q.RecordCount() - 1;
            const bool rest = onHand > need || last;
            const double take = rest ? need : onHand;
            insertSaleAllocation(c, line, c.newId("Yw_KcData_Change", "KcChangeId").toLongLong(),
                                 q.FieldByName("KcData_Id").AsLargeInt(), take,
                                 q.FieldByName("Pc").AsString());
            cost += q.FieldByName("KcInPrice").AsFloat() * take;
            if (rest)
                break;
            need = StockLedger::Normalized(need - onHand);
        }
        return cost;
    }
    // No positive batch: the whole quantity goes to the newest batch, or to a
    // new row holding exactly that quantity when the goods has none here.
    const qint64 changeId = c.newId("Yw_KcData_Change", "KcChangeId").toLongLong();
    c.query("select KcData_Id,KcInPrice,Pc from " + c.t("Yw_KcData") + where + " order by KcData_Id desc", q);
    qint64 batch = 0;
    QString pc;
    if (!q.IsEmpty()) {
        q.First();
        batch = q.FieldByName("KcData_Id").AsLargeInt();
        pc = q.FieldByName("Pc").AsString();
        cost = q.FieldByName("KcInPrice").AsFloat() * need;
    } else {
        batch = c.newId("Yw_KcData", "KcData_Id").toLongLong();
        c.exec("insert into " + c.t("Yw_KcData") + "(KcData_Id,GoodsId_Kc,KcNum,PosiId_Kc,Pc)values(" +
               key(batch) + "," + key(line.goods) + "," + num(need) + "," + key(line.posi) + ",'')");
    }
    insertSaleAllocation(c, line, changeId, batch, need, pc);
    return cost;
}

} // namespace

TInvxYwApp* CurInvxYwApp = &g_invxYwApp;

bool TInvxYwApp::In_Sh(const QString& sMainId) {
    m_newBatchesHead = 0;
    m_newBatches.clear();
    QHash<qint64, qint64> created;
    const bool ok = runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kInHead, id, true, m_userName);
        const QList<InLine> lines = readInLines(c, id, true);
        StockLedger::LockGoods(c.db, c.p, goodsOf(lines));
        for (const InLine& l : lines) {
            bool isNew = false;
            const qint64 batch =
                StockLedger::AddToBatch(c.db, c.p, l.goods, l.posi, l.pc, l.num, l.price, &isNew);
            if (!isNew)
                continue;
            c.exec("update " + c.t("Jb_Goods") + " set LastIn_Price=" + num(l.price) +
                   " where Goods_Id=" + key(l.goods));
            created.insert(l.detail, batch);
        }
        m_newBatchesHead = id;
    });
    if (ok)
        m_newBatches = created;
    else
        m_newBatchesHead = 0;
    return ok;
}

bool TInvxYwApp::In_UnSh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kInHead, id, false, m_userName);
        const QList<InLine> lines = readInLines(c, id, false);
        StockLedger::LockGoods(c.db, c.p, goodsOf(lines));
        // A batch that is gone (edited in the stock data form) becomes a
        // negative row: the stock still leaves.
        for (const InLine& l : lines)
            StockLedger::AddToBatch(c.db, c.p, l.goods, l.posi, l.pc, -l.num, std::nullopt, nullptr);
    });
}

bool TInvxYwApp::ScSh_SetYlData(const QString& sScdId) {
    QHash<qint64, qint64> newBatches;
    if (m_newBatchesHead != 0 && QString::number(m_newBatchesHead) == sScdId.trimmed())
        newBatches = m_newBatches;
    m_newBatchesHead = 0;
    m_newBatches.clear();
    return runOperation(sScdId, m_outcome, [&](const Ctx& c, qint64 id) {
        if (lockedState(c, kInHead, id) != 1)
            refuse(kNotApproved);
        TVnQuery done;
        c.query("select count(*) from " + c.t("Yw_KcData_Change") + " a join " + c.t("Yw_InDetail") +
                    " b on a.ObjId=b.InDetail_Id where a.ObjType='SC' and b.InMain_Id=" + key(id),
                done);
        done.First();
        if (done.Field(0).AsInteger() > 0)
            refuse(kAlreadyConsumed);
        const QList<ProductLine> lines = readProductLines(c, id);
        QList<qint64> materials;
        for (const ProductLine& l : lines)
            for (const BomLine& b : l.bom)
                materials << b.material;
        StockLedger::LockGoods(c.db, c.p, materials);
        for (const ProductLine& l : lines) {
            std::optional<double> lineCost;
            for (const BomLine& b : l.bom)
                if (const auto cost = consumeBillLine(c, l, b))
                    lineCost = lineCost.value_or(0) + *cost;
            if (!lineCost || l.num == 0)
                continue; // nothing consumed: In_Price stays as it was
            // In_Price stays a unit price: the line's own material cost per product.
            const QString unitCost = num(*lineCost / l.num);
            c.exec("update " + c.t("Yw_InDetail") + " set In_Price=" + unitCost +
                   " where InDetail_Id=" + key(l.detail));
            if (newBatches.contains(l.detail)) {
                c.exec("update " + c.t("Yw_KcData") + " set KcInPrice=" + unitCost + " where KcData_Id=" +
                       key(newBatches.value(l.detail)) + " and GoodsId_Kc=" + key(l.goods));
                c.exec("update " + c.t("Jb_Goods") + " set LastIn_Price=" + unitCost +
                       " where Goods_Id=" + key(l.goods));
            }
        }
    });
}

bool TInvxYwApp::ScUnSh_SetYlData(const QString& sScdId) {
    return runOperation(sScdId, m_outcome, [&](const Ctx& c, qint64 id) {
        if (lockedState(c, kInHead, id) == 1)
            refuse(kAlreadyApproved);
        TVnQuery q;
        c.query("select a.KcId_Change,a.UseNum,k.GoodsId_Kc,g.GoodsName from " + c.t("Yw_KcData_Change") +
                    " a join " + c.t("Yw_InDetail") + " b on a.ObjId=b.InDetail_Id left join " +
                    c.t("Yw_KcData") + " k on k.KcData_Id=a.KcId_Change left join " + c.t("Jb_Goods") +
                    " g on g.Goods_Id=k.GoodsId_Kc where a.ObjType='SC' and b.InMain_Id=" + key(id) +
                    " order by a.KcChangeId",
                q);
        QList<Allocation> rows;
        for (q.First(); !q.Eof(); q.Next())
            rows.append({q.FieldByName("KcId_Change").AsLargeInt(), q.FieldByName("GoodsId_Kc").AsLargeInt(),
                         q.FieldByName("UseNum").AsFloat(), goodsName(q, "KcId_Change")});
        applyAllocations(c, rows, +1);
        c.exec("delete from " + c.t("Yw_KcData_Change") +
               " where ObjType='SC' and ObjId in (select InDetail_Id from " + c.t("Yw_InDetail") +
               " where InMain_Id=" + key(id) + ")");
    });
}

bool TInvxYwApp::Move_Sh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kDbHead, id, true, m_userName);
        const QList<MoveLine> lines = readMoveLines(c, id);
        StockLedger::LockGoods(c.db, c.p, goodsOf(lines));
        for (const MoveLine& l : lines) {
            StockLedger::AddToBatch(c.db, c.p, l.goods, l.posiIn, l.pc, l.num, std::nullopt, nullptr);
            StockLedger::AddToBatch(c.db, c.p, l.goods, l.posiOut, l.pc, -l.num, std::nullopt, nullptr);
        }
    });
}

bool TInvxYwApp::Move_UnSh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kDbHead, id, false, m_userName);
        const QList<MoveLine> lines = readMoveLines(c, id);
        StockLedger::LockGoods(c.db, c.p, goodsOf(lines));
        // A batch row that is gone is created again, so the withdrawal always
        // moves the stock back.
        for (const MoveLine& l : lines) {
            StockLedger::AddToBatch(c.db, c.p, l.goods, l.posiIn, l.pc, -l.num, std::nullopt, nullptr);
            StockLedger::AddToBatch(c.db, c.p, l.goods, l.posiOut, l.pc, l.num, std::nullopt, nullptr);
        }
    });
}

bool TInvxYwApp::Sa_SetDetail(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        // Reallocating an approved document would change what its withdrawal gives back.
        if (lockedState(c, kSaHead, id) == 1)
            refuse(kAlreadyApproved);
        const QList<SaleLine> lines = readSaleLines(c, id);
        c.exec("delete from " + c.t("Yw_KcData_Change") +
               " where ObjType='SA' and ObjId in (select SaDetail_Id from " + c.t("Yw_SaDetail") +
               " where SaMain_Id=" + key(id) + ")");
        for (const SaleLine& l : lines) {
            // Each line carries its own cost, never that of the lines before it.
            const double cost = allocateLine(c, l);
            c.exec("update " + c.t("Yw_SaDetail") + " set TIn_Price=" + num(cost) +
                   " where SaDetail_Id=" + key(l.detail));
        }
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
    CurDBAction->Query(
        "select a.GoodsName from " + p +
            "Jb_Goods a,(select d.GoodsId_Sa,h.PosiId_Sa,sum(d.SaNum) as CurSaNum,"
            "min(d.SaDetail_Id) as FirstLine from " +
            p + "Yw_SaDetail d," + p + "Yw_SaHead h where d.SaMain_Id=" + key(id) +
            " and d.SaMain_Id=h.SaHead_Id group by d.GoodsId_Sa,h.PosiId_Sa) b where "
            "a.Goods_Id=b.GoodsId_Sa and b.CurSaNum>(select sum(k.KcNum) from " +
            p +
            "Yw_KcData k where k.GoodsId_Kc=b.GoodsId_Sa and k.PosiId_Kc=b.PosiId_Sa) order by b.FirstLine",
        {}, q);
    q.First();
    return q.IsEmpty() ? QString() : q.FieldByName("GoodsName").AsString();
}

bool TInvxYwApp::Sa_Sh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kSaHead, id, true, m_userName);
        const QList<Allocation> rows = readAllocations(c, id);
        if (rows.isEmpty())
            refuse(kNoAllocation);
        applyAllocations(c, rows, -1);
        // The tidy runs here, on the rows just locked, so it commits or rolls
        // back with the approval.
        StockLedger::TidyGoods(c.db, c.p, goodsOf(rows));
    });
}

bool TInvxYwApp::Sa_UnSh(const QString& sMainId) {
    return runOperation(sMainId, m_outcome, [&](const Ctx& c, qint64 id) {
        changeState(c, kSaHead, id, false, m_userName);
        applyAllocations(c, readAllocations(c, id), +1);
    });
}
