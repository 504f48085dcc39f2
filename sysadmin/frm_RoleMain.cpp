/*
 * Lists all roles from APP_Role in a grid and adds, edits or deletes the selected one, or assigns
 * its rights. The query qrRole is the shared state: LoadRoles fills the grid from it in RoleOrder,
 * ROLE_ID order. Each selection change moves the record pointer to the grid row, so FieldByName
 * and the entity manager read the selected role. Roles with a negative ROLE_ID cannot be edited or
 * deleted, and every action needs the system right.
 */
#include "frm_RoleMain.h"
#include "AdminChange.h"
#include "MessageService.h"
#include "Operation.h"
#include "RoleAdmin.h"
#include "UserAdmin.h"
#include "VnDbAction.h"
#include "VnEntityManager.h"
#include "VnSoft.h"
#include "frm_RoleAdd.h"
#include "frm_RoleRightSet.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kEntity = QStringLiteral("角色管理");

// Each call gives a factory that builds a parentless TfrmRoleAdd for the entity manager.
TEntityFormFactory roleForm() {
    return [] { return new TfrmRoleAdd; };
}

} // namespace

TfrmRoleMain::TfrmRoleMain(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("角色管理"));
    auto* gbRole = new QGroupBox(QStringLiteral("角色资料"), this);
    dbgRole = new QTableWidget(gbRole);
    dbgRole->setObjectName("dbgRole");
    dbgRole->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRole->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRole->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgRole->verticalHeader()->hide();
    dbgRole->setColumnCount(4);
    dbgRole->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("角色名称"), QStringLiteral("说明"), QStringLiteral("ID")});
    dbgRole->horizontalHeader()->setStretchLastSection(true);
    auto* gridLayout = new QVBoxLayout(gbRole);
    gridLayout->addWidget(dbgRole);

    btnAdd = new QPushButton(QStringLiteral("添加"), this);
    btnEdit = new QPushButton(QStringLiteral("修改"), this);
    btnDel = new QPushButton(QStringLiteral("删除"), this);
    btnClose = new QPushButton(QStringLiteral("退出"), this);
    btnRight = new QPushButton(QStringLiteral("分配权限"), this);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btnAdd, btnEdit, btnDel, btnRight})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(btnClose);
    auto* main = new QHBoxLayout(this);
    main->addWidget(gbRole, 1);
    main->addLayout(side);
    resize(620, 400);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmRoleMain::AddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmRoleMain::EditClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmRoleMain::DelClick);
    connect(btnRight, &QPushButton::clicked, this, &TfrmRoleMain::RightClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // A double-click opens the rights dialog, not the edit form.
    connect(dbgRole, &QTableWidget::cellDoubleClicked, this, &TfrmRoleMain::RightClick);
    connect(dbgRole, &QTableWidget::itemSelectionChanged, this, &TfrmRoleMain::syncCurrentRecord);
}

void TfrmRoleMain::LoadRoles() {
    // The row is remembered before the grid is rebuilt; with no selection it becomes 0.
    const int row = qMax(0, dbgRole->currentRow());
    CurDBAction->Query("select * from " + TDBAction::Prefix() + "APP_Role order by RoleOrder, ROLE_ID", {},
                       qrRole);
    const QStringList fields = {"RoleOrder", "ROLE_NAME", "REMARK", "ROLE_ID"};
    dbgRole->setRowCount(qrRole.RecordCount());
    int r = 0;
    for (qrRole.First(); !qrRole.Eof(); qrRole.Next(), ++r)
        for (int c = 0; c < fields.size(); ++c)
            dbgRole->setItem(r, c, new QTableWidgetItem(qrRole.FieldByName(fields[c]).AsString()));
    // Keeps the earlier row where it still exists: row 4 with three roles becomes 2. With no roles
    // the row is -1, so only the record pointer is reset.
    SelectRow(qMin(row, qrRole.RecordCount() - 1));
}

void TfrmRoleMain::SelectRow(int row) {
    if (row >= 0 && row < dbgRole->rowCount())
        dbgRole->setCurrentCell(row, 0);
    syncCurrentRecord();
}

void TfrmRoleMain::syncCurrentRecord() {
    const int row = dbgRole->currentRow();
    // With no current row the pointer goes to the first record.
    qrRole.SetRecNo(row >= 0 ? row : 0);
}

// Returns 0 for an empty query, otherwise the ID of the record at the grid's current row.
qint64 TfrmRoleMain::SelectedRoleId() {
    if (qrRole.IsEmpty())
        return 0;
    syncCurrentRecord();
    return qrRole.FieldByName("ROLE_ID").AsLargeInt();
}

bool TfrmRoleMain::allowed() const {
    return HasAdminRight(AdminRight::System);
}

void TfrmRoleMain::AddClick() {
    if (!allowed())
        return;
    TEntityManager::CreateEntityManager(faAdd, kEntity, &qrRole, roleForm(), QStringLiteral("0"),
                                        [this] { LoadRoles(); });
}

void TfrmRoleMain::EditClick() {
    if (qrRole.IsEmpty() || !allowed())
        return;
    // Negative IDs mark the built-in roles.
    if (SelectedRoleId() < 0) {
        Msg::warn(QStringLiteral("该角色是系统默认，不能修改"));
        return;
    }
    TEntityManager::CreateEntityManager(faEdit, kEntity, &qrRole, roleForm(), QStringLiteral("0"),
                                        [this] { LoadRoles(); });
}

bool TfrmRoleMain::DelClick() {
    if (qrRole.IsEmpty() || !allowed())
        return false;
    const qint64 roleId = SelectedRoleId();
    if (roleId < 0) {
        Msg::warn(QStringLiteral("该角色是系统默认，不能删除"));
        return false;
    }
    const QString name = qrRole.FieldByName("ROLE_NAME").AsString();
    if (!Msg::ask(QStringLiteral("您是否确定删除名称为：〖%1〗的角色资料？").arg(name)))
        return false;
    QString refusal;
    // DeleteRole runs inside one transaction. A false result ends here, while a non-empty text is
    // the reason the role was refused.
    if (!SaveInTransaction([&](TDBAction* db) { refusal = RoleAdmin::DeleteRole(db, roleId); }))
        return false;
    if (!refusal.isEmpty()) {
        Msg::warn(refusal);
        return false;
    }
    LoadRoles();
    return true;
}

void TfrmRoleMain::RightClick() {
    if (qrRole.IsEmpty() || !allowed())
        return;
    // Opens the rights dialog for the selected role, with its ID passed as text.
    RunRoleRightSet(QString::number(SelectedRoleId()));
}

void RunRoleManager() {
    if (!HasAdminRight(AdminRight::System))
        return;
    TfrmRoleMain dialog;
    // On a read error a warning is shown and the dialog is never opened.
    try {
        dialog.LoadRoles();
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return;
    }
    dialog.exec();
}
