#pragma once
#include "VnForm.h"
#include "VnSoftSystemExport.h"

class QLineEdit;
class QLabel;
class QPushButton;

// "操作员密码管理": a user changes his own password (old, new, repeated).
class VNSOFTSYSTEM_EXPORT TfrmUserPwGl : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmUserPwGl(QWidget* parent = nullptr);

    // Loads the user named by User_IdW; false (message shown) when unknown.
    bool LoadUser();
    // The password was set by someone else: a new one is required before
    // the program goes on.
    void SetRequired(bool required);
    bool Saved() const { return FSaved; }

    QLineEdit* User_IdW;
    QLineEdit* edUserName;
    QLineEdit* edOld;
    QLineEdit* edNew;
    QLineEdit* edConfirm;
    QLabel* lbNote;
    QPushButton* btnSave;
    QPushButton* btnCancel;

public slots:
    void SaveClick();

private:
    QString FStored;
    bool FSaved = false;
    bool FRequired = false;
};

// The password dialog for the user with that id, behind the right 个人设置.
VNSOFTSYSTEM_EXPORT void RunChangePassWord(const QString& UserId);
// After a login whose password must be replaced: true once a new one is stored.
VNSOFTSYSTEM_EXPORT bool RunRequiredPasswordChange(const QString& UserId, QWidget* parent = nullptr);
