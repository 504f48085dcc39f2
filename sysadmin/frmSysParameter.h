#pragma once
#include "VnForm.h"
#include "VnSoftSystemExport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

// "参数设置": the navigation and statistics catalogue (APP_SysParameter).
// Needs the right "高级设置" and, typed into the password field, the access
// code ([Security] CatalogueCode of Config.ini).
class VNSOFTSYSTEM_EXPORT TfrmSysCz : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmSysCz(QWidget* parent = nullptr);

    // Enter in the password field: shows the contents when the code matches.
    void edPasswordReturn();
    bool Unlocked() const;
    void cbTypeChange(int index);
    void LoadGroups();
    void GroupSelected();
    void ItemSelected();
    void btnGroupAddClick();
    void btnGroupEditClick();
    void btnGroupDeleteClick();
    void btnDelRightsClick();
    void btnItemAddClick();
    void btnItemEditClick();
    void btnItemDeleteClick();
    // Moves the selected entry of `list` by `step` places.
    static void MoveEntry(QListWidget* list, int step);
    // "保存移动位置" of the group list or the item list.
    bool SaveOrder(QListWidget* list);

    QLineEdit* edPassword;
    QWidget* pnContents;
    QComboBox* cbType;
    QListWidget* clbGroups;
    QListWidget* clbItems;
    QLineEdit* edGroupName;
    QCheckBox* cbGroupUse;
    QPushButton* btnGroupAdd;
    QPushButton* btnGroupEdit;
    QPushButton* btnGroupDelete;
    QPushButton* btnDelRights;
    QLineEdit* edItemName;
    QCheckBox* cbItemUse;
    QComboBox* cbItemGroup;
    QWidget* pnIcon;
    QSpinBox* spIcon;
    QLabel* lbIcon;
    QPushButton* btnItemAdd;
    QPushButton* btnItemEdit;
    QPushButton* btnItemDelete;

private:
    void addOrderMenu(QListWidget* list);
    QString currentGroup() const;
    QString currentItem() const;
    void showIcon(int number);
    static bool isStoreStep(QPushButton* button);
    static void resetButton(QPushButton* button, const QString& caption);
    int m_type = 0;
};

// Creates the dialog, shows it modally and frees it.
VNSOFTSYSTEM_EXPORT void RunSysParameter();
