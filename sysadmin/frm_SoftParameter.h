#pragma once
#include "VnForm.h"
#include "VnSoftSystemExport.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "参数设置": the software title and the three parameter groups of APP_PuFlag.
class VNSOFTSYSTEM_EXPORT TfrmSoftParameter : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmSoftParameter(QWidget* parent = nullptr);

    void LoadData();
    void btnSaveTitleClick();
    // "确定[&S]": the grid values and the switches in one transaction; closes when stored.
    bool SaveXxCsData();
    // The maintenance menu on the active page.
    void AddClick();
    void EditClick();
    void DeleteClick();
    void btnSaveItemClick();
    void ShowMaintenanceMenu();

    QLineEdit* edTitle;
    QPushButton* btnSaveTitle;
    QTabWidget* pcPages;
    QTableWidget* dgCompany;
    QListWidget* clbOptions;
    QTableWidget* dgOther;
    QLabel* lbNote;
    QPushButton* btnOk;
    QLabel* lbMaintain;
    QGroupBox* gbMaintain;
    QLineEdit* edItemName;
    QLineEdit* edItemValue;
    QPushButton* btnSaveItem;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString activeGroup() const;
    QTableWidget* activeGrid() const;
    qint64 selectedId() const;
    void showNote();
    qint64 m_editId = -1; // -1: maintenance group hidden, 0: adding
};

// Creates the dialog, shows it modally and frees it.
VNSOFTSYSTEM_EXPORT void RunSoftParameter();
