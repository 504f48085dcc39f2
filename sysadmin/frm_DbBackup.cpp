/*
 * Shows a small modal dialog whose one button saves a backup of the current database to a file the
 * user picks. A click checks the system-settings right and proposes a file name from DbBackup
 * under the application path, with a file filter that matches the engine. It then hands the chosen
 * path to BackupTo, which checks the right again and runs DbBackup::Backup under a wait cursor.
 * BackupTo reports success or the error text.
 */
#include "frm_DbBackup.h"
#include "AdminRights.h"
#include "DbBackup.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDbBackup::TfrmDbBackup(QWidget* parent) : TVnForm(parent) {
    setWindowTitle(QStringLiteral("数据备份"));
    resize(280, 120);
    btnBackup = new QPushButton(QStringLiteral("数据备份"), this);
    btnBackup->setMinimumHeight(48);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btnBackup);
    connect(btnBackup, &QPushButton::clicked, this, &TfrmDbBackup::btnBackupClick);
}

void TfrmDbBackup::btnBackupClick() {
    if (!AdminRights::Granted(AdminRights::SystemSettings))
        return;
    const auto engine = CurDBAction->Dialect().engine();
    // Only PostgreSQL gets the .dump filter; every other engine is offered the SQLite .db filter.
    const QString filter = engine == SqlDialect::PostgreSQL ? QStringLiteral("PostgreSQL 备份 (*.dump)")
                                                            : QStringLiteral("SQLite 数据库 (*.db)");
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("数据备份"), IniInfo::AppPath() + DbBackup::ProposedFileName(engine), filter);
    // An empty name means the save dialog was cancelled, so nothing is written.
    if (!file.isEmpty())
        BackupTo(file);
}

bool TfrmDbBackup::BackupTo(const QString& fileName) {
    // The right is checked here as well because BackupTo is public and can be reached without the
    // button.
    if (!AdminRights::Granted(AdminRights::SystemSettings))
        return false;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = DbBackup::Backup(CurDBAction, fileName, &error);
    // The cursor is restored before either message box opens, so the box does not show the busy
    // cursor.
    QApplication::restoreOverrideCursor();
    if (ok)
        Msg::info(QStringLiteral("备份成功！"));
    else
        Msg::errorDetail(QStringLiteral("备份失败！"), error, QStringLiteral("提示"));
    return ok;
}

void ShowDbBackUpManager() {
    TfrmDbBackup form(MessageService::parentWindow());
    form.PrepareControls();
    form.exec();
}
