/*
 * Edit form for one customer or supplier row. Each control is named after its column plus "W" so
 * the entity manager can bind it. FormShown makes the name required, fills the hidden key and type
 * fields, and hides the delivery group for suppliers. Double clicking the contact address copies
 * it into a blank delivery address, and Save submits and closes only when the submit succeeds.
 */
#include "frm_Client.h"
#include "FormControls.h"
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Invx_JbzlGL {

TfrmClient::TfrmClient(QWidget* parent) : TEntityManagerForm(parent) {
    resize(620, 520);
    Client_IdW = NamedControl<QLineEdit>(this, "Client_IdW");
    ClientTypeW = NamedControl<QLineEdit>(this, "ClientTypeW");
    // Key and type are hidden because FormShown fills them in code; the user never types them.
    Client_IdW->hide();
    ClientTypeW->hide();
    ClientNoW = NamedControl<QLineEdit>(this, "ClientNoW");
    ClientNoW->setPlaceholderText(QStringLiteral("为空时保存自动编号"));
    ClientNameW = NamedControl<QLineEdit>(this, "ClientNameW");
    SortNameW = NamedControl<QLineEdit>(this, "SortNameW");
    AddressW = NamedControl<QLineEdit>(this, "AddressW");
    PostCodeW = NamedControl<QLineEdit>(this, "PostCodeW");
    TelNoW = NamedControl<QLineEdit>(this, "TelNoW");
    Fax_NOW = NamedControl<QLineEdit>(this, "Fax_NOW");
    PersionW = NamedControl<QLineEdit>(this, "PersionW");
    Per_TelNoW = NamedControl<QLineEdit>(this, "Per_TelNoW");
    EMailW = NamedControl<QLineEdit>(this, "EMailW");
    BankW = NamedControl<QLineEdit>(this, "BankW");
    AccNoW = NamedControl<QLineEdit>(this, "AccNoW");
    RegionalW = NamedControl<QLineEdit>(this, "RegionalW");
    AreaW = NamedControl<QLineEdit>(this, "AreaW");
    cTypeW = NamedControl<QLineEdit>(this, "cTypeW");
    PayType_DefaultW = NamedControl<QComboBox>(this, "PayType_DefaultW");
    PayType_DefaultW->setEditable(true);
    PayType_DefaultW->setProperty("hint", QStringLiteral("支付方式"));
    cRemarkW = NamedControl<QPlainTextEdit>(this, "cRemarkW");
    cRemarkW->setMaximumHeight(60);
    pnSend = new QGroupBox(QStringLiteral("送货资料"), this);
    pnSend->setObjectName("pnSend");
    SendAddrW = NamedControl<QLineEdit>(pnSend, "SendAddrW");
    PostCode_SendW = NamedControl<QLineEdit>(pnSend, "PostCode_SendW");
    btnSave = NamedControl<QPushButton>(this, "btnSave");
    btnSave->setText(QStringLiteral("保存[&S]"));
    btnClose = NamedControl<QPushButton>(this, "btnClose");
    btnClose->setText(QStringLiteral("关闭[&C]"));

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("客户编号："), ClientNoW);
    left->addRow(QStringLiteral("客户名称："), ClientNameW);
    left->addRow(QStringLiteral("NAME："), SortNameW);
    left->addRow(QStringLiteral("联系地址："), AddressW);
    left->addRow(QStringLiteral("邮政编码："), PostCodeW);
    left->addRow(QStringLiteral("联系电话："), TelNoW);
    left->addRow(QStringLiteral("传    真："), Fax_NOW);
    left->addRow(QStringLiteral("联 系 人："), PersionW);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("联系人电话："), Per_TelNoW);
    right->addRow(QStringLiteral("E_mail："), EMailW);
    right->addRow(QStringLiteral("开户银行："), BankW);
    right->addRow(QStringLiteral("银行账号："), AccNoW);
    right->addRow(QStringLiteral("地区："), RegionalW);
    right->addRow(QStringLiteral("区域："), AreaW);
    right->addRow(QStringLiteral("分类："), cTypeW);
    right->addRow(QStringLiteral("支付方式："), PayType_DefaultW);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* send = new QFormLayout(pnSend);
    send->addRow(QStringLiteral("送货地址："), SendAddrW);
    send->addRow(QStringLiteral("送货邮编："), PostCode_SendW);
    auto* remark = new QFormLayout;
    remark->addRow(QStringLiteral("附加说明"), cRemarkW);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addWidget(pnSend);
    main->addLayout(remark);
    main->addLayout(buttons);

    // The form filters the address edit's events itself, so eventFilter sees its double clicks.
    AddressW->installEventFilter(this);
    connect(btnSave, &QPushButton::clicked, this, &TfrmClient::SaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmClient::CloseForm);
}

void TfrmClient::FormShown() {
    // The rule is applied only when the generator has a ClientName column: it may not be empty,
    // and its Msg is set to "名称".
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("ClientName")) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("名称");
    }
    FEntityManager->SetNumberEdit(ClientNoW);
    Client_IdW->setText(FEntityManager->KeyValue);
    // The type comes from the module that opened the form, never from typing.
    const bool supplier = FEntityManager->Parameter == QLatin1String("1");
    // Any Parameter other than "1" is stored as "0", a customer.
    ClientTypeW->setText(supplier ? QStringLiteral("1") : QStringLiteral("0"));
    // Hiding the group for suppliers also turns off the address copy, since eventFilter tests this
    // group's visibility.
    pnSend->setVisible(!supplier);
    if (!supplier)
        AddressW->setToolTip(QStringLiteral("如果送货地址为空，双击可以将联系地址自动复制到送货地址"));
}

bool TfrmClient::eventFilter(QObject* watched, QEvent* event) {
    // isVisibleTo judges visibility relative to the form, so the test reflects FormShown's choice.
    // The event is not consumed, and the base filter still receives it.
    if (watched == AddressW && event->type() == QEvent::MouseButtonDblClick && pnSend->isVisibleTo(this))
        CopyAddressToDelivery();
    return TEntityManagerForm::eventFilter(watched, event);
}

void TfrmClient::CopyAddressToDelivery() {
    // Only a blank delivery address (spaces count as blank) is filled. When it is, the delivery
    // postcode is overwritten too, even if it already held a value.
    if (!SendAddrW->text().trimmed().isEmpty())
        return;
    SendAddrW->setText(AddressW->text());
    PostCode_SendW->setText(PostCodeW->text());
}

void TfrmClient::SaveClick() {
    // SameParamValue gets the trimmed name before Submit. The form closes only when Submit returns
    // true, so a failed save keeps what was typed.
    FEntityManager->SameParamValue = ClientNameW->text().trimmed();
    if (Submit())
        close();
}

} // namespace Invx_JbzlGL
