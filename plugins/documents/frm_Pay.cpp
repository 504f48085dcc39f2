/*
 * Implements the payment dialog for a sales document. LoadDocument must run first: it reads the
 * head from the V_Yw_SaHead view, fills the labels and the suggested amount, and stores the key.
 * Ac_SaveExecute then validates the amount and updates Yw_SaHead through SaveInTransaction,
 * setting FResult before it closes the dialog. ShowPayForm ties the two together in a modal call
 * and reports whether a payment was written.
 */
#include "frm_Pay.h"
#include "MessageService.h"
#include "VnDataSetCheckValue.h"
#include "VnDateEdit.h"
#include "VnDbAction.h"
#include "VnQuery.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Invx_YwGL {

TfrmPay::TfrmPay(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("收款"));
    lbSaNo = new QLabel(this);
    lbClient = new QLabel(this);
    edPrice = new QLineEdit(this);
    edPrice->setObjectName("edPrice");
    SkFsW = new QComboBox(this);
    SkFsW->setObjectName("SkFsW");
    SkFsW->setEditable(true);
    // Filled from the option list of that name.
    SkFsW->setProperty("hint", QStringLiteral("付款方式"));
    Sk_DateW = new TVnDateEdit(this);
    Sk_DateW->setObjectName("Sk_DateW");
    cbSk = new QCheckBox(QStringLiteral("已付款"), this);
    cbSk->setObjectName("cbSk");
    btSave = new QPushButton(QStringLiteral("保存"), this);
    btCancel = new QPushButton(QStringLiteral("取消"), this);
    // Save goes through Ac_SaveExecute, which closes the dialog itself only after a successful
    // write. Cancel rejects directly.
    connect(btSave, &QPushButton::clicked, this, [this] { Ac_SaveExecute(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("销售单号："), lbSaNo);
    form->addRow(QStringLiteral("客户名称："), lbClient);
    form->addRow(QStringLiteral("已付金额："), edPrice);
    form->addRow(QStringLiteral("付款方式："), SkFsW);
    form->addRow(QStringLiteral("付款日期："), Sk_DateW);
    form->addRow(QString(), cbSk);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSave);
    buttons->addWidget(btCancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addLayout(buttons);
}

bool TfrmPay::LoadDocument(const QString& mainId) {
    PrepareControls();
    FMainId = mainId;
    // Cleared so that a dialog loaded again does not report an earlier save.
    FResult = false;
    TVnQuery head;
    try {
        CurDBAction->Query("select * from " + TDBAction::Prefix() + "V_Yw_SaHead where SaHead_Id=?",
                           {mainId.toLongLong()}, head);
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return false;
    }
    if (head.IsEmpty()) {
        Msg::warn(QStringLiteral("对不起，该资料不存在或已被其他用户删除！"));
        return false;
    }
    lbSaNo->setText(head.FieldByName("Sa_AutoNum").AsString());
    lbClient->setText(head.FieldByName("ClientName").AsString());
    // The view's TSsPrice is offered as the amount, and the user may overwrite it.
    edPrice->setText(head.FieldByName("TSsPrice").AsString());
    // An empty stored method leaves whatever the combo already shows.
    if (const QString method = head.FieldByName("SkFs").AsString(); !method.isEmpty())
        SkFsW->setCurrentText(method);
    Sk_DateW->SetDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The paid flag always starts cleared and the date starts at today, whatever the document
    // held.
    cbSk->setChecked(false);
    return true;
}

bool TfrmPay::Ac_SaveExecute() {
    if (!Msg::ask(QStringLiteral("您是否确定保存？")))
        return false;
    // A blank amount is taken as 0, so saving records zero instead of failing the check.
    QString amount = edPrice->text().trimmed();
    if (amount.isEmpty())
        amount = QStringLiteral("0");
    // Problem returns a message for the user, or empty text when the amount passes as a number.
    if (const QString problem = VnValueCheck::Problem(amount, dtNumber, false, QStringLiteral("已付金额"));
        !problem.isEmpty()) {
        Msg::warn(problem);
        edPrice->setFocus();
        return false;
    }
    const QString date = Sk_DateW->DateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    // The order must match the placeholders: amount, paid flag as 1 or 0, method text, date as
    // yyyy-MM-dd, then the document key.
    const QVariantList values{VnValueCheck::Bound(amount, dtNumber), cbSk->isChecked() ? 1 : 0,
                              SkFsW->currentText(), VnValueCheck::Bound(date, dtDate), FMainId.toLongLong()};
    const bool saved = SaveInTransaction([&values](TDBAction* db) {
        db->Exec("update " + TDBAction::Prefix() +
                     "Yw_SaHead set Price_Ys=?,SkFlag=?,SkFs=?,Sk_Date=? where SaHead_Id=?",
                 values);
    });
    // A failed save leaves FResult false and the dialog open.
    if (!saved)
        return false;
    FResult = true;
    accept();
    return true;
}

// The form lives on the stack for this one modal call. A failed load returns false without showing
// it.
bool ShowPayForm(const QString& sMainId) {
    TfrmPay form;
    if (!form.LoadDocument(sMainId))
        return false;
    form.exec();
    return form.Result();
}

} // namespace Invx_YwGL
