// vnadmin number / newid: document numbers and new ids from the shell, for
// administrators holding "高级设置".
#include "AdminCommand.h"
#include "VnDbAction.h"
#include "VnNumbering.h"

namespace {

const QString kRight = QStringLiteral("高级设置");

int runNumber(AdminContext& ctx) {
    if (ctx.args.size() != 1 || ctx.args.first().isEmpty())
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 number 编号标识");
    const AdminExit login = ctx.login(kRight);
    if (login != ExitDone)
        return login;
    QString number;
    try {
        number = TNumbering::DrawNumber(ctx.args.first());
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, "数据库错误: " + e.message());
    }
    if (number.isEmpty())
        return ExitRefused; // the message about the missing rule is already on stderr
    ctx.out << number << Qt::endl;
    return ExitDone;
}

int runNewId(AdminContext& ctx) {
    if (ctx.args.size() != 2)
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 newid 表名 列名");
    const QString table = ctx.args.at(0), column = ctx.args.at(1);
    // Table and column names are pasted into the statement: plain names only.
    if (!TDBAction::IsPlainIdentifier(table) || !TDBAction::IsPlainIdentifier(column))
        return ctx.fail(ExitUsage, "表名和列名只能由字母、数字和下划线组成");
    const AdminExit login = ctx.login(kRight);
    if (login != ExitDone)
        return login;
    QString id;
    try {
        // Like every caller in the program: the table name with the prefix.
        id = ctx.db()->GetTbId(TDBAction::Prefix() + table, column);
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, "数据库错误: " + e.message());
    }
    ctx.out << id << Qt::endl;
    return ExitDone;
}

AdminCommandRegistrar
    numberCommand("number", "--user 用户 number 编号标识  取下一个单据编号并记录使用（需要“高级设置”权限）",
                  runNumber);
AdminCommandRegistrar newIdCommand("newid",
                                   "--user 用户 newid 表名 列名  取该表该列的新编号 ID（需要“高级设置”权限）",
                                   runNewId);

} // namespace
