/*
 * Edits one role record through the entity manager. FormShown copies the key into the hidden ID
 * field, shows "连续添加" only when adding and proposes the next order number. SaveClick checks the
 * system right and a non-blank name, hands the name to the manager as SameParamValue and submits.
 * After a continued add the form runs DoShow again and is cleared; otherwise it closes.
 */
#include "frm_RoleAdd.h"
#include "AdminChange.h"
#include "MessageService.h"
#include "Operation.h"
#include "UserAdmin.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Creates a child widget of type W with its object name set from the Latin-1 text.
template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TfrmRoleAdd::TfrmRoleAdd(QWidget* parent) : TEntityManagerForm(parent) {
    ROLE_NAMEW = named<QLineEdit>(this, "ROLE_NAMEW");
    RoleOrderW = named<QSpinBox>(this, "RoleOrderW");
    RoleOrderW->setRange(-999999, 999999);
    REMARKW = named<QPlainTextEdit>(this, "REMARKW");
    ROLE_IDW = named<QLineEdit>(this, "ROLE_IDW");
    ROLE_IDW->setText(QStringLiteral("0"));
    ROLE_IDW->hide();
    SYS_FLAGW = named<QLineEdit>(this, "SYS_FLAGW");
    SYS_FLAGW->setText(QStringLiteral("HqSoft"));
    SYS_FLAGW->hide();
    cbLx = named<QCheckBox>(this, "cbLx");
    cbLx->setText(QStringLiteral("连续添加"));
    btnSave = named<QPushButton>(this, "btnSave");
    btnSave->setText(QStringLiteral("保存"));
    btnCancel = named<QPushButton>(this, "btnCancel");
    btnCancel->setText(QStringLiteral("取消"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("角色名称："), ROLE_NAMEW);
    form->addRow(QStringLiteral("序号："), RoleOrderW);
    form->addRow(QStringLiteral("选 项 值："), REMARKW);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbLx);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    resize(380, 260);

    connect(btnSave, &QPushButton::clicked, this, &TfrmRoleAdd::SaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmRoleAdd::CloseForm);
}

void TfrmRoleAdd::FormShown() {
    ROLE_IDW->setText(FEntityManager->KeyValue);
    cbLx->setVisible(FAction == faAdd);
    if (FAction == faAdd) {
        // Only roles with ROLE_ID above 0 count; if their largest RoleOrder is 7, the new role is
        // offered 8.
        const int maxOrder = CurDBAction
                                 ->ScalarQuery("select max(RoleOrder) from " + TDBAction::Prefix() +
                                               "APP_Role where ROLE_ID>0")
                                 .AsInteger();
        RoleOrderW->setValue(maxOrder + 1);
    }
}

bool TfrmRoleAdd::SaveClick() {
    if (!HasAdminRight(AdminRight::System))
        return false;
    // Checked here on the trimmed text, so a name made only of spaces is refused before Submit.
    if (ROLE_NAMEW->text().trimmed().isEmpty()) {
        Msg::warn(QStringLiteral("角色名称不能为空。"));
        ROLE_NAMEW->setFocus();
        return false;
    }
    FEntityManager->SameParamValue = ROLE_NAMEW->text();
    if (!Submit())
        return false;
    // With a continued add, DoShow runs again before the name and remark are cleared, and true is
    // returned with the form still open.
    if (FAction == faAdd && cbLx->isChecked()) {
        DoShow();
        ROLE_NAMEW->clear();
        REMARKW->clear();
        ROLE_NAMEW->setFocus();
        return true;
    }
    close();
    return true;
}
