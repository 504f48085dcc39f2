#pragma once
#include "VnForm.h"
#include "VnSoftSystemExport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// 配置文件管理: edits the settings files of the fixed list, behind "高级设置".
class VNSOFTSYSTEM_EXPORT TfrmIniManager : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmIniManager(QWidget* parent = nullptr);

    // Fills the drop-down from [配置文件列表] of SYS_HQ.ini.
    void FormShow();
    // Opens the listed file at `index` (refused outside the allowed files).
    bool ChooseFile(int index);
    void SectionClick(const QString& section);
    bool btnSaveClick();
    void cbWrapClick();
    QString CurrentFile() const { return FFile; }

    QComboBox* cbFiles;
    QListWidget* lbSections;
    QPlainTextEdit* mmText;
    QCheckBox* cbWrap;
    QPushButton* btnSave;
    QLabel* lbSaved;

private:
    QString FFile; // relative path of the chosen file
};

VNSOFTSYSTEM_EXPORT void ShowInifileManager();
