#pragma once
#include "VnForm.h"
#include "VnSoftSystemExport.h"

class QPushButton;

// 数据备份: a backup of the database in use, behind "系统设置".
class VNSOFTSYSTEM_EXPORT TfrmDbBackup : public TVnForm {
    Q_OBJECT
public:
    explicit TfrmDbBackup(QWidget* parent = nullptr);

    // Asks for the file, then BackupTo.
    void btnBackupClick();
    // Checks the right and writes the backup; "备份成功！" or why it failed.
    bool BackupTo(const QString& fileName);

    QPushButton* btnBackup;
};

VNSOFTSYSTEM_EXPORT void ShowDbBackUpManager();
