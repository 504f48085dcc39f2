#pragma once
#include "VnForm.h"
#include "VnQuery.h"
#include "VnSoftSystemExport.h"

class QPushButton;
class QTableWidget;

// "编号方式管理": the numbering rules; add, edit and delete go through the
// entity manager (entity "编号管理") and need the right "系统设置".
class VNSOFTSYSTEM_EXPORT TfrmNumbering_Main : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmNumbering_Main(QWidget* parent = nullptr);

    void LoadRules();
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

    QTableWidget* dgRules;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnClose;
    TVnQuery qRules;

private:
    bool positionRules();
};

// Creates the dialog, shows it modally and frees it.
VNSOFTSYSTEM_EXPORT void ShowNumberingManager();
