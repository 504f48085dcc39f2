// vnadmin connect: the connection setting of a home, for a database that
// already holds an installation (a home copied, moved or shared, or a
// setting sealed for another user).
#include "AdminCommand.h"
#include "DbConnectionInfo.h"
#include "IniInfo.h"
#include "SchemaInstaller.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {

int runConnect(AdminContext& ctx) {
    QStringList args = ctx.args;
    DbConnectionInfo info;
    QString error;
    if (!ctx.takeConnectionOptions(args, &info, &error))
        return ctx.fail(ExitUsage, error);
    if (!args.isEmpty())
        return ctx.fail(ExitUsage, "无法识别的参数: " + args.first());
    // Opening a missing SQLite file would create an empty database.
    if (info.engine == SqlDialect::SQLite && !QFileInfo::exists(info.sqliteFile()))
        return ctx.fail(ExitRefused, "数据库文件不存在：" + info.sqliteFile());
    TDBAction db;
    if (!db.Open(info, &error))
        return ctx.fail(ExitFailed, "无法打开数据库: " + error);
    const TSchemaInstaller installer(&db, QCoreApplication::applicationDirPath() + "/schema");
    try {
        if (installer.DatabaseContent() != TSchemaInstaller::Content::Complete)
            return ctx.fail(ExitRefused, "该数据库中没有完整的安装，未写入连接设置。新建安装请用 init。");
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, e.message());
    }
    if (!info.saveToConfig())
        return ctx.fail(ExitFailed, "无法写入 " + IniInfo::ConfigIni());
    ctx.out << "已写入连接设置（" << db.DbmsName() << "）：" << IniInfo::ConfigIni() << Qt::endl;
    return ExitDone;
}

const AdminCommandRegistrar connectCommand(
    "connect",
    "connect [--engine sqlite|postgresql] [--database 文件或URL]  把已有安装的数据库写入本目录的连接设置",
    runConnect);

} // namespace
