/*
 * Edit form for one staff member, with controls named after their columns plus "W" for binding. A
 * new record starts as in service with a basic wage of "0". FormShown makes the name required,
 * treats Jbgz as a number, hands the number edit to the manager and fills the hidden key. Save
 * closes the form only after a successful submit.
 */
#include "frm_Staff.h"
#include "FormControls.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Invx_JbzlGL {

TfrmStaff::TfrmStaff(QWidget* parent) : TEntityManagerForm(parent) {
    resize(600, 460);
    Staff_IdW = NamedControl<QLineEdit>(this, "Staff_IdW");
    Staff_IdW->hide();
    ZgNoW = NamedControl<QLineEdit>(this, "ZgNoW");
    ZgNoW->setPlaceholderText(QStringLiteral("为空时保存自动编号"));
    DepartmentW = NamedControl<QLineEdit>(this, "DepartmentW");
    ZgNameW = NamedControl<QLineEdit>(this, "ZgNameW");
    // UseSateW starts checked, so a new staff member defaults to "在职".
    UseSateW = NamedControl<QCheckBox>(this, "UseSateW");
    UseSateW->setText(QStringLiteral("在职"));
    UseSateW->setChecked(true);
    ZgName_EW = NamedControl<QLineEdit>(this, "ZgName_EW");
    XbW = NamedControl<QComboBox>(this, "XbW");
    // The combo is not editable, so the sex can only be one of these two items.
    XbW->addItems({QStringLiteral("男"), QStringLiteral("女")});
    SfzhmW = NamedControl<QLineEdit>(this, "SfzhmW");
    Cs_DateW = NamedControl<QLineEdit>(this, "Cs_DateW");
    LxdzW = NamedControl<QLineEdit>(this, "LxdzW");
    PostCodeW = NamedControl<QLineEdit>(this, "PostCodeW");
    LxdhW = NamedControl<QLineEdit>(this, "LxdhW");
    ZwW = NamedControl<QLineEdit>(this, "ZwW");
    Work_DateW = NamedControl<QLineEdit>(this, "Work_DateW");
    JbgzW = NamedControl<QLineEdit>(this, "JbgzW");
    // The wage starts at "0", which fits the number type that FormShown gives the Jbgz column.
    JbgzW->setText(QStringLiteral("0"));
    AccountNoW = NamedControl<QLineEdit>(this, "AccountNoW");
    ResidencePermitW = NamedControl<QLineEdit>(this, "ResidencePermitW");
    ValidUntilW = NamedControl<QLineEdit>(this, "ValidUntilW");
    NiNumberW = NamedControl<QLineEdit>(this, "NiNumberW");
    ZgRemarkW = NamedControl<QPlainTextEdit>(this, "ZgRemarkW");
    ZgRemarkW->setMaximumHeight(60);
    // The three date fields are plain line edits: the placeholder shows the expected yyyy-MM-dd
    // form, but nothing here checks it.
    for (QLineEdit* date : {Cs_DateW, Work_DateW, ValidUntilW})
        date->setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
    btnSave = NamedControl<QPushButton>(this, "btnSave");
    btnSave->setText(QStringLiteral("保存[&S]"));
    btnClose = NamedControl<QPushButton>(this, "btnClose");
    btnClose->setText(QStringLiteral("关闭[&C]"));

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("编号："), ZgNoW);
    left->addRow(QStringLiteral("部门："), DepartmentW);
    left->addRow(QStringLiteral("姓名："), ZgNameW);
    // The empty label places the checkbox in the field column, under the name edit.
    left->addRow(QString(), UseSateW);
    left->addRow(QStringLiteral("NAME："), ZgName_EW);
    left->addRow(QStringLiteral("性别："), XbW);
    left->addRow(QStringLiteral("身份证号码："), SfzhmW);
    left->addRow(QStringLiteral("出生日期："), Cs_DateW);
    left->addRow(QStringLiteral("联系地址："), LxdzW);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("邮政编码："), PostCodeW);
    right->addRow(QStringLiteral("联系电话："), LxdhW);
    right->addRow(QStringLiteral("职务："), ZwW);
    right->addRow(QStringLiteral("工作日期："), Work_DateW);
    right->addRow(QStringLiteral("基本工资："), JbgzW);
    right->addRow(QStringLiteral("银行账号："), AccountNoW);
    right->addRow(QStringLiteral("居留证："), ResidencePermitW);
    right->addRow(QStringLiteral("有效期至："), ValidUntilW);
    right->addRow(QStringLiteral("保险号："), NiNumberW);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* remark = new QFormLayout;
    remark->addRow(QStringLiteral("备    注："), ZgRemarkW);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(remark);
    main->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmStaff::SaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmStaff::CloseForm);
}

void TfrmStaff::FormShown() {
    // Each rule applies only when the generator has that column: ZgName becomes required and Jbgz
    // is typed as a number, each with its own Msg text.
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("ZgName")) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("姓名");
    }
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName("Jbgz")) {
        c->DataType = dtNumber;
        c->Msg = QStringLiteral("基本工资");
    }
    FEntityManager->SetNumberEdit(ZgNoW);
    Staff_IdW->setText(FEntityManager->KeyValue);
}

void TfrmStaff::SaveClick() {
    // A failed Submit keeps the form open so the entries can be corrected.
    if (Submit())
        close();
}

} // namespace Invx_JbzlGL
