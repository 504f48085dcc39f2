#pragma once
#include "VnForm.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: checks the login through CurSoft, downloads the option
// lists and the role's navigation, logs the login and remembers the user
// (and, on request, the password, sealed by SecretStore) in OptionList.ini.
class TfrmLogin : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);

    // Shows the dialog modally; true only after a successful login whose
    // downloads and log entry succeeded. Needs CurDBAction and CurSoft.
    static bool Execute(QWidget* parent = nullptr);

    bool Login() const { return FLogin; }
    // "GET" loads the remembered values into the fields, anything else
    // stores them.
    void InitLoginFlag(const QString& sFlag);

    QFrame* sPnMain = nullptr;
    QLabel* lbSoftName = nullptr;
    QLabel* ImgLogin = nullptr;
    QLabel* AdvSmoothLabel2 = nullptr;
    QLabel* AdvSmoothLabel3 = nullptr;
    QComboBox* edUser = nullptr;
    QLineEdit* edMm = nullptr;
    QCheckBox* cbPsw = nullptr;
    QPushButton* abtnLogin = nullptr;
    QPushButton* abtnCancel = nullptr;
    QLabel* lbTips = nullptr;

public slots:
    void abtnLoginClick();
    void abtnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void FormShow();
    bool handleEnter(QWidget* sender, QKeyEvent* key);
    bool downloadAndLog();
    // A password set by an administrator is replaced before going on.
    bool requiredPasswordChosen();

    bool FLogin = false;
    bool FShown = false;
};
