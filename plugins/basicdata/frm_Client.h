#pragma once
#include "VnEntityManager.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Invx_JbzlGL {

// "客户管理": a customer or supplier (ClientType = the manager's Parameter).
// Customers have a delivery address; double clicking the address copies it
// there while the delivery address is empty.
class TfrmClient : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmClient(QWidget* parent = nullptr);

    void SaveClick();
    // Copies address and postcode into the empty delivery fields.
    void CopyAddressToDelivery();

    QLineEdit* Client_IdW;
    QLineEdit* ClientTypeW;
    QLineEdit* ClientNoW;
    QLineEdit* ClientNameW;
    QLineEdit* SortNameW;
    QLineEdit* AddressW;
    QLineEdit* PostCodeW;
    QLineEdit* TelNoW;
    QLineEdit* Fax_NOW;
    QLineEdit* PersionW;
    QLineEdit* Per_TelNoW;
    QLineEdit* EMailW;
    QLineEdit* BankW;
    QLineEdit* AccNoW;
    QLineEdit* RegionalW;
    QLineEdit* AreaW;
    QLineEdit* cTypeW;
    QComboBox* PayType_DefaultW;
    QPlainTextEdit* cRemarkW;
    QGroupBox* pnSend;
    QLineEdit* SendAddrW;
    QLineEdit* PostCode_SendW;
    QPushButton* btnSave;
    QPushButton* btnClose;

protected:
    void FormShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Invx_JbzlGL
