#pragma once
#include "VnEntityManager.h"
#include "VnForm.h"
#include "VnQuery.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Invx_GoodsGL {

// "BOM信息": one line of a product's bill, through the entity manager
// ("商品BOM信息"); the manager's Parameter is the product key.
class TfrmGoodsBom_Add : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmGoodsBom_Add(QWidget* parent = nullptr);

    // "查询": the raw material from the selection dialog.
    bool btnSearchClick();
    // The raw material by key (name and second unit shown).
    bool SetMaterial(const QString& goodsId);
    // Checks and saves; closes, or with 连续添加 prepares the next line.
    bool btnOkClick();

    QLineEdit* gBom_IdW;
    QLineEdit* GoodsId_Cp_BomW;
    QLineEdit* GoodsId_Yl_BomW;
    QLineEdit* edMaterial;
    QPushButton* btnSearch;
    QLabel* lbUnit;
    QLineEdit* UseNumW;
    QLineEdit* BomRemarkW;
    QCheckBox* cbContinue;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void FormShown() override;
};

// "BOM设置": the raw materials of one product and its unit conversion.
class TfrmGoodsBom : public TVnForm {
    Q_OBJECT
public:
    TfrmGoodsBom(const QString& productName, const QString& productId, QWidget* parent = nullptr);

    bool FormShow();
    void LoadLines();
    // "保存" of the unit conversion.
    bool btnSaveConversionClick();
    bool btnAddClick();
    bool btnEditClick();
    bool btnDelClick();
    // The line shown in the list's current row (one row; empty for none).
    TVnQuery CurrentLine() const;

    QLabel* lbProduct;
    QLineEdit* edConversion;
    QPushButton* btnSaveConversion;
    QTableWidget* tbLines;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDel;
    QPushButton* btnClose;

private:
    QString FProductId;
    TVnQuery FLines;
};

void ShowGoodsBomForm(const QString& name, const QString& id);

} // namespace Invx_GoodsGL
