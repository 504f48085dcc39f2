/*
 * Declares the warehouse edit form; its public control pointers carry the names "column plus W"
 * that the entity binding looks up.
 */
#pragma once
#include "VnEntityManager.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Invx_JbzlGL {

// "仓库信息": one warehouse.
class TfrmPosi : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmPosi(QWidget* parent = nullptr);

    void SaveClick();

    QLineEdit* Posi_IdW;
    QLineEdit* PosiNoW;
    QLineEdit* PosiNameW;
    QLineEdit* pTelNoW;
    QLineEdit* pFzrW;
    QPlainTextEdit* Remark_StaffW;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    void FormShown() override;
};

} // namespace Invx_JbzlGL
