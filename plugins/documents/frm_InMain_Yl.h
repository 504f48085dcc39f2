#pragma once
#include "DocumentEntryForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TVnDateEdit;

namespace Invx_YwGL {

// Stock-in documents (Yw_InHead / Yw_InDetail): purchases of raw materials
// (Yw_Type 0) and agency goods (2) from a supplier. The production receipt
// form shares the layout without the supplier part.
class TfrmInMain_Yl : public TDocumentEntryForm {
    Q_OBJECT
public:
    explicit TfrmInMain_Yl(QWidget* parent = nullptr) : TfrmInMain_Yl(false, parent) {}

    // Agency goods whose stock over all warehouses is below their minimum:
    // one line each for the missing quantity at the last purchase price.
    void FetchShortage() override;
    // The supplier dialog's choice (or a name chosen in the list).
    void ChooseSupplier(const QString& clientId);

    QLineEdit* InHead_IDW;
    QLineEdit* In_AutoNumW;
    TVnDateEdit* In_DateW;
    QLineEdit* OperationW;
    QLineEdit* Bz_InHeadW;
    QComboBox* cmbPosinameW;
    QLineEdit* PosiId_InW;
    QLineEdit* InFlagW;
    QLineEdit* Yw_TypeW;
    QLineEdit* ClientIdW;
    QComboBox* ClientNameW = nullptr;
    QPushButton* btnSerClient = nullptr;
    QLineEdit* edTelNo = nullptr;
    QComboBox* PayTypeW = nullptr;
    QLineEdit* FpNoW = nullptr;

protected:
    TfrmInMain_Yl(bool production, QWidget* parent);
    void DocumentShown() override;

private:
    void findSupplier();
    bool FProduction;
};

} // namespace Invx_YwGL
