/*
 * Declares the dialog for one role record. It holds the editing widgets, hidden ID and flag
 * fields, the SaveClick slot wired to 保存, and a FormShown override.
 */
#pragma once
#include "VnEntityManager.h"
#include "VnSoftSystemExport.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "角色管理": one role, edited through the entity manager.
class VNSOFTSYSTEM_EXPORT TfrmRoleAdd : public TEntityManagerForm {
    Q_OBJECT
public:
    explicit TfrmRoleAdd(QWidget* parent = nullptr);

    QLineEdit* ROLE_NAMEW;
    QSpinBox* RoleOrderW;
    QPlainTextEdit* REMARKW;
    QLineEdit* ROLE_IDW;
    QLineEdit* SYS_FLAGW;
    QCheckBox* cbLx;
    QPushButton* btnSave;
    QPushButton* btnCancel;

public slots:
    bool SaveClick();

protected:
    void FormShown() override;
};
