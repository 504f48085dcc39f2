// vnadmin import: new records of an entity from a CSV file, through the same
// save as the entry forms.
#include "AdminCommand.h"
#include "EntityImport.h"
#include "EntityService.h"
#include "VnDbAction.h"

namespace {

// The right every import checks through login, after the arguments and the entity name have been
// validated.
const QString kRight = QStringLiteral("高级设置");

int runImport(AdminContext& ctx) {
    // Exactly two arguments are accepted, the entity name and the CSV path, and the entity name
    // may not be empty.
    if (ctx.args.size() != 2 || ctx.args.at(0).isEmpty())
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 import 实体 文件.csv");
    if (TEntityParams::Read(ctx.args.at(0)).TableName.isEmpty())
        return ctx.fail(ExitUsage, "EntityParams.ini 中没有实体: " + ctx.args.at(0));
    const AdminExit login = ctx.login(kRight);
    if (login != ExitDone)
        return login;
    // The import reports in two ways: error is set for a failure of the whole file, and refusals
    // holds one entry per rejected CSV line.
    const TImportResult result = ImportEntityCsv(ctx.args.at(0), ctx.args.at(1));
    if (!result.error.isEmpty())
        return ctx.fail(ExitFailed, result.error);
    // Each refused line goes to stderr with its line number; any refusal then fails the command
    // with ExitRefused and the count.
    for (const TImportRefusal& r : result.refusals)
        ctx.err << QStringLiteral("第%1行：").arg(r.line) << r.reason << Qt::endl;
    if (!result.refusals.isEmpty())
        return ctx.fail(ExitRefused,
                        QStringLiteral("有 %1 行被拒绝，没有导入任何资料。").arg(result.refusals.size()));
    ctx.out << QStringLiteral("已导入 %1 行。").arg(result.saved) << Qt::endl;
    return ExitDone;
}

AdminCommandRegistrar importCommand(
    "import", "--user 用户 import 实体 文件.csv  按 EntityParams.ini 的实体导入资料（需要“高级设置”权限）",
    runImport);

} // namespace
