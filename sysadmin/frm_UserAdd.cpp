/*
 * Adds or edits one operator on top of TEntityManagerForm. The visible combos write into hidden
 * line edits: a role choice puts its ROLE_ID into RoleId_UserW, and the skin index goes into
 * MySkinIdW. FormShown reads those hidden edits to position the combos, so when editing they must
 * already hold the stored values. Two hooks adjust the save: OnBeforGetSQL removes the password
 * and login-state columns from the generated SQL, and AfterHead gives a newly added user the
 * default password with the same database action.
 */
#include "frm_UserAdd.h"
#include "AdminChange.h"
#include "MessageService.h"
#include "Operation.h"
#include "SecuritySettings.h"
#include "UserAdmin.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template <class W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Creates a hidden edit that carries a value without showing it, starting with the given text.
QLineEdit* hiddenEdit(QWidget* parent, const char* name, const QString& initial) {
    auto* edit = named<QLineEdit>(parent, name);
    edit->setText(initial);
    edit->hide();
    return edit;
}

} // namespace

TfrmUserAdd::TfrmUserAdd(QWidget* parent) : TEntityManagerForm(parent) {
    gbBase = new QGroupBox(QStringLiteral("基本信息"), this);
    UserNameW = named<QLineEdit>(gbBase, "UserNameW");
    TureNameW = named<QLineEdit>(gbBase, "TureNameW");
    cbRole = named<QComboBox>(gbBase, "cbRole");
    // The role id stays "0" until roleChosen writes the chosen role's ROLE_ID.
    RoleId_UserW = hiddenEdit(this, "RoleId_UserW", QStringLiteral("0"));
    cbSkin = named<QComboBox>(gbBase, "cbSkin");
    // Six skins give combo indexes 0 to 5, and MySkinIdW stores that index as text.
    for (int i = 1; i <= 6; ++i)
        cbSkin->addItem(QStringLiteral("风格%1").arg(i));
    MySkinIdW = hiddenEdit(this, "MySkinIdW", QStringLiteral("3"));
    ImeNameW = named<QComboBox>(gbBase, "ImeNameW");
    ImeNameW->setEditable(true);
    ImeNameW->addItem(QString()); // the platform names no input methods
    uRemakrW = named<QPlainTextEdit>(gbBase, "uRemakrW");
    UserOrderW = named<QSpinBox>(gbBase, "UserOrderW");
    UserOrderW->setRange(-999999, 999999);
    User_IdW = hiddenEdit(this, "User_IdW", QStringLiteral("0"));
    DepartmentId_UserW = hiddenEdit(this, "DepartmentId_UserW", QStringLiteral("0"));
    cbLx = named<QCheckBox>(this, "cbLx");
    cbLx->setText(QStringLiteral("连续添加"));
    cbLx->hide();
    btnSave = named<QPushButton>(this, "btnSave");
    btnSave->setText(QStringLiteral("保存"));
    btnCancel = named<QPushButton>(this, "btnCancel");
    btnCancel->setText(QStringLiteral("取消"));

    auto* form = new QFormLayout(gbBase);
    form->addRow(QStringLiteral("用户名："), UserNameW);
    form->addRow(QStringLiteral("真实姓名："), TureNameW);
    form->addRow(QStringLiteral("所属角色："), cbRole);
    form->addRow(QStringLiteral("默认风格："), cbSkin);
    form->addRow(QStringLiteral("默认输入法："), ImeNameW);
    form->addRow(QStringLiteral("附加说明："), uRemakrW);
    form->addRow(QStringLiteral("序号："), UserOrderW);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbLx);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(gbBase);
    main->addLayout(buttons);
    resize(420, 380);

    connect(cbRole, &QComboBox::currentIndexChanged, this, &TfrmUserAdd::roleChosen);
    connect(cbSkin, &QComboBox::currentIndexChanged, this,
            [this](int index) { MySkinIdW->setText(QString::number(qMax(0, index))); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmUserAdd::SaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmUserAdd::CloseForm);
    // The password columns are removed from every generated statement, whether the form is adding
    // or editing.
    OnBeforGetSQL = [this](TSqlBuilder* builder) { leavePasswordColumnsAlone(builder); };
    AfterHead = [this](TDBAction* db, const QString& key) { giveDefaultPassword(db, key); };
}

void TfrmUserAdd::fillRoles() {
    // With signals blocked, clearing and refilling the combo does not call roleChosen. Without the
    // block, an edited user's stored role id could be overwritten by the first listed role.
    const QSignalBlocker block(cbRole);
    cbRole->clear();
    TVnQuery roles;
    // Roles are listed by RoleOrder, then ROLE_ID, and each item keeps its ROLE_ID as item data.
    CurDBAction->Query("select ROLE_ID,ROLE_NAME from " + TDBAction::Prefix() +
                           "APP_Role order by RoleOrder, ROLE_ID",
                       {}, roles);
    for (roles.First(); !roles.Eof(); roles.Next())
        cbRole->addItem(roles.FieldByName("ROLE_NAME").AsString(), roles.FieldByName("ROLE_ID").AsLargeInt());
}

void TfrmUserAdd::roleChosen(int index) {
    if (index >= 0)
        RoleId_UserW->setText(QString::number(cbRole->itemData(index).toLongLong()));
}

void TfrmUserAdd::FormShown() {
    fillRoles();
    User_IdW->setText(FEntityManager->KeyValue);
    if (FAction == faAdd) {
        cbLx->show();
        // The default password itself is never shown.
        gbBase->setTitle(QStringLiteral("基本信息(新操作员使用默认密码，首次登录时须设置新密码)"));
        // A new user goes after the highest order among users with positive ids. For example, a
        // maximum of 7 gives 8.
        const int maxOrder = CurDBAction
                                 ->ScalarQuery("select max(UserOrder) from " + TDBAction::Prefix() +
                                               "APP_User where User_Id>0")
                                 .AsInteger();
        UserOrderW->setValue(maxOrder + 1);
        // After fillRoles the combo already stands at 0 with no signal sent, so setting 0 emits
        // nothing. That is why roleChosen is called explicitly to store the first role's id.
        cbRole->setCurrentIndex(cbRole->count() > 0 ? 0 : -1);
        roleChosen(cbRole->currentIndex());
        // Index 3 matches the "3" that MySkinIdW starts with, and the change from 0 also writes it
        // through the lambda.
        cbSkin->setCurrentIndex(3);
        return;
    }
    // If the stored role is not in the list, findData gives -1 and the combo stays empty.
    // SaveClick then refuses to save.
    cbRole->setCurrentIndex(cbRole->findData(RoleId_UserW->text().toLongLong()));
    // qBound keeps a stored skin outside 0 to 5 from pointing past the six entries.
    cbSkin->setCurrentIndex(qBound(0, MySkinIdW->text().toInt(), 5));
    // A built-in user keeps his name, order, real name and role.
    const bool builtIn = User_IdW->text().toLongLong() < 0;
    for (QWidget* w : {static_cast<QWidget*>(UserNameW), static_cast<QWidget*>(UserOrderW),
                       static_cast<QWidget*>(TureNameW), static_cast<QWidget*>(cbRole)})
        w->setEnabled(!builtIn);
}

void TfrmUserAdd::leavePasswordColumnsAlone(TSqlBuilder* builder) {
    // Passwords, the change request and the login failures are written only
    // by their own operations, never with the values read when the form opened.
    static const QStringList kept = {"USERPASSWORD", "MUSTCHANGEPSW", "LOGINFAILCOUNT", "LOGINLOCKEDUNTIL"};
    // Columns are compared in upper case, so a column name in any case is removed.
    builder->Columns.erase(
        std::remove_if(builder->Columns.begin(), builder->Columns.end(),
                       [](const TSQLColumnItem& c) { return kept.contains(c.Name.toUpper()); }),
        builder->Columns.end());
}

void TfrmUserAdd::giveDefaultPassword(TDBAction* db, const QString& key) {
    // Only a newly added user gets the default password. The key is parsed as that user's id.
    if (FAction == faAdd)
        UserAdmin::SetPasswordByAdministrator(db, key.toLongLong(), SecuritySettings::DefaultPassword());
}

bool TfrmUserAdd::SaveClick() {
    // The admin right is checked at save time, and the form stays open when it is missing.
    if (!HasAdminRight(AdminRight::System))
        return false;
    if (UserNameW->text().trimmed().isEmpty()) {
        Msg::warn(QStringLiteral("操作员名称或代码不能为空。"));
        UserNameW->setFocus();
        return false;
    }
    if (cbRole->currentText().isEmpty()) {
        Msg::warn(QStringLiteral("操作员角色不能为空。"));
        cbRole->setFocus();
        return false;
    }
    FEntityManager->SameParamValue = UserNameW->text();
    if (!Submit())
        return false;
    // In continuous-add mode, only the name and remark are cleared after a successful save. The
    // role, skin, input method and order remain for the next user.
    if (FAction == faAdd && cbLx->isChecked()) {
        DoShow();
        UserNameW->clear();
        uRemakrW->clear();
        UserNameW->setFocus();
        return true;
    }
    // Every other successful save closes the form.
    close();
    return true;
}
