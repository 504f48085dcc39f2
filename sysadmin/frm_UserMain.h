#pragma once
#include "VnForm.h"
#include "VnQuery.h"
#include "VnSoftSystemExport.h"
#include <functional>

class QGroupBox;
class QPushButton;
class QTableWidget;

// "系统管理": the list of operators with add, edit, delete and reset to the
// default password. Every button checks the right 系统设置 where it acts.
class VNSOFTSYSTEM_EXPORT TfrmUserMain : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmUserMain(QWidget* parent = nullptr);

    // Reloads the list; keeps the selected row where it can.
    void LoadUsers();
    // Selects the row of the list (and the data set's current record).
    void SelectRow(int row);

    QGroupBox* gbList;
    QTableWidget* dbgUser;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDel;
    QPushButton* btnResetPsw;
    QPushButton* btnClose;
    TVnQuery qrUser;

    // Asks the acting user for his own password before a reset; a password
    // dialog unless replaced (tests answer it).
    std::function<QString()> AskOwnPassword;

public slots:
    void AddClick();
    void EditClick();
    void DelClick();
    // True when the password was reset.
    bool ResetPswClick();

private:
    bool allowed() const;
    void syncCurrentRecord();
};

// The user list, behind the right 系统设置.
VNSOFTSYSTEM_EXPORT void RunUserManager();
