#pragma once
#include "DocumentEntryForm.h"

class QLineEdit;
class TVnDateEdit;

namespace Invx_YwGL {

// Production plans (Yw_ScPlanHead / Yw_ScPlanDetail): no approval, always
// editable.
class TfrmScPlanMain : public TDocumentEntryForm {
    Q_OBJECT
public:
    explicit TfrmScPlanMain(QWidget* parent = nullptr);

    // Finished products whose stock over all warehouses is below their
    // minimum: the missing quantity × Unit2_Num (0 when unset) each.
    void FetchShortage() override;

    QLineEdit* ScHead_IDW;
    QLineEdit* Sc_AutoNumW;
    TVnDateEdit* Sc_DateW;
    QLineEdit* OperationW;
    QLineEdit* Bz_ScHeadW;
    QLineEdit* ScFlagW;

protected:
    void DocumentShown() override;
};

} // namespace Invx_YwGL
