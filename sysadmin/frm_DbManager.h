#pragma once
#include "DbInitScript.h"
#include "VnForm.h"
#include "VnSoftSystemExport.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

// 数据处理: the initialisation script (one transaction per option, behind
// the right "数据管理_执行" and the script's code), editing that script, and
// the structure export and comparison.
class VNSOFTSYSTEM_EXPORT TfrmDbManager : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmDbManager(QWidget* parent = nullptr);

    // Hides the two pages and reads the script from the database.
    void FormShow();
    // Nine clicks on "设置" show the hidden pages.
    void lbSetClick();
    // Enter in the code field: "执行" shows while the code matches.
    void edCodeEnter();
    void btnExecClick();
    void AutoGetScript();   // "自动获取"
    void SaveScript();      // "保存设置"
    void btnExportClick();  // asks for a file
    void btnCompareClick(); // asks for a file
    void btnViewDataClick();

    bool ExportStructureTo(const QString& fileName);
    bool CompareWithFile(const QString& fileName);
    bool HasScript() const { return FHasScript; }

    QTabWidget* PageControl;
    QWidget* tsInit;
    QWidget* tsSetting;
    QWidget* tsStructure;
    QListWidget* lbOptions;
    QProgressBar* ProgressBar;
    QPlainTextEdit* mmScript;
    QPushButton* btnExport;
    QPushButton* btnCompare;
    QPushButton* btnViewData;
    QTabWidget* tsResult;
    QGroupBox* gbCurrent;
    QGroupBox* gbFile;
    QPlainTextEdit* mmCurrent;
    QPlainTextEdit* mmFile;
    QLabel* lbSet;
    QLineEdit* edCode;
    QPushButton* btnExec;
    QPushButton* btnClose;

private:
    QWidget* buildInitPage();
    QWidget* buildSettingPage();
    QWidget* buildStructurePage();
    QStringList tickedOptions() const;
    void fillOptions();

    TDbInitScript FScript;
    bool FHasScript = false;
    int FSetClicks = 0;
};

VNSOFTSYSTEM_EXPORT void ShowDbManager();
