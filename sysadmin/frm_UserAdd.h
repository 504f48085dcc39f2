#pragma once
#include "VnEntityManager.h"
#include "VnSoftSystemExport.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "操作员": one user, edited through the entity manager ("操作员管理").
// The role is chosen by name and carried as its ROLE_ID; a new user gets the
// default password and must choose his own at the first login.
class VNSOFTSYSTEM_EXPORT TfrmUserAdd : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmUserAdd(QWidget* parent = nullptr);

    QGroupBox* gbBase;
    QLineEdit* UserNameW;
    QLineEdit* TureNameW;
    QComboBox* cbRole;
    QLineEdit* RoleId_UserW;
    QComboBox* cbSkin;
    QLineEdit* MySkinIdW;
    QComboBox* ImeNameW;
    QPlainTextEdit* uRemakrW;
    QSpinBox* UserOrderW;
    QLineEdit* User_IdW;
    QLineEdit* DepartmentId_UserW;
    QCheckBox* cbLx;
    QPushButton* btnSave;
    QPushButton* btnCancel;

public slots:
    // True when saved.
    bool SaveClick();

protected:
    void FormShown() override;

private:
    void fillRoles();
    void roleChosen(int index);
    void leavePasswordColumnsAlone(TSqlBuilder* builder);
    void giveDefaultPassword(TDBAction* db, const QString& key);
};
