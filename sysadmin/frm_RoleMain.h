#pragma once
#include "VnForm.h"
#include "VnQuery.h"
#include "VnSoftSystemExport.h"

class QPushButton;
class QTableWidget;

// "角色管理": the roles, their editing and deleting, and "分配权限" which
// opens the rights dialog. Every button checks the right 系统设置.
class VNSOFTSYSTEM_EXPORT TfrmRoleMain : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmRoleMain(QWidget* parent = nullptr);

    void LoadRoles();
    void SelectRow(int row);
    // The ROLE_ID of the selected row, 0 when the list is empty.
    qint64 SelectedRoleId();

    QTableWidget* dbgRole;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDel;
    QPushButton* btnClose;
    QPushButton* btnRight;
    TVnQuery qrRole;

public slots:
    void AddClick();
    void EditClick();
    // True when the role was deleted.
    bool DelClick();
    void RightClick();

private:
    bool allowed() const;
    void syncCurrentRecord();
};

// The role list, behind the right 系统设置.
VNSOFTSYSTEM_EXPORT void RunRoleManager();
