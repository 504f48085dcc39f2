#pragma once
#include "VnForm.h"
#include "VnQuery.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Invx_GoodsGL {

// "商品折扣管理": quantity-band sales prices of all goods. The goods are
// listed by name but picked by key (item data), so two goods of one name
// are never confused.
class TfrmGoodsPrice : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmGoodsPrice(QWidget* parent = nullptr);

    bool FormShow();
    void LoadBands();
    bool btnAddClick();
    bool btnDelClick();
    // The key of the chosen goods; 0 when none.
    qint64 ChosenGoodsId() const;

    QComboBox* cbGoods;
    QLineEdit* SaNum_MinW;
    QLineEdit* SaNum_MaxW;
    QLineEdit* SaPriceW;
    QTableWidget* tbBands;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnClose;

private:
    TVnQuery FBands;
};

void ShowGoodsPriceGl();

} // namespace Invx_GoodsGL
