/*
 * The login dialog is built as fixed-position controls on one panel. On first show it loads the
 * picture or the program name, fills the user list from the database and restores the remembered
 * fields. The login button then runs these steps in order: CurSoft's credential check, a forced
 * password change when one is required, the downloads and log entry switched by LoginFlag, storing
 * the remembered fields, and finally accept. Execute runs the dialog modally and reports FLogin.
 */
#include "frm_Login.h"
#include "IniInfo.h"
#include "LoginGuard.h"
#include "MessageService.h"
#include "Operation.h"
#include "SecretStore.h"
#include "SecuritySettings.h"
#include "SoftInit.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include "frm_UserPwGl.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kDLogin = QStringLiteral("DLOGIN");

// Both the LoginFlag switches and the DLOGIN remembered fields live in this one file.
QString optionList() {
    return IniInfo::OptionListIni();
}

// A switch is off only when its value is exactly "N". A missing key reads as "Y", so an absent
// DownLoadOptions entry still triggers that download.
bool flagOn(const QString& key) {
    return IniInfo::ReadString(optionList(), QStringLiteral("LoginFlag"), key, QStringLiteral("Y")) !=
           QLatin1String("N");
}

QLabel* label(QWidget* parent, const QString& text, const QRect& at) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    return l;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : TVnForm(parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("登录"));
    setFixedSize(475, 275);
    buildControls();
    // Enter keys reach handleEnter through the form's key hook; its true result marks the key as
    // handled.
    SetOnKeyDown([this](QWidget* sender, QKeyEvent* key) { return handleEnter(sender, key); });
    connect(abtnLogin, &QPushButton::clicked, this, &TfrmLogin::abtnLoginClick);
    connect(abtnCancel, &QPushButton::clicked, this, &TfrmLogin::abtnCancelClick);
}

void TfrmLogin::buildControls() {
    sPnMain = new QFrame(this);
    sPnMain->setObjectName("sPnMain");
    sPnMain->setGeometry(rect());
    sPnMain->setFrameShape(QFrame::StyledPanel);

    // ImgLogin spans the whole panel and is created first, so every later child is stacked above
    // it.
    ImgLogin = label(sPnMain, QString(), sPnMain->rect());
    ImgLogin->setObjectName("ImgLogin");
    ImgLogin->setScaledContents(true);

    lbSoftName = label(sPnMain, QString(), QRect(0, 0, 475, 86));
    lbSoftName->setObjectName("lbSoftName");
    lbSoftName->setAlignment(Qt::AlignCenter);
    QFont big = font();
    big.setPointSize(18);
    big.setBold(true);
    lbSoftName->setFont(big);

    AdvSmoothLabel2 = label(sPnMain, QStringLiteral("用户名："), QRect(100, 100, 75, 24));
    AdvSmoothLabel3 = label(sPnMain, QStringLiteral("密    码："), QRect(100, 134, 75, 24));

    edUser = new QComboBox(sPnMain);
    edUser->setObjectName("edUser");
    edUser->setEditable(true);
    // Names typed by the user are never added to the drop-down list.
    edUser->setInsertPolicy(QComboBox::NoInsert);
    edUser->lineEdit()->setPlaceholderText(QStringLiteral("用户名称"));
    edUser->setGeometry(175, 100, 190, 24);

    edMm = new QLineEdit(sPnMain);
    edMm->setObjectName("edMm");
    edMm->setEchoMode(QLineEdit::Password);
    edMm->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
    edMm->setGeometry(175, 134, 190, 24);

    abtnLogin = new QPushButton(QStringLiteral("登录"), sPnMain);
    abtnLogin->setObjectName("abtnLogin");
    abtnLogin->setGeometry(175, 200, 85, 30);
    // With autoDefault off, focusing a button does not make it the dialog default. Enter is left
    // to handleEnter.
    abtnLogin->setAutoDefault(false);

    abtnCancel = new QPushButton(QStringLiteral("取消"), sPnMain);
    abtnCancel->setObjectName("abtnCancel");
    abtnCancel->setGeometry(280, 200, 85, 30);
    abtnCancel->setAutoDefault(false);

    cbPsw = new QCheckBox(QStringLiteral("记住当前用户和密码(不推荐使用)"), sPnMain);
    cbPsw->setObjectName("cbPsw");
    cbPsw->setGeometry(175, 166, 260, 24);

    // The label stays hidden until the checks pass, and is shown only while the downloads run.
    lbTips = label(sPnMain, QStringLiteral("正在读取数据，请稍后。。。"), QRect(175, 240, 260, 20));
    lbTips->setObjectName("lbTips");
    lbTips->hide();

    setTabOrder(edUser, edMm);
    setTabOrder(edMm, abtnLogin);
    setTabOrder(abtnLogin, abtnCancel);
    setTabOrder(abtnCancel, cbPsw);
}

// The dialog lives on the stack, and its result is read after exec returns. FLogin is set just
// before accept, so a rejected or closed dialog yields false.
bool TfrmLogin::Execute(QWidget* parent) {
    TfrmLogin dialog(parent);
    dialog.exec();
    return dialog.Login();
}

void TfrmLogin::showEvent(QShowEvent* event) {
    TVnForm::showEvent(event);
    // Later show events skip centring and FormShow; rerunning FormShow would append the user list
    // a second time.
    if (FShown)
        return;
    FShown = true;
    if (!parentWidget())
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void TfrmLogin::FormShow() {
    const QString picture = IniInfo::SysPath() + "HqLogin.jpg";
    // When the picture exists it replaces the name label; otherwise the name label shows on the
    // plain panel.
    if (QFileInfo::exists(picture)) {
        lbSoftName->hide();
        ImgLogin->setPixmap(QPixmap(picture));
    } else {
        ImgLogin->hide();
    }
    lbSoftName->setText(CurSoft ? CurSoft->FInfo.CurSoftName : QString());
    if (CurDBAction) {
        try {
            edUser->addItems(CurDBAction->GetDbFileValueToItems(TDBAction::Prefix() + "APP_User", "UserName",
                                                                "order by UserOrder, User_Id"));
        } catch (const TDbError&) {
            // The list is a convenience; the login itself reports the database.
        }
    }
    InitLoginFlag(QStringLiteral("GET"));
    // When a remembered user was restored, typing can begin at the password.
    if (!edUser->currentText().isEmpty())
        edMm->setFocus();
    else
        edUser->setFocus();
}

void TfrmLogin::InitLoginFlag(const QString& sFlag) {
    const QString file = optionList();
    if (sFlag == QLatin1String("GET")) {
        // For GET, the user name is always restored. CFLAG defaults to "N", so a fresh file leaves
        // the box unchecked.
        edUser->setEditText(IniInfo::ReadString(file, kDLogin, QStringLiteral("DUN")));
        cbPsw->setChecked(IniInfo::ReadString(file, kDLogin, QStringLiteral("CFLAG"), QStringLiteral("N")) ==
                          QLatin1String("Y"));
        // The stored password is decrypted only when remembering was on.
        if (cbPsw->isChecked())
            edMm->setText(SecretStore::decrypt(IniInfo::ReadString(file, kDLogin, QStringLiteral("DPW")),
                                               SecuritySettings::LoginKey()));
        return;
    }
    IniInfo::WriteString(file, kDLogin, QStringLiteral("DUN"), edUser->currentText());
    QString sealed;
    bool sealedOk = false;
    // If the box is unchecked, sealedOk stays false and DPW is written empty, which erases any
    // earlier stored password.
    if (cbPsw->isChecked())
        sealed = SecretStore::encrypt(edMm->text(), &sealedOk);
    IniInfo::WriteString(file, kDLogin, QStringLiteral("CFLAG"),
                         cbPsw->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    // The password is kept only sealed; when it cannot be sealed it is not kept.
    IniInfo::WriteString(file, kDLogin, QStringLiteral("DPW"), sealedOk ? sealed : QString());
}

bool TfrmLogin::handleEnter(QWidget* sender, QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Key events of the editable combo may come from its inner line edit, hence the ancestor test.
    if (sender == edUser || edUser->isAncestorOf(sender)) {
        edMm->setFocus();
        return true;
    }
    if (sender == edMm) {
        abtnLoginClick();
        return true;
    }
    return false;
}

// Each download runs only when its switch is on, while the log entry is always added. A TDbError
// in any step is shown and yields false, and steps that already ran stay done.
bool TfrmLogin::downloadAndLog() {
    try {
        if (flagOn(QStringLiteral("DownLoadOptions")))
            CurSoft->SoftInInit()->DownLoadOptions();
        if (flagOn(QStringLiteral("DowmLoadOutLookParameter")))
            CurSoft->SoftInInit()->DowmLoadOutLookParameter(CurSoft->FInfo.CurUserRoleId);
        CurSoft->Operation()->AddLog(QStringLiteral("登录系统"),
                                     QStringLiteral("登录电脑:") + SysInfo::GetNowComputerName());
        return true;
    } catch (const TDbError& e) {
        ShowDbError(e); // the statement only among the details
    }
    return false;
}

void TfrmLogin::abtnLoginClick() {
    // Without the program or database objects the click does nothing.
    if (!CurSoft || !CurDBAction)
        return;
    try {
        if (!CurSoft->CheckLogin(edUser->currentText(), edMm->text()))
            return;
        if (!requiredPasswordChosen())
            return;
    } catch (const TDbError& e) {
        ShowDbError(e);
        return;
    }
    // The downloads block the event loop, so repaint draws the tip at once.
    lbTips->show();
    lbTips->repaint();
    if (!downloadAndLog()) {
        lbTips->hide();
        return;
    }
    // The fields are remembered only after every step succeeded.
    InitLoginFlag(QStringLiteral("SET"));
    FLogin = true;
    accept();
}

bool TfrmLogin::requiredPasswordChosen() {
    const QString userId = CurSoft->FInfo.UserId;
    // The user id is read as a number; a non-numeric id converts to 0.
    if (!TLoginGuard::MustChangePassword(CurDBAction, userId.toLongLong()))
        return true;
    if (RunRequiredPasswordChange(userId, this)) {
        // After a password change the field is cleared, so the old password cannot be stored as
        // remembered.
        edMm->clear(); // the remembered password would be the old one
        return true;
    }
    Msg::warn(QStringLiteral("您需要先设置新密码才能进入系统。"), QStringLiteral("登录"));
    return false;
}

void TfrmLogin::abtnCancelClick() {
    FLogin = false;
    reject();
}
