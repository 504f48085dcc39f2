/*
 * Edits one option entry through the entity manager. The constructor builds widgets whose object
 * names end in W. FormShown makes the name required and fills the key, the list ID and the
 * proposed order. btnSaveClick checks the system right and submits. With "连续添加" checked while
 * adding, a save keeps the dialog open: it runs OnSaved, draws a fresh key and clears the fields
 * for the next entry. Otherwise the dialog is accepted.
 */
#include "frm_OptionItem.h"
#include "AdminChange.h"
#include "OptionListService.h"
#include "VnDbAction.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmOptionItem::TfrmOptionItem(QWidget* parent) : TEntityManagerForm(parent) {
    setWindowTitle(QStringLiteral("添加选项"));
    OptionItem_NameW = new QLineEdit;
    OptionItem_NameW->setObjectName(QStringLiteral("OptionItem_NameW"));
    OptionItem_ValueW = new QLineEdit;
    OptionItem_ValueW->setObjectName(QStringLiteral("OptionItem_ValueW"));
    OptionItem_OrderW = new QSpinBox;
    OptionItem_OrderW->setObjectName(QStringLiteral("OptionItem_OrderW"));
    // Orders run from 0 to 999999; in add mode FormShown sets the value from
    // OptionLists::NextEntryOrder.
    OptionItem_OrderW->setRange(0, 999999);
    // The hidden ID fields start at "0" until FormShown writes the key and, when adding, the list
    // ID.
    OptionItem_IDW = new QLineEdit(QStringLiteral("0"));
    OptionItem_IDW->setObjectName(QStringLiteral("OptionItem_IDW"));
    OptionItem_IDW->hide();
    OptionList_IDW = new QLineEdit(QStringLiteral("0"));
    OptionList_IDW->setObjectName(QStringLiteral("OptionList_IDW"));
    OptionList_IDW->hide();
    cbLx = new QCheckBox(QStringLiteral("连续添加"));
    btnSave = new QPushButton(QStringLiteral("保存[&S]"));
    btnCancel = new QPushButton(QStringLiteral("取消"));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("选项内容："), OptionItem_NameW);
    form->addRow(QStringLiteral("选 项 值："), OptionItem_ValueW);
    form->addRow(QStringLiteral("优先级别："), OptionItem_OrderW);
    layout->addLayout(form);
    layout->addWidget(OptionItem_IDW);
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

void TfrmOptionItem::FormShown() {
    if (TSQLColumnItem* c = FSQLGenerator->ColumnByName(QStringLiteral("OptionItem_Name"))) {
        c->AllowNull = false;
        c->Msg = QStringLiteral("选项内容");
    }
    OptionItem_IDW->setText(FEntityManager->KeyValue);
    // Only a new entry takes its list from the manager's Parameter; in edit mode the list field is
    // left untouched.
    if (FAction == faAdd) {
        const qint64 listId = FEntityManager->Parameter.toLongLong();
        OptionList_IDW->setText(QString::number(listId));
        OptionItem_OrderW->setValue(OptionLists::NextEntryOrder(listId));
    }
}

void TfrmOptionItem::btnSaveClick() {
    if (!HasAdminRight(AdminRight::System) || !Submit())
        return;
    if (FAction != faAdd || !cbLx->isChecked()) {
        accept();
        return;
    }
    // The owner's callback runs first (the main dialog reloads its entries). Then a new key is
    // drawn from GetTbId and written into the key column and its control, so the next Submit works
    // on a new key.
    if (OnSaved)
        OnSaved();
    FEntityManager->KeyValue =
        CurDBAction->GetTbId(TDBAction::Prefix() + FEntityManager->TableName, FEntityManager->KeyField);
    if (TSQLColumnItem* key = FSQLGenerator->ColumnByName(FEntityManager->KeyField)) {
        key->Value = FEntityManager->KeyValue;
        key->SetControlValue();
    }
    OptionItem_IDW->setText(FEntityManager->KeyValue);
    OptionItem_NameW->clear();
    OptionItem_ValueW->clear();
    // The order is asked for again for the same list after the save, instead of keeping the old
    // proposal.
    OptionItem_OrderW->setValue(OptionLists::NextEntryOrder(FEntityManager->Parameter.toLongLong()));
    OptionItem_NameW->setFocus();
}
