/*
 * Lets one user change his own password: the user is loaded by the id in the hidden User_IdW, and
 * the stored password is kept in FStored. On save, UserAdmin::OwnPasswordProblem checks the old,
 * new and repeated entries against it, and the new password is written inside a transaction.
 * RunChangePassWord opens the dialog behind the Personal right. RunRequiredPasswordChange opens it
 * in required mode without that check and reports whether a new password was saved. In both
 * runners User_IdW must be set before LoadUser, and LoadUser must succeed before exec.
 */
#include "frm_UserPwGl.h"
#include "AdminChange.h"
#include "MessageService.h"
#include "Operation.h"
#include "UserAdmin.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Password field limited to 20 characters.
QLineEdit* passwordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(20);
    return edit;
}

} // namespace

TfrmUserPwGl::TfrmUserPwGl(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("操作员密码管理"));
    User_IdW = new QLineEdit(this);
    User_IdW->setObjectName("User_IdW");
    User_IdW->hide();
    edUserName = new QLineEdit(this);
    edUserName->setObjectName("edUserName");
    edUserName->setReadOnly(true);
    edOld = passwordEdit(this, "edOld");
    edNew = passwordEdit(this, "edNew");
    edConfirm = passwordEdit(this, "edConfirm");
    lbNote = new QLabel(this);
    lbNote->setWordWrap(true);
    lbNote->hide();
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnSave->setObjectName("btnSave");
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName("btnCancel");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员名称："), edUserName);
    form->addRow(QStringLiteral("请输入旧密码："), edOld);
    form->addRow(QStringLiteral("请输入新密码："), edNew);
    form->addRow(QStringLiteral("请确认新密码："), edConfirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lbNote);
    main->addLayout(form);
    main->addLayout(buttons);
    resize(360, 200);

    connect(btnSave, &QPushButton::clicked, this, &TfrmUserPwGl::SaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmUserPwGl::LoadUser() {
    TVnQuery row;
    // The id text is parsed as a number; text that is not a number becomes 0.
    CurDBAction->Query("select UserName,UserPassword from " + TDBAction::Prefix() +
                           "APP_User where User_Id=?",
                       {User_IdW->text().toLongLong()}, row);
    if (row.IsEmpty()) {
        Msg::warn(QStringLiteral("对不起，该操作员不存在或已被其他用户删除！"));
        return false;
    }
    edUserName->setText(row.FieldByName("UserName").AsString());
    // Kept only to check the old password the user types.
    FStored = row.FieldByName("UserPassword").AsString();
    return true;
}

void TfrmUserPwGl::SetRequired(bool required) {
    FRequired = required;
    // The note text is set every time but shown only in required mode.
    lbNote->setText(QStringLiteral("您的密码是由管理员设置的，请先设置您自己的新密码。"));
    lbNote->setVisible(required);
}

void TfrmUserPwGl::SaveClick() {
    int field = 0;
    const QString problem =
        UserAdmin::OwnPasswordProblem(FStored, edOld->text(), edNew->text(), edConfirm->text(), &field);
    if (!problem.isEmpty()) {
        Msg::warn(problem);
        QLineEdit* edits[] = {edOld, edNew, edConfirm};
        edits[field]->setFocus();
        return;
    }
    // In required mode the save goes ahead without asking again.
    if (!FRequired && !Msg::ask(QStringLiteral("您是否确定保存所修改的密码？")))
        return;
    const qint64 userId = User_IdW->text().toLongLong();
    const QString typed = edNew->text();
    if (!SaveInTransaction([&](TDBAction* db) { UserAdmin::SetOwnPassword(db, userId, typed); }))
        return; // the failure was shown; the dialog stays open
    // Read by RunRequiredPasswordChange after exec returns.
    FSaved = true;
    Msg::info(QStringLiteral("您已成功修改了新密码！"));
    accept();
}

void RunChangePassWord(const QString& UserId) {
    if (!HasAdminRight(AdminRight::Personal))
        return;
    TfrmUserPwGl dialog;
    dialog.User_IdW->setText(UserId);
    try {
        if (!dialog.LoadUser())
            return;
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return;
    }
    dialog.exec();
}

bool RunRequiredPasswordChange(const QString& UserId, QWidget* parent) {
    // Unlike RunChangePassWord, there is no rights check here, so a user who lacks the Personal
    // right can still replace a required password.
    TfrmUserPwGl dialog(parent);
    dialog.User_IdW->setText(UserId);
    dialog.SetRequired(true);
    try {
        if (!dialog.LoadUser())
            return false;
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，资料读取失败！\n") + e.message());
        return false;
    }
    dialog.exec();
    // False when the user cancels or closes the dialog without saving.
    return dialog.Saved();
}
