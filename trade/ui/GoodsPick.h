#pragma once
#include "InvxAppUiExport.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

class TADOCachedControl;

// What the goods selection dialogs decide without widgets: the kind of a
// module, its goods query and type tree, the price and quantity of a picked
// goods and the line it becomes.
namespace GoodsPick {

inline const QString kSales = QStringLiteral("销售商品信息");
inline const QString kTransfer = QStringLiteral("调拨商品信息");
inline const QString kPlan = QStringLiteral("生产计划成品信息");

// [业务添加查询转换] <module caption> of SYS_HQ.ini, else the caption itself.
INVXAPPUI_EXPORT QString KindOfModule(const QString& moduleCaption);
// Every kind but sales, transfer and plan adds stock-in lines with a batch.
INVXAPPUI_EXPORT bool IsStockInKind(const QString& kind);
// [OUTLOOKSQL] <kind>: the kind's full goods list; empty when none is stored.
INVXAPPUI_EXPORT QString GoodsQuery(const QString& kind);
// The roots of the kind's type tree; empty for stock-in kinds, whose tree
// is the types flagged with the kind.
INVXAPPUI_EXPORT QString TreeRootsSql(const QString& kind);
// [LEFT_TV_SQL] <module caption>, else [LEFT_TV_SQL] <kind>.
INVXAPPUI_EXPORT QString TreeFilterSql(const QString& moduleCaption, const QString& kind);
// The goods query narrowed to goods whose number or name holds `text`; the
// text is bound as the two parameters, never written into the statement.
INVXAPPUI_EXPORT QString SearchSql(const QString& goodsQuery);
INVXAPPUI_EXPORT QVariantList SearchParams(const QString& text);
// Today as the batch code of stock-in lines.
INVXAPPUI_EXPORT QString DefaultBatch(const QDate& today = QDate::currentDate());

// The typed quantity as a number; false for text that is not a number above 0.
INVXAPPUI_EXPORT bool ParseQuantity(const QString& text, double* quantity);
// A quantity typed in the second unit, in first units: ÷ unit2Num, to
// thousandths (ties to even); unchanged when unit2Num is 0.
INVXAPPUI_EXPORT double FirstUnitQuantity(double quantity, double unit2Num);
// The price of the first quantity band of the goods (key order) holding the
// quantity (both ends included); `defaultPrice` when none does.
INVXAPPUI_EXPORT double BandPrice(qint64 goodsId, double quantity, double defaultPrice);

// Appends the line a picked goods becomes in a document of `kind`. `goods`
// holds the goods row (Goods_Id, LastSa_Price, LastIn_Price, names ...).
// The line's own key is drawn when the document is saved.
INVXAPPUI_EXPORT void AppendLine(TADOCachedControl* lines, const QString& kind, const QString& documentKey,
                                 const QVariantMap& goods, double quantity, const QString& batch);

} // namespace GoodsPick
