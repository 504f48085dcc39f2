#pragma once
#include "EntityService.h"
#include <QList>
#include <QString>

class TDBAction;

// The goods module's writes, without widgets: the frame, the dialogs and the
// tests call these. Each runs in one transaction; a refusal or a database
// error rolls everything back and is shown once (unless showMessage is off)
// and returned.
namespace Invx_GoodsGL {

// The category code of new goods in a module: 原材料信息 0, 代理商品信息 2,
// any other caption 1.
int GoodsCategoryOf(const QString& moduleCaption);
// The module caption (tree flag) of a category code.
QString GoodsFlagOf(int category);
// The attachment kind of a goods picture: "商品信息" + category code.
QString GoodsPictureKind(int category);

// A table column that names goods. `deletedWith`: the goods' own data
// (removed with the goods); otherwise the goods is in use and stays.
struct TGoodsReference {
    QString table;
    QString column;
    QString condition; // extra condition on the row, e.g. the picture kinds
    bool deletedWith = false;
};
QList<TGoodsReference> GoodsReferences();

// Why the goods may not be deleted (empty when it may): documents, plans,
// ledger and other products' bills keep their goods.
QString GoodsInUse(TDBAction* db, qint64 goodsId);
// The goods' own rows (its bill, band prices, price history, pictures).
void DeleteGoodsDependents(TDBAction* db, qint64 goodsId);
// The use test, the own rows and the goods in one transaction.
TEntityOutcome DeleteGoods(qint64 goodsId, bool showMessage = true);

// Why the goods type may not be deleted: a category root, or a type that
// still has subtypes or goods.
QString GoodsTypeInUse(TDBAction* db, qint64 typeId);
TEntityOutcome DeleteGoodsType(qint64 typeId, bool showMessage = true);

// "update Jb_Goods set Unit2_Num" with a checked number.
TEntityOutcome SaveUnitConversion(qint64 goodsId, const QString& value, bool showMessage = true);

// The bill line problem: the material already in the product's bill (other
// lines than `lineId`), or the product itself as its material.
QString BomLineProblem(TDBAction* db, qint64 productId, qint64 materialId, qint64 lineId);

// A quantity band of sales prices for the goods picked by key.
TEntityOutcome AddBandPrice(qint64 goodsId, const QString& minNum, const QString& maxNum,
                            const QString& price, bool showMessage = true);
TEntityOutcome DeleteBandPrice(qint64 bandId, bool showMessage = true);

// A price change: its history row and the goods' three prices together.
struct TPriceChange {
    qint64 goodsId = 0;
    QString inPrice;
    QString saPrice;
    QString unit2Price;
    QString changeDate; // yyyy-MM-dd
    QString handledBy;
    QString remark;
};
TEntityOutcome AddPriceChange(const TPriceChange& change, bool showMessage = true);
TEntityOutcome DeletePriceChange(qint64 changeId, bool showMessage = true);

// Agency goods: "对不起，销售价不能为零。" / "对不起，销售价不能低于进货价。"; empty when
// the prices are acceptable or either is not a number.
QString AgencyPriceProblem(const QString& cost, const QString& sale);

} // namespace Invx_GoodsGL
