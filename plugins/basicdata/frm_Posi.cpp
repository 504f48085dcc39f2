/*
 * Edit form for one warehouse, with controls named after their columns plus "W" for the entity
 * manager's binding. FormShown makes the warehouse name required and fills the hidden key, and
 * Save closes the form only after a successful submit.
 */
#include "frm_Posi.h"
#include "FormControls.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Invx_JbzlGL {

TfrmPosi::TfrmPosi(QWidget* parent) : TEntityManagerForm(parent) {
    resize(380, 260);
    Posi_IdW = NamedControl<QLineEdit>(this, "Posi_IdW");
    // The key is never typed; FormShown fills it from the manager's KeyValue.
    Posi_IdW->hide();
    PosiNoW = NamedControl<QLineEdit>(this, "PosiNoW");
    PosiNoW->setPlaceholderText(QStringLiteral("为空时保存自动编号"));
    PosiNameW = NamedControl<QLineEdit>(this, "PosiNameW");
    pTelNoW = NamedControl<QLineEdit>(this, "pTelNoW");
    pFzrW = NamedControl<QLineEdit>(this, "pFzrW");
    Remark_StaffW = NamedControl<QPlainTextEdit>(this, "Remark_StaffW");
    btnSave = NamedControl<QPushButton>(this, "btnSave");
    btnSave->setText(QStringLiteral("保存[&S]"));
    btnClose = NamedControl<QPushButton>(this, "btnClose");
    btnClose->setText(QStringLiteral("关闭[&C]"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库编号："), PosiNoW);
    form->addRow(QStringLiteral("仓库名称："), PosiNameW);
    form->addRow(QStringLiteral("联系电话："), pTelNoW);
    form->addRow(QStringLiteral("负责人："), pFzrW);
    form->addRow(QStringLiteral("备    注："), Remark_StaffW);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmPosi::SaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmPosi::CloseForm);
}

void TfrmPosi::FormShown() {
    // The required rule applies only when the generator has a PosiName column, and its Msg is
    // "仓库名称".
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("PosiName")) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("仓库名称");
    }
    FEntityManager->SetNumberEdit(PosiNoW);
    Posi_IdW->setText(FEntityManager->KeyValue);
}

void TfrmPosi::SaveClick() {
    // A failed Submit leaves the form open with its entries intact.
    if (Submit())
        close();
}

} // namespace Invx_JbzlGL
