// vnadmin init: a new installation in an empty database.
#include "AdminCommand.h"
#include "DbConnectionInfo.h"
#include "DocumentApproval.h"
#include "IniInfo.h"
#include "InvxYwApp.h"
#include "PasswordHash.h"
#include "SchemaInstaller.h"
#include "SecuritySettings.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

struct InitOptions {
    DbConnectionInfo connection;
    bool demo = false;
    QString adminPassword;
};

bool parseOptions(AdminContext& ctx, InitOptions* o, QString* error) {
    QString engine = "sqlite";
    QString database;
    QStringList args = ctx.args;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == "--demo") {
            o->demo = true;
            continue;
        }
        if (args.isEmpty() || (a != "--engine" && a != "--database" && a != "--admin-password")) {
            *error = "无法识别的参数: " + a;
            return false;
        }
        const QString v = args.takeFirst();
        if (a == "--engine")
            engine = v.toLower();
        else if (a == "--database")
            database = v;
        else
            o->adminPassword = v;
    }
    if (engine == "sqlite") {
        if (!DbConnectionInfo::fromUrl(database.isEmpty() ? "vndesk.db" : database, &o->connection) ||
            o->connection.engine != SqlDialect::SQLite) {
            *error = "SQLite 数据库须是一个文件名";
            return false;
        }
    } else if (engine == "postgresql") {
        if (!DbConnectionInfo::fromUrl(database, &o->connection) ||
            o->connection.engine != SqlDialect::PostgreSQL) {
            *error = "PostgreSQL 数据库须写成 postgresql://用户:口令@主机:端口/数据库";
            return false;
        }
    } else {
        *error = "数据库类型只能是 sqlite 或 postgresql";
        return false;
    }
    if (o->adminPassword.isEmpty())
        o->adminPassword = SecuritySettings::DefaultPassword();
    return true;
}

// The shipped settings files travel with the program; a new home gets a
// copy of each one it lacks, never overwriting what is there.
void copyShippedFiles(const QString& fromDir, const QString& toDir) {
    if (QDir(fromDir).canonicalPath() == QDir(toDir).canonicalPath())
        return;
    for (const QString sub : {"Config", "Sys", "Report", "HqTjbb"}) {
        QDirIterator it(fromDir + "/" + sub, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = toDir + QDir(fromDir).relativeFilePath(from);
            if (QFileInfo::exists(to))
                continue;
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
    }
}

// Demo documents are approved through the real ledger service, so the
// stock ledger is exactly what the approved documents imply.
bool applyDemoSteps(AdminContext& ctx, const TSchemaInstaller& installer) {
    CurInvxYwApp->SetCurUserName(QStringLiteral("系统管理员"));
    for (const auto& step : installer.DemoApprovals()) {
        QString message;
        if (!ApplyDemoStep(step.action, step.kind, step.headId, &message)) {
            ctx.err << "演示单据处理失败（" << step.action << " " << step.kind << " " << step.headId << "）："
                    << message << Qt::endl;
            return false;
        }
    }
    return true;
}

int runInit(AdminContext& ctx) {
    InitOptions o;
    QString error;
    if (!parseOptions(ctx, &o, &error))
        return ctx.fail(ExitUsage, error);
    const QString programDir = QCoreApplication::applicationDirPath();
    copyShippedFiles(programDir, IniInfo::AppPath());

    TDBAction db;
    CurDBAction = &db;
    if (!db.Open(o.connection, &error))
        return ctx.fail(ExitFailed, "无法打开数据库: " + error);
    TSchemaInstaller installer(&db, programDir + "/schema");
    try {
        if (installer.DatabaseHasTables())
            return ctx.fail(ExitRefused, "数据库中已有数据表，拒绝初始化。请指定一个空数据库。");
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, e.message());
    }
    if (!installer.Install(o.demo, &error))
        return ctx.fail(ExitFailed, error);
    try {
        db.Exec("update " + TDBAction::Prefix() + "APP_User set UserPassword=? where User_Id<0",
                {PasswordHash::hash(o.adminPassword.trimmed())});
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, e.message());
    }
    if (o.demo && !applyDemoSteps(ctx, installer))
        return ExitFailed;
    if (!o.connection.saveToConfig())
        return ctx.fail(ExitFailed, "无法写入 " + IniInfo::ConfigIni());
    ctx.out << "已创建数据库（" << db.DbmsName() << "）并写入 " << IniInfo::ConfigIni() << Qt::endl;
    if (o.demo)
        ctx.out << "已载入演示数据。" << Qt::endl;
    return ExitDone;
}

AdminCommandRegistrar initCommand(
    "init",
    "init [--engine sqlite|postgresql] [--database 文件或URL] [--demo] [--admin-password 口令]  新建安装",
    runInit);

} // namespace
