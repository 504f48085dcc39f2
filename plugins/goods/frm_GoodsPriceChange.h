#pragma once
#include "VnForm.h"
#include "VnQuery.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Invx_GoodsGL {

// "商品价格管理": the price history of one goods. Adding a change writes
// the history row and the goods' prices together.
class TfrmGoodsPriceChange : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmGoodsPriceChange(const QString& goodsId, QWidget* parent = nullptr);

    bool FormShow();
    void LoadChanges();
    bool btnAddClick();
    bool btnDelClick();

    QLabel* lbGoodsName;
    QLabel* lbUnit2;
    QLineEdit* LastIn_PriceW;
    QLineEdit* LastSa_PriceW;
    QLineEdit* Unit2_PriceW;
    QDateEdit* ChangeDateW;
    QLineEdit* ChangeJbrW;
    QLineEdit* PcRemarkW;
    QTableWidget* tbChanges;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnClose;

private:
    QString FGoodsId;
    TVnQuery FChanges;
};

void ShowGoodsPriceChange(const QString& id);

} // namespace Invx_GoodsGL
