/*
 * Lists the numbering rules from the prefixed APP_Numbering table in a two-column grid. Add, edit
 * and delete go through TEntityManager with the entity name 編号管理 kept in kEntity, and
 * TfrmNumbering_Set serves as the edit form. Grid rows are filled from qRules in query order, so a
 * grid row index doubles as the record position in qRules. Each action passes LoadRules as its
 * callback, which re-reads the table and keeps the selection near the row it was on.
 */
#include "frm_Numbering_Main.h"
#include "AdminChange.h"
#include "DbError.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include "VnEntityManager.h"
#include "frm_Numbering_Set.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kEntity = QStringLiteral("编号管理");
}

TfrmNumbering_Main::TfrmNumbering_Main(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("编号方式管理"));
    resize(560, 400);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("基本资料"));
    auto* boxLayout = new QVBoxLayout(box);
    // The grid is read-only and selects one whole row, so the current row always names one rule.
    dgRules = new QTableWidget(0, 2);
    dgRules->setHorizontalHeaderLabels({QStringLiteral("编号名称"), QStringLiteral("说明")});
    dgRules->horizontalHeader()->setStretchLastSection(true);
    dgRules->horizontalHeader()->resizeSection(0, 180);
    dgRules->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgRules->setSelectionMode(QAbstractItemView::SingleSelection);
    dgRules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgRules->verticalHeader()->hide();
    boxLayout->addWidget(dgRules);
    layout->addWidget(box, 1);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("添加"));
    btnEdit = new QPushButton(QStringLiteral("修改"));
    btnDelete = new QPushButton(QStringLiteral("删除"));
    btnClose = new QPushButton(QStringLiteral("退出[&C]"));
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(dgRules, &QTableWidget::cellDoubleClicked, this, [this] { btnEditClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNumbering_Main::LoadRules() {
    // The row is remembered before the reload so the same position can be reselected afterwards.
    const int row = dgRules->currentRow();
    try {
        CurDBAction->Query("select * from " + TDBAction::Prefix() + "APP_Numbering order by Numbering_ID", {},
                           qRules);
    } catch (const TDbError& e) {
        // On failure the query is cleared, so the grid ends empty and positionRules refuses every
        // edit and delete.
        qRules.Clear();
        Msg::warn(QStringLiteral("对不起，编号方式读取失败！\n") + e.message());
    }
    dgRules->setRowCount(0);
    for (qRules.First(); !qRules.Eof(); qRules.Next()) {
        const int r = dgRules->rowCount();
        dgRules->insertRow(r);
        dgRules->setItem(
            r, 0, new QTableWidgetItem(qRules.FieldByName(QStringLiteral("Numbering_Name")).AsString()));
        dgRules->setItem(
            r, 1, new QTableWidgetItem(qRules.FieldByName(QStringLiteral("Numbering_Desc")).AsString()));
    }
    if (dgRules->rowCount() > 0)
        dgRules->selectRow(qBound(0, row, dgRules->rowCount() - 1));
}

bool TfrmNumbering_Main::positionRules() {
    const int row = dgRules->currentRow();
    // Valid only while the grid rows match qRules one for one, as LoadRules leaves them.
    if (row < 0 || row >= qRules.RecordCount())
        return false;
    // Moves qRules to the record shown in the selected row, so the entity manager works on that
    // rule.
    qRules.SetRecNo(row);
    return true;
}

void TfrmNumbering_Main::btnAddClick() {
    if (!HasAdminRight(AdminRight::System))
        return;
    TEntityManager::CreateEntityManager(
        faAdd, kEntity, &qRules, [this] { return new TfrmNumbering_Set(this); }, QStringLiteral("0"),
        [this] { LoadRules(); });
}

void TfrmNumbering_Main::btnEditClick() {
    if (!positionRules() || !HasAdminRight(AdminRight::System))
        return;
    TEntityManager::CreateEntityManager(
        faEdit, kEntity, &qRules, [this] { return new TfrmNumbering_Set(this); }, QStringLiteral("0"),
        [this] { LoadRules(); });
}

void TfrmNumbering_Main::btnDeleteClick() {
    if (!positionRules() || !HasAdminRight(AdminRight::System))
        return;
    // Delete passes no form factory, so no edit form is opened.
    TEntityManager::CreateEntityManager(faDelete, kEntity, &qRules, {}, QStringLiteral("0"),
                                        [this] { LoadRules(); });
}

void ShowNumberingManager() {
    if (!HasAdminRight(AdminRight::System))
        return;
    // Built without a parent; LoadRules fills the grid before the modal loop starts.
    TfrmNumbering_Main form;
    form.LoadRules();
    form.exec();
}
