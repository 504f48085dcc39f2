#pragma once
#include "VnForm.h"
#include "VnSoftSystemExport.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class TVnTreeView;

// "角色权限设置": the modules and rights of one role as a three-level tree
// (group, module, right), copying from another role, and the upkeep of the
// rights catalogue. Saving replaces the role's rights in one transaction.
class VNSOFTSYSTEM_EXPORT TfrmRoleRightSet : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmRoleRightSet(qint64 roleId, QWidget* parent = nullptr);

    // Builds the tree from the catalogue and fills the copy sources.
    void GetRightDataToTree();
    // Ticks what the role holds (the 100 ms timer does this once shown).
    void ApplyRole();
    // Unticks every module, then ticks the modules the role holds.
    void InitRightOfParameter(qint64 roleId);
    // Unticks every right, then ticks the rights the role holds.
    void InitRightOfRole(qint64 roleId);
    // Ticked modules (pId) and rights (Right_Id) in tree order.
    void GetTreeCheckedData(QList<qint64>* moduleIds, QList<qint64>* rightIds) const;
    // Shows the catalogue editor.
    void ShowCatalogueEditor();

    qint64 RoleId() const { return FRoleId; }

    QGroupBox* gbRole;
    TVnTreeView* chV;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnAll;
    QGroupBox* gbCopy;
    QComboBox* cbRoleName;
    QPushButton* btnCopy;
    QFrame* pnCopyBottom;
    QGroupBox* gbDelRight;
    QLineEdit* edQxName;
    QPushButton* btnAddRight;
    QPushButton* btnDelRight;
    QTimer* Timer1;

public slots:
    // True when stored (the dialog then closes).
    bool SaveClick();
    void SelectAllClick();
    void CopyClick();
    // True when the right was added / deleted.
    bool AddRightClick();
    bool DelRightClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowed() const;
    QTreeWidgetItem* selectedModule() const;

    qint64 FRoleId;
};

// The rights dialog for the role with that ROLE_ID.
VNSOFTSYSTEM_EXPORT void RunRoleRightSet(const QString& RoleId);
