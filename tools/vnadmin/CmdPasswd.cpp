// vnadmin passwd: a user changes their own password (the administrator's
// built-in default first of all).
#include "AdminCommand.h"
#include "PasswordHash.h"
#include "VnDbAction.h"
#include "VnSoft.h"

namespace {

int runPasswd(AdminContext& ctx) {
    // No arguments are allowed, and --user must be given; login with an empty right admits any
    // user who can log in.
    if (!ctx.args.isEmpty() || ctx.user.isEmpty())
        return ctx.fail(ExitUsage, "用法: vnadmin --user 用户 passwd");
    const AdminExit login = ctx.login(QString());
    if (login != ExitDone)
        return login;
    QString password;
    QString error;
    // When newPassword cannot supply a new password, its error is reported as a refusal.
    if (!ctx.newPassword(&password, &error))
        return ctx.fail(ExitRefused, error);
    // The new password goes through PasswordText before hashing; an empty hash aborts the command
    // before the table is touched.
    const QString stored = PasswordHash::hash(TMySoft::PasswordText(password));
    if (stored.isEmpty())
        return ctx.fail(ExitFailed, "无法计算口令摘要，口令未修改。");
    try {
        // Only the logged-in user's row is changed, and MustChangePsw is cleared in the same
        // statement.
        ctx.db()->Exec("update " + TDBAction::Prefix() +
                           "APP_User set UserPassword=?, MustChangePsw=0 where User_Id=?",
                       {stored, CurSoft->FInfo.UserId.toLongLong()});
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, e.message());
    }
    ctx.out << "已修改 " << CurSoft->FInfo.CurUserName << " 的口令。" << Qt::endl;
    return ExitDone;
}

const AdminCommandRegistrar
    passwdCommand("passwd",
                  "--user 用户 passwd  修改该用户自己的口令（当前口令取自 VNDESK_PASSWORD，新口令取自 "
                  "VNDESK_NEW_PASSWORD，否则在终端询问）",
                  runPasswd);

} // namespace
