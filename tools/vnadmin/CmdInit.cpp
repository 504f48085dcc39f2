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
    bool defaultPassword = false;
};

// The administrator's password: --admin-password (visible in ps and the
// shell history), VNDESK_ADMIN_PASSWORD, or asked twice on the terminal;
// nothing given keeps the built-in default.
bool takeAdminPassword(AdminContext& ctx, InitOptions* o, QString* error) {
    if (o->adminPassword.isEmpty() && qEnvironmentVariableIsSet("VNDESK_ADMIN_PASSWORD")) {
        o->adminPassword = qEnvironmentVariable("VNDESK_ADMIN_PASSWORD");
    } else if (o->adminPassword.isEmpty() && AdminContext::interactive()) {
        o->adminPassword = ctx.askPassword("系统管理员 admin 的口令（直接回车则使用内置默认口令）: ");
        if (!o->adminPassword.trimmed().isEmpty() && ctx.askPassword("再输入一次: ") != o->adminPassword) {
            *error = "两次输入的口令不同，未初始化。";
            return false;
        }
    }
    if (o->adminPassword.trimmed().isEmpty()) {
        o->adminPassword = SecuritySettings::DefaultPassword();
        o->defaultPassword = true;
    }
    return true;
}

bool parseOptions(AdminContext& ctx, InitOptions* o, QString* error) {
    QStringList args = ctx.args;
    if (!ctx.takeConnectionOptions(args, &o->connection, error))
        return false;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == "--demo") {
            o->demo = true;
        } else if (a == "--admin-password" && !args.isEmpty()) {
            o->adminPassword = args.takeFirst();
        } else {
            *error = "无法识别的参数: " + a;
            return false;
        }
    }
    return takeAdminPassword(ctx, o, error);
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
bool applyDemoSteps(const TSchemaInstaller& installer, QString* error) {
    CurInvxYwApp->SetCurUserName(QStringLiteral("系统管理员"));
    for (const auto& step : installer.DemoApprovals()) {
        QString message;
        if (!ApplyDemoStep(step.action, step.kind, step.headId, &message)) {
            *error = QString("演示单据处理失败（%1 %2 %3）：%4")
                         .arg(step.action, step.kind)
                         .arg(step.headId)
                         .arg(message);
            return false;
        }
    }
    return true;
}

// Why a database that has tables is not initialised, and what to do.
QString refusal(TSchemaInstaller::Content content, const DbConnectionInfo& c) {
    if (content == TSchemaInstaller::Content::Complete)
        return "数据库中已有数据表：它已是一个完整的安装，拒绝初始化。要使用它，请运行 vnadmin " +
               IniInfo::HomeArgument() +
               " connect（参数同 init 的 --engine/--database）；要重新开始，请指定一个空数据库。";
    const QString remove = c.engine == SqlDialect::SQLite ? "删除数据库文件 " + c.sqliteFile()
                                                          : "删除并重新建立数据库 " + c.database;
    return "数据库中已有数据表，但不是一个完整的安装（缺少数据表或系统管理员），多半是上次初始化中途被中断。"
           "若是如此，请" +
           remove + " 后重新运行 init；否则请指定一个空数据库。";
}

// Schema, installation data, the administrator's password, the demo
// documents and the connection setting: all or nothing.
bool install(TDBAction& db, TSchemaInstaller& installer, const InitOptions& o, QString* error) {
    try {
        TDbTransaction tx(&db);
        if (!installer.Install(o.demo, error))
            return false;
        db.Exec("update " + TDBAction::Prefix() + "APP_User set UserPassword=? where User_Id<0",
                {PasswordHash::hash(o.adminPassword.trimmed())});
        if (o.demo && !applyDemoSteps(installer, error))
            return false;
        // Written last before the commit: a failed commit leaves it naming an
        // empty database, which a new init fills.
        if (!o.connection.saveToConfig()) {
            *error = "无法写入 " + IniInfo::ConfigIni();
            return false;
        }
        tx.commit();
    } catch (const TDbError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

void removeSqliteFile(const QString& file) {
    for (const QString suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + suffix);
}

int runInit(AdminContext& ctx) {
    InitOptions o;
    QString error;
    if (!parseOptions(ctx, &o, &error))
        return ctx.fail(ExitUsage, error);
    const QString programDir = QCoreApplication::applicationDirPath();
    copyShippedFiles(programDir, IniInfo::AppPath());

    const bool sqlite = o.connection.engine == SqlDialect::SQLite;
    const bool newFile = sqlite && !QFileInfo::exists(o.connection.sqliteFile());
    TDBAction db;
    CurDBAction = &db;
    if (!db.Open(o.connection, &error))
        return ctx.fail(ExitFailed, "无法打开数据库: " + error);
    TSchemaInstaller installer(&db, programDir + "/schema");
    try {
        const TSchemaInstaller::Content content = installer.DatabaseContent();
        if (content != TSchemaInstaller::Content::Empty)
            return ctx.fail(ExitRefused, refusal(content, o.connection));
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, e.message());
    }
    if (!install(db, installer, o, &error)) {
        db.Close();
        // A file this run created holds nothing now: it goes, so no empty
        // database is left behind to be taken for an installation.
        if (newFile)
            removeSqliteFile(o.connection.sqliteFile());
        return ctx.fail(ExitFailed, "初始化失败，数据库中没有留下任何数据表：" + error);
    }
    ctx.out << "已创建数据库（" << db.DbmsName() << "）并写入 " << IniInfo::ConfigIni() << Qt::endl;
    if (o.demo)
        ctx.out << "已载入演示数据。" << Qt::endl;
    if (o.defaultPassword)
        ctx.out << "注意：系统管理员 admin 的口令是内置默认口令 " << o.adminPassword
                << "，任何人都可能知道它。请尽快修改：vnadmin " << IniInfo::HomeArgument()
                << " --user admin passwd（新口令取自环境变量 VNDESK_NEW_PASSWORD，否则在终端询问）。"
                << Qt::endl;
    return ExitDone;
}

AdminCommandRegistrar initCommand(
    "init",
    "init [--engine sqlite|postgresql] [--database 文件或URL] [--demo] [--admin-password 口令]  新建安装\n"
    "      系统管理员 admin 的口令依次取自 --admin-password、环境变量 VNDESK_ADMIN_PASSWORD、终端询问；\n"
    "      都没有则是内置默认口令（出厂为 807315）。PostgreSQL 口令不写在 URL 中时取自 VNDESK_PG_PASSWORD "
    "或终端询问",
    runInit);

} // namespace
