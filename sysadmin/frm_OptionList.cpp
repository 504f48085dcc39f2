/*
 * Edits one option list through the entity manager: a name, a description, a group and a hidden
 * level. FormShown marks the name as required, refills the group combo from OptionLists::Groups()
 * and picks the group. btnSaveClick checks the system right and submits. In add mode with "连续添加"
 * checked, the form stays open: OnSaved runs, a new key is drawn into the key column, and name and
 * description are cleared while the group stays.
 */
#include "frm_OptionList.h"
#include "AdminChange.h"
#include "OptionListService.h"
#include "VnDbAction.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOptionList::TfrmOptionList(QWidget* parent) : TEntityManagerForm(parent) {
    setWindowTitle(QStringLiteral("添加选项"));
    OptionList_NameW = new QLineEdit;
    OptionList_NameW->setObjectName(QStringLiteral("OptionList_NameW"));
    OptionList_DescW = new QLineEdit;
    OptionList_DescW->setObjectName(QStringLiteral("OptionList_DescW"));
    OptionList_GroupW = new QComboBox;
    OptionList_GroupW->setObjectName(QStringLiteral("OptionList_GroupW"));
    // Editable, so a list can be filed under a group that is not in the list yet.
    OptionList_GroupW->setEditable(true);
    OptionList_LevelW = new QComboBox;
    OptionList_LevelW->setObjectName(QStringLiteral("OptionList_LevelW"));
    OptionList_LevelW->addItems({QStringLiteral("系统级"), QStringLiteral("用户级")});
    // The level is never shown; new lists get "系统级" in FormShown.
    OptionList_LevelW->hide();
    OptionList_IDW = new QLineEdit(QStringLiteral("0"));
    OptionList_IDW->setObjectName(QStringLiteral("OptionList_IDW"));
    OptionList_IDW->hide();
    cbLx = new QCheckBox(QStringLiteral("连续添加"));
    btnSave = new QPushButton(QStringLiteral("保存[&S]"));
    btnCancel = new QPushButton(QStringLiteral("取消[&C]"));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("选项名称："), OptionList_NameW);
    form->addRow(QStringLiteral("选项描述："), OptionList_DescW);
    form->addRow(QStringLiteral("选项分组："), OptionList_GroupW);
    layout->addLayout(form);
    layout->addWidget(OptionList_LevelW);
    layout->addWidget(OptionList_IDW);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbLx);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseForm(); });
}

void TfrmOptionList::FormShown() {
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName(QStringLiteral("OptionList_Name"))) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("选项名称");
    }
    // The text is read before the combo is cleared and refilled, and edit mode puts it back
    // afterwards.
    const QString current = OptionList_GroupW->currentText();
    OptionList_GroupW->clear();
    OptionList_GroupW->addItems(OptionLists::Groups());
    if (FAction == faAdd) {
        // A new list starts in the group chosen in the main dialog, passed in as the manager's
        // Parameter.
        OptionList_GroupW->setCurrentText(FEntityManager->Parameter);
        OptionList_LevelW->setCurrentText(QStringLiteral("系统级"));
    } else {
        OptionList_GroupW->setCurrentText(current);
    }
    OptionList_IDW->setText(FEntityManager->KeyValue);
}

void TfrmOptionList::btnSaveClick() {
    if (!HasAdminRight(AdminRight::System) || !Submit())
        return;
    if (FAction != faAdd || !cbLx->isChecked()) {
        accept();
        return;
    }
    // The owner's callback runs after each stored list (the main dialog reloads its groups),
    // before the form is reset.
    if (OnSaved)
        OnSaved();
    // A new record: a new key, the name and description cleared.
    FEntityManager->KeyValue =
        CurDBAction->GetTbId(TDBAction::Prefix() + FEntityManager->TableName, FEntityManager->KeyField);
    if (TSQLColumnItem* key = FSQLGenerator->ColumnByName(FEntityManager->KeyField)) {
        key->Value = FEntityManager->KeyValue;
        key->SetControlValue();
    }
    // The group combo is left as it is, so a run of continued adds lands in one group.
    OptionList_NameW->clear();
    OptionList_DescW->clear();
    OptionList_NameW->setFocus();
}
