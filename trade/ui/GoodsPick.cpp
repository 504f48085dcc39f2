/*
 * Turns a picked goods row into a document line and supplies the settings-driven queries the
 * selection dialogs run. The module caption maps to a kind through the main ini file. The kind
 * then picks the goods query, the type-tree roots and the fields AppendLine fills. Quantities are
 * checked by ParseQuantity and converted by FirstUnitQuantity, and sales lines are priced by
 * BandPrice before AppendLine writes the values as text.
 */
#include "GoodsPick.h"
#include "ADOCachedControl.h"
#include "IniInfo.h"
#include "SqlValue.h"
#include "StockLedger.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include <cmath>

namespace GoodsPick {

namespace {

// This is the slack for float comparisons: a quantity must exceed it, a second-unit factor below
// it counts as 0, and band ends are widened by it.
const double kTolerance = 1e-9;

QString mainSetting(const QString& section, const QString& key) {
    return IniInfo::ReadString(IniInfo::MainIni(), section, key).trimmed();
}

double numberOf(const QVariant& value) {
    return value.isNull() ? 0.0 : value.toDouble();
}

// PostgreSQL hands field names back in lower case.
QVariant goodsValue(const QVariantMap& goods, const QString& field) {
    // Compares field names without regard to letter case; a missing field gives an invalid
    // QVariant, which copyShownFields skips.
    for (auto it = goods.cbegin(); it != goods.cend(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// Lines show the goods' names beside the keys when they have such fields.
void copyShownFields(TADOCachedControl* lines, const QVariantMap& goods) {
    static const QStringList shown{"GoodsNo", "GoodsName", "GoodsName_E", "Unit", "Depart"};
    for (const QString& field : shown) {
        const QVariant value = goodsValue(goods, field);
        // A field is written only when the lines have that column and the goods row has the value.
        if (lines->FieldIndex(field) >= 0 && value.isValid())
            lines->SetFieldValue(field, value);
    }
}

} // namespace

QString KindOfModule(const QString& moduleCaption) {
    const QString kind = mainSetting(QStringLiteral("业务添加查询转换"), moduleCaption);
    return kind.isEmpty() ? moduleCaption : kind;
}

// Any kind outside these three counts as stock-in, including one that comes from settings and is
// unknown here.
bool IsStockInKind(const QString& kind) {
    return kind != kSales && kind != kTransfer && kind != kPlan;
}

QString GoodsQuery(const QString& kind) {
    return mainSetting(QStringLiteral("OUTLOOKSQL"), kind);
}

// Sales and transfer roots are every top-level type not flagged as raw material, while plan roots
// are only types flagged as finished products; both are ordered by OrdNo, then MeId.
QString TreeRootsSql(const QString& kind) {
    if (kind == kSales || kind == kTransfer)
        return QStringLiteral("select * from $SOFT_DATA.Jb_ObjTreeType where ParentId=0 and "
                              "TypeFlag<>'原材料信息' order by OrdNo, MeId");
    if (kind == kPlan)
        return QStringLiteral("select * from $SOFT_DATA.Jb_ObjTreeType where ParentId=0 and "
                              "TypeFlag='生产成品信息' order by OrdNo, MeId");
    return {};
}

QString TreeFilterSql(const QString& moduleCaption, const QString& kind) {
    const QString byModule = mainSetting(QStringLiteral("LEFT_TV_SQL"), moduleCaption);
    return byModule.isEmpty() ? mainSetting(QStringLiteral("LEFT_TV_SQL"), kind) : byModule;
}

QString SearchSql(const QString& goodsQuery) {
    // Without a current connection, a default dialect builds the LIKE terms.
    const SqlDialect dialect = CurDBAction ? CurDBAction->Dialect() : SqlDialect();
    return "select * from (" + goodsQuery + ") a where " + dialect.likeIgnoreCase("a.GoodsNo", "?") + " or " +
           dialect.likeIgnoreCase("a.GoodsName", "?");
}

QVariantList SearchParams(const QString& text) {
    // The text's LIKE wildcards are escaped before the % wrap, so it matches as a plain substring;
    // the same pattern binds to both the number and the name test.
    const QString pattern = '%' + SqlValue::LikeEscaped(text) + '%';
    return {pattern, pattern};
}

QString DefaultBatch(const QDate& today) {
    // The batch code is eight digits: year, then month, then day.
    return today.toString(QStringLiteral("yyyyMMdd"));
}

bool ParseQuantity(const QString& text, double* quantity) {
    const QString t = text.trimmed();
    if (!SqlValue::IsNumber(t))
        return false;
    const double value = t.toDouble();
    // The negated test also turns away NaN, and `quantity` is written only on success.
    if (!(value > kTolerance) || !std::isfinite(value))
        return false;
    *quantity = value;
    return true;
}

double FirstUnitQuantity(double quantity, double unit2Num) {
    if (std::abs(unit2Num) < kTolerance)
        return quantity;
    // For example, a quantity of 10 with a factor of 3 gives 3.333.
    return StockLedger::RoundThousandths(quantity / unit2Num);
}

double BandPrice(qint64 goodsId, double quantity, double defaultPrice) {
    TVnQuery bands;
    CurDBAction->Query("select SaNum_Min, SaNum_Max, SaPrice from " + TDBAction::Prefix() +
                           "Jb_Goods_SaPrice where GoodsId_SaPrice=? order by GoodsSaPirce_Id",
                       {goodsId}, bands);
    for (bands.First(); !bands.Eof(); bands.Next()) {
        const double low = bands.FieldByName("SaNum_Min").AsFloat();
        const double high = bands.FieldByName("SaNum_Max").AsFloat();
        // Both ends are widened by the tolerance, so a quantity between bands falls through to the
        // default price: 10.5 with bands 1-10 and 11-50 gets the default.
        if (low - kTolerance <= quantity && quantity <= high + kTolerance)
            return bands.FieldByName("SaPrice").AsFloat();
    }
    return defaultPrice;
}

void AppendLine(TADOCachedControl* lines, const QString& kind, const QString& documentKey,
                const QVariantMap& goods, double quantity, const QString& batch) {
    const QVariant goodsId = goodsValue(goods, "Goods_Id");
    const QString qty = SqlValue::Number(quantity);
    lines->Append();
    if (kind == kSales) {
        // The sales price comes from the quantity band, otherwise from the goods' last sale price,
        // with a null price taken as 0.
        const double price =
            BandPrice(goodsId.toLongLong(), quantity, numberOf(goodsValue(goods, "LastSa_Price")));
        lines->SetFieldValue("SaMain_Id", documentKey);
        lines->SetFieldValue("GoodsId_Sa", goodsId);
        lines->SetFieldValue("SaPc", batch);
        lines->SetFieldValue("SaNum", qty);
        lines->SetFieldValue("DisCount_Detail", "1");
        lines->SetFieldValue("Sa_Price", SqlValue::Number(price));
        lines->SetFieldValue("TIn_Price", "0");
    } else if (kind == kTransfer) {
        lines->SetFieldValue("DbMainId_Detail", documentKey);
        lines->SetFieldValue("GoodsId_Db", goodsId);
        lines->SetFieldValue("GoodsPc_Db", batch);
        lines->SetFieldValue("DbNum", qty);
    } else if (kind == kPlan) {
        lines->SetFieldValue("ScMain_Id", documentKey);
        lines->SetFieldValue("GoodsId_Sc", goodsId);
        lines->SetFieldValue("ScNum", qty);
    } else {
        // Every other kind gets a stock-in line priced at the goods' last purchase price; plan
        // lines, above, carry no batch.
        lines->SetFieldValue("InMain_Id", documentKey);
        lines->SetFieldValue("GoodsId_In", goodsId);
        lines->SetFieldValue("InPc", batch);
        lines->SetFieldValue("InNum", qty);
        lines->SetFieldValue("In_Price", SqlValue::Number(numberOf(goodsValue(goods, "LastIn_Price"))));
    }
    copyShownFields(lines, goods);
}

} // namespace GoodsPick
