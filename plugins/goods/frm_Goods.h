#pragma once
#include "VnEntityManager.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TTvDbgCombobox;

namespace Invx_GoodsGL {

// "商品信息": one goods, opened through the entity manager ("商品基本信息")
// with the module's category code (0, 1, 2) as the Parameter.
class TfrmGoods : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmGoods(QWidget* parent = nullptr);

    // Checks and saves; closes, or with 连续添加 prepares the next goods.
    bool btnOkClick();

    // The type preselected for a new goods (the frame's selected type).
    QString DefaultTypeId;

    TTvDbgCombobox* cbTypeName;
    QTreeWidget* tvType;
    QLineEdit* TypeId_GoodsW;
    QLineEdit* GoodsTypeW;
    QLineEdit* GoodsNoW;
    QCheckBox* UseFlagW;
    QLineEdit* GoodsNameW;
    QLineEdit* GoodsName_EW;
    QLineEdit* DepartW;
    QLineEdit* UnitW;
    QLineEdit* Unit2_NumW;
    QLineEdit* Unit2W;
    QLineEdit* LastIn_PriceW;
    QLineEdit* LastSa_PriceW;
    QLineEdit* Unit2_PriceW;
    QLineEdit* Bot_NumW;
    QLineEdit* Top_NumW;
    QPlainTextEdit* Remark_GoodsW;
    QLineEdit* G_LengthW;
    QLineEdit* G_WidthW;
    QLineEdit* G_HeightW;
    QLabel* lbDefaultClient;
    QComboBox* DefaultClientW;
    QCheckBox* cbContinue;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void FormShown() override;

private:
    void setColumnRules();
    void showTypeName();
};

} // namespace Invx_GoodsGL
