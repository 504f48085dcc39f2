// vnadmin backup / restore: the engine's own backup of the installation's
// database, and its restore into an empty database (no users yet, so no
// login is asked; over an installation that has data it refuses).
#include "AdminCommand.h"
#include "DbBackup.h"
#include "DbConnectionInfo.h"
#include "IniInfo.h"
#include "VnDbAction.h"
#include <QFileInfo>

namespace {

int runBackup(AdminContext& ctx) {
    if (ctx.args.size() != 1)
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 backup 文件");
    if (!ctx.openDatabase())
        return ExitFailed;
    const AdminExit login = ctx.login("系统设置");
    if (login != ExitDone)
        return login;
    const QString file = QFileInfo(ctx.args.first()).absoluteFilePath();
    QString error;
    if (!DbBackup::Backup(ctx.db(), file, &error))
        return ctx.fail(ExitFailed, "备份失败！" + error);
    ctx.out << "备份成功！" << file << Qt::endl;
    return ExitDone;
}

// The database to restore into: --engine/--database when given, else the
// home's connection setting, else "vndesk.db" in the home.
bool restoreTarget(AdminContext& ctx, QStringList& args, DbConnectionInfo* target, bool* writeSetting,
                   QString* error) {
    const bool given = args.contains("--engine") || args.contains("--database");
    *writeSetting = given;
    if (!given && DbConnectionInfo::loadFromConfig(target))
        return true;
    *writeSetting = true;
    return ctx.takeConnectionOptions(args, target, error);
}

int runRestore(AdminContext& ctx) {
    QStringList args = ctx.args;
    DbConnectionInfo target;
    bool writeSetting = false;
    QString error;
    if (!restoreTarget(ctx, args, &target, &writeSetting, &error))
        return ctx.fail(ExitUsage, error);
    if (args.size() != 1)
        return ctx.fail(ExitUsage, "用法: vnadmin [--home 目录] restore 文件 [--engine sqlite|postgresql "
                                   "--database 文件或URL]");
    const QString file = QFileInfo(args.first()).absoluteFilePath();
    if (!DbBackup::CheckBackupFile(target.engine, file, &error))
        return ctx.fail(ExitFailed, "恢复失败！" + error);
    if (!DbBackup::TargetIsEmpty(target, &error))
        return ctx.fail(ExitRefused, "恢复被拒绝：" + error);
    if (!DbBackup::Restore(target, file, &error))
        return ctx.fail(ExitFailed, "恢复失败！" + error + "\n目标数据库没有改变。");
    if (writeSetting && !target.saveToConfig())
        return ctx.fail(ExitFailed, "数据已恢复，但无法写入连接设置 " + IniInfo::ConfigIni() +
                                        "；请运行 vnadmin connect。");
    ctx.out << "恢复完成：" << file << Qt::endl;
    return ExitDone;
}

AdminCommandRegistrar backupCommand("backup", "--user 用户 backup 文件  备份数据库（需要“系统设置”权限）",
                                    runBackup);
AdminCommandRegistrar restoreCommand("restore",
                                     "restore 文件 [--engine E --database D]  把备份恢复到空的数据库"
                                     "（已有数据的数据库拒绝恢复）",
                                     runRestore);

} // namespace
