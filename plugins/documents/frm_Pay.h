#pragma once
#include "VnForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TVnDateEdit;

namespace Invx_YwGL {

// 收款: records what the customer paid for a sales document, in any state.
class TfrmPay : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmPay(QWidget* parent = nullptr);

    // Shows the document; false with a message when it cannot be read.
    bool LoadDocument(const QString& mainId);
    // Asks, checks the amount and writes it; true when written (the form
    // then closes).
    bool Ac_SaveExecute();
    bool Result() const { return FResult; }

    QLabel* lbSaNo;
    QLabel* lbClient;
    QLineEdit* edPrice;
    QComboBox* SkFsW;
    TVnDateEdit* Sk_DateW;
    QCheckBox* cbSk;
    QPushButton* btSave;
    QPushButton* btCancel;

private:
    QString FMainId;
    bool FResult = false;
};

// Shows the payment form for the sales document; true when a payment was saved.
bool ShowPayForm(const QString& sMainId);

} // namespace Invx_YwGL
