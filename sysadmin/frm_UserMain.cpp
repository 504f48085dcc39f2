/*
 * Shows the operator list and runs add, edit, delete and password reset on the selected row.
 * LoadUsers fills qrUser and copies it into the read-only grid, and each selection change moves
 * qrUser's current record to the grid's current row. Every action calls syncCurrentRecord again
 * before reading qrUser, so the record it acts on is the row the user sees. Add, edit and delete
 * hand qrUser to TEntityManager, passing LoadUsers as the refresh callback. Every button checks
 * the System admin right.
 */
#include "frm_UserMain.h"
#include "AdminChange.h"
#include "MessageService.h"
#include "Operation.h"
#include "UserAdmin.h"
#include "VnDbAction.h"
#include "VnEntityManager.h"
#include "VnSoft.h"
#include "frm_UserAdd.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Caption under which the entity manager is opened for add, edit and delete.
const QString kEntity = QStringLiteral("操作员管理");

QString askPasswordInDialog(QWidget* parent) {
    return QInputDialog::getText(parent, QStringLiteral("身份确认"),
                                 QStringLiteral("请输入您自己的登录密码："), QLineEdit::Password);
}

// The entity manager creates a new TfrmUserAdd each time it needs the edit form.
TEntityFormFactory userForm() {
    return [] { return new TfrmUserAdd; };
}

} // namespace

TfrmUserMain::TfrmUserMain(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("系统管理"));
    gbList = new QGroupBox(QStringLiteral("操作员列表"), this);
    dbgUser = new QTableWidget(gbList);
    dbgUser->setObjectName("dbgUser");
    dbgUser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgUser->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgUser->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgUser->verticalHeader()->hide();
    dbgUser->setColumnCount(7);
    dbgUser->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("用户名"), QStringLiteral("真实姓名"), QStringLiteral("角色"),
         QStringLiteral("默认输入法"), QStringLiteral("备注"), QStringLiteral("密码状态")});
    dbgUser->horizontalHeader()->setStretchLastSection(true);
    btnAdd = new QPushButton(QStringLiteral("添加"), gbList);
    btnEdit = new QPushButton(QStringLiteral("修改"), gbList);
    btnDel = new QPushButton(QStringLiteral("删除"), gbList);
    btnResetPsw = new QPushButton(QStringLiteral("恢复为默认密码"), this);
    btnClose = new QPushButton(QStringLiteral("退出[&C]"), this);

    auto* side = new QVBoxLayout;
    side->addWidget(btnAdd);
    side->addWidget(btnEdit);
    side->addWidget(btnDel);
    side->addStretch();
    auto* listLayout = new QHBoxLayout(gbList);
    listLayout->addWidget(dbgUser);
    listLayout->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnResetPsw);
    bottom->addStretch();
    bottom->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(gbList);
    main->addLayout(bottom);
    resize(760, 420);

    // Default prompt for the reset; the header lets it be replaced with any callable that returns
    // the acting user's password.
    AskOwnPassword = [this] { return askPasswordInDialog(this); };
    connect(btnAdd, &QPushButton::clicked, this, &TfrmUserMain::AddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmUserMain::EditClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmUserMain::DelClick);
    connect(btnResetPsw, &QPushButton::clicked, this, &TfrmUserMain::ResetPswClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Keeps qrUser's current record on the selected grid row.
    connect(dbgUser, &QTableWidget::itemSelectionChanged, this, &TfrmUserMain::syncCurrentRecord);
}

void TfrmUserMain::LoadUsers() {
    // An empty selection (currentRow -1) is remembered as row 0.
    const int row = qMax(0, dbgUser->currentRow());
    // A user whose role is gone is not listed (his role must be fixed in SQL first).
    CurDBAction->Query("select a.*,b.ROLE_NAME,b.RoleOrder from " + TDBAction::Prefix() + "APP_User a," +
                           TDBAction::Prefix() +
                           "APP_Role b where a.RoleId_User=b.ROLE_ID order by a.UserOrder, a.User_Id",
                       {}, qrUser);
    // Grid columns 0 to 5 in order; column 6 is filled separately.
    const QStringList fields = {"UserOrder", "UserName", "TureName", "ROLE_NAME", "ImeName", "uRemakr"};
    dbgUser->setRowCount(qrUser.RecordCount());
    int r = 0;
    for (qrUser.First(); !qrUser.Eof(); qrUser.Next(), ++r) {
        for (int c = 0; c < fields.size(); ++c)
            dbgUser->setItem(r, c, new QTableWidgetItem(qrUser.FieldByName(fields[c]).AsString()));
        // Column 6 gets whatever UserAdmin::LegacyMark returns for the stored UserPassword value,
        // not the value itself.
        dbgUser->setItem(
            r, 6, new QTableWidgetItem(UserAdmin::LegacyMark(qrUser.FieldByName("UserPassword").AsString())));
    }
    // Clamps the old row to the new size: with 5 users and row 7 remembered, row 4 is selected;
    // with no users the index is -1 and no cell is selected.
    SelectRow(qMin(row, qrUser.RecordCount() - 1));
}

void TfrmUserMain::SelectRow(int row) {
    if (row >= 0 && row < dbgUser->rowCount())
        dbgUser->setCurrentCell(row, 0);
    syncCurrentRecord();
}

void TfrmUserMain::syncCurrentRecord() {
    const int row = dbgUser->currentRow();
    // With no current row the data set is put on record 0.
    qrUser.SetRecNo(row >= 0 ? row : 0);
}

bool TfrmUserMain::allowed() const {
    return HasAdminRight(AdminRight::System);
}

void TfrmUserMain::AddClick() {
    if (!allowed())
        return;
    // The string argument "0" is passed unchanged to the entity manager.
    TEntityManager::CreateEntityManager(faAdd, kEntity, &qrUser, userForm(), QStringLiteral("0"),
                                        [this] { LoadUsers(); });
}

void TfrmUserMain::EditClick() {
    if (qrUser.IsEmpty() || !allowed())
        return;
    syncCurrentRecord();
    TEntityManager::CreateEntityManager(faEdit, kEntity, &qrUser, userForm(), QStringLiteral("0"),
                                        [this] { LoadUsers(); });
}

void TfrmUserMain::DelClick() {
    if (qrUser.IsEmpty() || !allowed())
        return;
    syncCurrentRecord();
    const qint64 userId = qrUser.FieldByName("User_Id").AsLargeInt();
    // Negative ids are system default operators and are never deleted.
    if (userId < 0) {
        Msg::warn(QStringLiteral("该操作员是系统默认，不能删除"));
        return;
    }
    // Compared as text, since the logged-in id is held as a string.
    if (QString::number(userId) == CurSoft->FInfo.UserId) {
        Msg::warn(QStringLiteral("不能删除当前登录的操作员。"));
        return;
    }
    // Builds the manager by hand instead of through CreateEntityManager; Refresh must be set
    // before Delete so the list reloads afterwards.
    TEntityManager manager;
    manager.DataSet = &qrUser;
    manager.SetCaption(kEntity);
    manager.GetIniParams();
    manager.Refresh = [this] { LoadUsers(); };
    manager.Delete();
}

bool TfrmUserMain::ResetPswClick() {
    if (qrUser.IsEmpty() || !allowed())
        return false;
    syncCurrentRecord();
    const qint64 userId = qrUser.FieldByName("User_Id").AsLargeInt();
    // The confirmation comes before the password prompt, so a cancelled confirmation never asks
    // for a password.
    if (!Msg::ask(QStringLiteral("您是否确定将该操作员的密码恢复为默认密码？")))
        return false;
    // With no prompt set, an empty password is passed on.
    const QString ownPassword = AskOwnPassword ? AskOwnPassword() : QString();
    // On failure nothing is reported here and the list is not reloaded.
    if (!UserAdmin::ResetToDefault(userId, ownPassword))
        return false;
    // The default password itself is never shown.
    Msg::info(QStringLiteral("已成功进行该操作。该操作员下次登录时须设置新密码。"));
    LoadUsers();
    return true;
}

void RunUserManager() {
    if (!HasAdminRight(AdminRight::System))
        return;
    TfrmUserMain dialog;
    // A database error while loading shows a message, and the dialog is not opened.
    try {
        dialog.LoadUsers();
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return;
    }
    dialog.exec();
}
