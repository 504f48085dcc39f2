#pragma once
#include "VnEntityManager.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace Invx_GoodsGL {

// "商品类型设置": one goods type, opened through the entity manager
// ("商品类型管理"); the manager's Parameter is the parent of a new type.
class TfrmGoodsType : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmGoodsType(QWidget* parent = nullptr);

    // Checks the fields and saves; closes on success.
    bool Button1Click();

    QLineEdit* TypeNameW;
    QPlainTextEdit* RemarkW;
    QSpinBox* OrdNoW;
    QLineEdit* MeIdW;
    QLineEdit* ParentIdW;
    QLineEdit* TypeFlagW;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void FormShown() override;
};

} // namespace Invx_GoodsGL
