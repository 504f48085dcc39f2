#pragma once
#include "DocumentEntryForm.h"

class QComboBox;
class QLineEdit;
class TVnDateEdit;

namespace Invx_YwGL {

// Transfers between warehouses (Yw_DbMain / Yw_DbDetail); the issuing and
// the receiving warehouse must both be chosen (they may be the same).
class TfrmMoveMain : public TDocumentEntryForm {
    Q_OBJECT
public:
    explicit TfrmMoveMain(QWidget* parent = nullptr);

    QLineEdit* DbMain_IDW;
    QLineEdit* Db_AutoNoW;
    TVnDateEdit* Db_DateW;
    QLineEdit* OperationW;
    QLineEdit* Remark_DbW;
    QComboBox* cmbPosinameOutW;
    QComboBox* cmbPosinameInW;
    QLineEdit* PosiId_OutW;
    QLineEdit* PosiId_InW;
    QLineEdit* DbStateW;
    QLineEdit* Yw_TypeW;

protected:
    void DocumentShown() override;
};

} // namespace Invx_YwGL
