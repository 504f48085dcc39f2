#pragma once
#include "VnForm.h"
#include "VnQuery.h"
#include "VnSoftSystemExport.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TVnDateEdit;

// "日志管理": the operation log, read-only, filtered by operator, type,
// period and remark. Needs the right "系统设置".
class VNSOFTSYSTEM_EXPORT TfrmSoftLog : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmSoftLog(QWidget* parent = nullptr);

    // The lists, today's period, then the search.
    void FormShown();
    void btnSearchClick();

    QComboBox* cbCzy;
    QComboBox* cbType;
    TVnDateEdit* dtpB;
    TVnDateEdit* dtpE;
    QLineEdit* edBz;
    QPushButton* btnSearch;
    QGroupBox* gbList;
    QTableWidget* dgLog;
    QPushButton* btnClose;
    TVnQuery qLog;
};

// Creates the dialog, shows it modally and frees it.
VNSOFTSYSTEM_EXPORT void RunGetLogData();
