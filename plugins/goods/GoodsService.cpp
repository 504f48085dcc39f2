/*
 * Goods, goods type, BOM and price rules, plus the changes that write them to the tables named
 * through TDBAction::Prefix. Each change runs inside runChange, which opens a transaction and
 * commits only when the change returns. A TEntityRefusal thrown by refuse becomes a user message,
 * and a TDbError becomes a database failure. Deletions go through DeleteEntity with one callback
 * that names the blocking use and one that removes dependent rows, and both callbacks read the
 * same GoodsReferences list. The category helpers map module captions, goods flags and picture
 * kinds onto the numbers 0, 1 and 2.
 */
#include "GoodsService.h"
#include "DbError.h"
#include "MessageService.h"
#include "VnDataSetCheckValue.h"
#include "VnDbAction.h"
#include <functional>

namespace Invx_GoodsGL {

namespace {

const QString kInBusiness = QStringLiteral("该货品已有业务来往。不能删除！");
const QString kInOtherBom = QStringLiteral("该货品是其他成品的BOM原料，不能删除！");
const QString kGoodsGone = QStringLiteral("对不起，该商品不存在或已被其他用户删除！");
const QString kRowGone = QStringLiteral("对不起，该资料不存在或已被其他用户删除！");

QString tb(const QString& table) {
    return TDBAction::Prefix() + table;
}

// Declared noreturn, so the code after a refusal never runs.
[[noreturn]] void refuse(const QString& text) {
    throw TEntityRefusal{text};
}

// One user change in one transaction, told apart as refusal or database error.
TEntityOutcome runChange(const std::function<void(TDBAction*, TEntityOutcome&)>& change, bool showMessage) {
    TEntityOutcome outcome;
    try {
        TDBAction* db = CurDBAction;
        // The change's statements and this commit share one transaction; any throw skips the
        // commit.
        TDbTransaction tx(db);
        change(db, outcome);
        tx.commit();
        outcome.ok = true;
        return outcome;
    } catch (const TEntityRefusal& r) {
        outcome.message = r.text;
    } catch (const TDbError& e) {
        outcome.dbFailure = true;
        outcome.message = QStringLiteral("对不起,数据保存失败!\n") + e.message();
    }
    if (showMessage)
        Msg::warn(outcome.message);
    return outcome;
}

// VnValueCheck::Problem returns empty text when the value is acceptable; any other text becomes
// the refusal.
void requireNumber(const QString& value, bool allowEmpty, const QString& caption) {
    if (const QString problem = VnValueCheck::Problem(value, dtNumber, allowEmpty, caption);
        !problem.isEmpty())
        refuse(problem);
}

QVariant number(const QString& value) {
    // Blank or whitespace-only input is stored as 0, so optional prices that were left empty save
    // as zero.
    return VnValueCheck::Bound(value.trimmed().isEmpty() ? QStringLiteral("0") : value.trimmed(), dtNumber);
}

bool goodsExists(TDBAction* db, qint64 goodsId) {
    return db->ScalarQuery("select count(*) from " + tb("Jb_Goods") + " where Goods_Id=?", {goodsId})
               .AsInteger() > 0;
}

bool referenced(TDBAction* db, const TGoodsReference& ref, qint64 goodsId) {
    // Table, column and condition are pasted into the SQL text; only the goods id is bound.
    QString sql = "select count(*) from " + tb(ref.table) + " where " + ref.column + "=?";
    if (!ref.condition.isEmpty())
        sql += " and " + ref.condition;
    return db->ScalarQuery(sql, {goodsId}).AsInteger() > 0;
}

} // namespace

// Example: "原材料信息" gives 0 and "代理商品信息" gives 2; every other caption, including an empty one,
// gives 1.
int GoodsCategoryOf(const QString& moduleCaption) {
    if (moduleCaption == QLatin1String("原材料信息"))
        return 0;
    if (moduleCaption == QLatin1String("代理商品信息"))
        return 2;
    return 1;
}

// Inverse of GoodsCategoryOf for 0, 1 and 2; any other number, such as 5, yields the flag of
// category 1.
QString GoodsFlagOf(int category) {
    switch (category) {
    case 0:
        return QStringLiteral("原材料信息");
    case 2:
        return QStringLiteral("代理商品信息");
    default:
        return QStringLiteral("生产成品信息");
    }
}

QString GoodsPictureKind(int category) {
    // Example: category 2 gives "商品信息2", one of the three ObjType values GoodsReferences matches.
    return QStringLiteral("商品信息") + QString::number(category);
}

// Entries with deletedWith false block deleting the goods; entries with true are removed together
// with them. Jb_GoodsBom appears twice: as a material it blocks, as a product its own BOM lines
// go. Picture rows are limited by ObjType, so other objects that share the ObjId are left alone.
QList<TGoodsReference> GoodsReferences() {
    const QString pictures = QStringLiteral("ObjType in ('商品信息0','商品信息1','商品信息2')");
    return {
        {"Yw_InDetail", "GoodsId_In", {}, false},
        {"Yw_SaDetail", "GoodsId_Sa", {}, false},
        {"Yw_DbDetail", "GoodsId_Db", {}, false},
        {"Yw_ScPlanDetail", "GoodsId_Sc", {}, false},
        {"Yw_KcData", "GoodsId_Kc", {}, false},
        {"Yw_KcData_Change", "GoodsId_Change", {}, false},
        {"Jb_GoodsBom", "GoodsId_Yl_Bom", {}, false},
        {"Jb_GoodsBom", "GoodsId_Cp_Bom", {}, true},
        {"Jb_Goods_SaPrice", "GoodsId_SaPrice", {}, true},
        {"Jb_Goods_PriceChange", "GoodsId_PriceChange", {}, true},
        {"Jb_OleData", "ObjId", pictures, true},
    };
}

// The first blocking reference in list order decides the message: a BOM material use gives
// kInOtherBom, any other use gives kInBusiness, and empty text means no blocking use.
QString GoodsInUse(TDBAction* db, qint64 goodsId) {
    for (const TGoodsReference& ref : GoodsReferences()) {
        if (ref.deletedWith || !referenced(db, ref, goodsId))
            continue;
        return ref.table == QLatin1String("Jb_GoodsBom") ? kInOtherBom : kInBusiness;
    }
    return {};
}

void DeleteGoodsDependents(TDBAction* db, qint64 goodsId) {
    for (const TGoodsReference& ref : GoodsReferences()) {
        if (!ref.deletedWith)
            continue;
        QString sql = "delete from " + tb(ref.table) + " where " + ref.column + "=?";
        if (!ref.condition.isEmpty())
            sql += " and " + ref.condition;
        db->Exec(sql, {goodsId});
    }
}

// The id travels to the callbacks as text and is converted back with toLongLong.
TEntityOutcome DeleteGoods(qint64 goodsId, bool showMessage) {
    return DeleteEntity(
        TEntityParams::Read(QStringLiteral("商品基本信息")), QString::number(goodsId),
        [](TDBAction* db, const QString& key) { return GoodsInUse(db, key.toLongLong()); },
        [](TDBAction* db, const QString& key) { DeleteGoodsDependents(db, key.toLongLong()); }, showMessage);
}

// Checks run in order: the root category, then child types, then goods in the type. A missing row
// gives a null parent, which skips the root check.
QString GoodsTypeInUse(TDBAction* db, qint64 typeId) {
    const TVnField parent =
        db->ScalarQuery("select ParentId from " + tb("Jb_GoodsType") + " where MeId=?", {typeId});
    if (!parent.IsNull() && parent.AsLargeInt() == 0)
        return QStringLiteral("对不起，商品类别的根分类不能删除！");
    if (db->ScalarQuery("select count(*) from " + tb("Jb_GoodsType") + " where ParentId=?", {typeId})
            .AsInteger() > 0)
        return QStringLiteral("对不起，该商品类型下还有下级类型，不能删除！");
    if (db->ScalarQuery("select count(*) from " + tb("Jb_Goods") + " where TypeId_Goods=?", {typeId})
            .AsInteger() > 0)
        return QStringLiteral("对不起，该商品类型下还有商品，不能删除！");
    return {};
}

TEntityOutcome DeleteGoodsType(qint64 typeId, bool showMessage) {
    return DeleteEntity(
        TEntityParams::Read(QStringLiteral("商品类型管理")), QString::number(typeId),
        [](TDBAction* db, const QString& key) { return GoodsTypeInUse(db, key.toLongLong()); }, {},
        showMessage);
}

TEntityOutcome SaveUnitConversion(qint64 goodsId, const QString& value, bool showMessage) {
    return runChange(
        [&](TDBAction* db, TEntityOutcome&) {
            requireNumber(value, false, QStringLiteral("单位转换"));
            // Exec returns the affected row count; 0 means the goods row is gone, and the refusal
            // leaves the change uncommitted.
            if (db->Exec("update " + tb("Jb_Goods") + " set Unit2_Num=? where Goods_Id=?",
                         {number(value), goodsId}) == 0)
                refuse(kGoodsGone);
        },
        showMessage);
}

QString BomLineProblem(TDBAction* db, qint64 productId, qint64 materialId, qint64 lineId) {
    if (materialId <= 0)
        return QStringLiteral("对不起，请选择物料！");
    if (materialId == productId)
        return QStringLiteral("对不起，成品不能作为自己的物料！");
    // gBom_Id<>lineId leaves the line being checked out of the count, so an edited line can keep
    // its own material.
    const int same = db->ScalarQuery("select count(*) from " + tb("Jb_GoodsBom") +
                                         " where GoodsId_Cp_Bom=? and GoodsId_Yl_Bom=? and gBom_Id<>?",
                                     {productId, materialId, lineId})
                         .AsInteger();
    return same > 0 ? QStringLiteral("已存在该物料资料！") : QString();
}

TEntityOutcome AddBandPrice(qint64 goodsId, const QString& minNum, const QString& maxNum,
                            const QString& price, bool showMessage) {
    return runChange(
        [&](TDBAction* db, TEntityOutcome& outcome) {
            if (goodsId <= 0)
                refuse(QStringLiteral("对不起，请选择商品！"));
            requireNumber(minNum, false, QStringLiteral("最少销售量"));
            requireNumber(maxNum, false, QStringLiteral("最大销售量"));
            requireNumber(price, false, QStringLiteral("销售价格"));
            // Example: minimum "10" and maximum "5" compare as 10 > 5 and are refused. Blank
            // bounds cannot reach here, because requireNumber is called with allowEmpty false.
            if (number(minNum).toDouble() > number(maxNum).toDouble())
                refuse(QStringLiteral("最小值大于最大值！"));
            // The goods are checked before an id is taken, so a refusal uses no id.
            if (!goodsExists(db, goodsId))
                refuse(kGoodsGone);
            const QString id = db->GetTbId(tb("Jb_Goods_SaPrice"), "GoodsSaPirce_Id");
            db->Exec("insert into " + tb("Jb_Goods_SaPrice") +
                         "(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) values(?,?,?,?,?)",
                     {id.toLongLong(), goodsId, number(minNum), number(maxNum), number(price)});
            // The new id is handed back to the caller through keyValue.
            outcome.keyValue = id;
        },
        showMessage);
}

TEntityOutcome DeleteBandPrice(qint64 bandId, bool showMessage) {
    return runChange(
        [&](TDBAction* db, TEntityOutcome&) {
            if (db->Exec("delete from " + tb("Jb_Goods_SaPrice") + " where GoodsSaPirce_Id=?", {bandId}) == 0)
                refuse(kRowGone);
        },
        showMessage);
}

TEntityOutcome AddPriceChange(const TPriceChange& change, bool showMessage) {
    return runChange(
        [&](TDBAction* db, TEntityOutcome& outcome) {
            // The three prices may be empty (allowEmpty true); number() then stores 0.
            requireNumber(change.inPrice, true, QStringLiteral("最新成本价"));
            requireNumber(change.saPrice, true, QStringLiteral("最新售价"));
            requireNumber(change.unit2Price, true, QStringLiteral("最新单价"));
            if (const QString p =
                    VnValueCheck::Problem(change.changeDate, dtDate, false, QStringLiteral("变动日期"), true);
                !p.isEmpty())
                refuse(p);
            const QString id = db->GetTbId(tb("Jb_Goods_PriceChange"), "PriceChange_Id");
            db->Exec(
                "insert into " + tb("Jb_Goods_PriceChange") +
                    "(PriceChange_Id,GoodsId_PriceChange,InPrice,SaPrice,Unit2Price,ChangeDate,ChangeJbr,"
                    "PcRemark) values(?,?,?,?,?,?,?,?)",
                {id.toLongLong(), change.goodsId, number(change.inPrice), number(change.saPrice),
                 number(change.unit2Price), VnValueCheck::Bound(change.changeDate, dtDate),
                 change.handledBy.left(20), change.remark.left(200)});
            // The history row is worth nothing without the goods' new prices.
            if (db->Exec("update " + tb("Jb_Goods") +
                             " set LastIn_Price=?,LastSa_Price=?,Unit2_Price=? where Goods_Id=?",
                         {number(change.inPrice), number(change.saPrice), number(change.unit2Price),
                          change.goodsId}) == 0)
                refuse(kGoodsGone);
            outcome.keyValue = id;
        },
        showMessage);
}

TEntityOutcome DeletePriceChange(qint64 changeId, bool showMessage) {
    return runChange(
        [&](TDBAction* db, TEntityOutcome&) {
            if (db->Exec("delete from " + tb("Jb_Goods_PriceChange") + " where PriceChange_Id=?",
                         {changeId}) == 0)
                refuse(kRowGone);
        },
        showMessage);
}

// Needs no database. A value that does not parse is not checked: sale "abc" passes, while sale "0"
// is refused. The comparison with cost runs only when both values parse, so cost "12" with sale
// "10" is refused.
QString AgencyPriceProblem(const QString& cost, const QString& sale) {
    bool saleOk = false;
    const double salePrice = sale.trimmed().toDouble(&saleOk);
    if (saleOk && salePrice == 0)
        return QStringLiteral("对不起，销售价不能为零。");
    bool costOk = false;
    const double costPrice = cost.trimmed().toDouble(&costOk);
    if (saleOk && costOk && salePrice < costPrice)
        return QStringLiteral("对不起，销售价不能低于进货价。");
    return {};
}

} // namespace Invx_GoodsGL
