// vnadmin user: operators from the command line, behind the same right as
// the user dialogs (系统设置).
#include "AdminChange.h"
#include "AdminCommand.h"
#include "UserAdmin.h"
#include "VnDbAction.h"

namespace {

const QString kUsage = "用法: vnadmin --user 用户 user add 名称 --role 角色 | user passwd 名称 | user list";

int addUser(AdminContext& ctx, QStringList args) {
    const int roleAt = args.indexOf("--role");
    if (roleAt < 0 || roleAt + 1 >= args.size())
        return ctx.fail(ExitUsage, kUsage);
    const QString role = args.takeAt(roleAt + 1);
    args.removeAt(roleAt);
    if (args.size() != 1)
        return ctx.fail(ExitUsage, kUsage);
    QString password;
    QString error;
    if (!ctx.newPassword(&password, &error))
        return ctx.fail(ExitRefused, error);
    qint64 id = 0;
    const QString refusal = UserAdmin::AddUser(ctx.db(), args.first(), role, password, &id);
    if (!refusal.isEmpty())
        return ctx.fail(ExitRefused, refusal);
    ctx.out << "已添加操作员 " << args.first() << "（编号 " << id << "），首次登录时须设置新口令。"
            << Qt::endl;
    return ExitDone;
}

int setPassword(AdminContext& ctx, const QStringList& args) {
    if (args.size() != 1)
        return ctx.fail(ExitUsage, kUsage);
    const qint64 id = UserAdmin::UserIdByName(ctx.db(), args.first());
    if (id == 0)
        return ctx.fail(ExitRefused, "操作员〖" + args.first() + "〗不存在。");
    QString password;
    QString error;
    if (!ctx.newPassword(&password, &error))
        return ctx.fail(ExitRefused, error);
    UserAdmin::SetPasswordByAdministrator(ctx.db(), id, password);
    ctx.out << "已设置 " << args.first() << " 的口令，下次登录时须设置新口令。" << Qt::endl;
    return ExitDone;
}

int listUsers(AdminContext& ctx) {
    ctx.out << "编号\t用户名\t真实姓名\t角色\t密码\t等待至" << Qt::endl;
    for (const UserAdmin::UserListRow& u : UserAdmin::ListUsers(ctx.db()))
        ctx.out << u.userId << '\t' << u.userName << '\t' << u.trueName << '\t' << u.roleName << '\t'
                << u.legacyMark << '\t'
                << (u.lockedUntil.isValid() ? u.lockedUntil.toString("yyyy-MM-dd HH:mm:ss") : QString())
                << Qt::endl;
    return ExitDone;
}

int runUser(AdminContext& ctx) {
    if (ctx.args.isEmpty() || ctx.user.isEmpty())
        return ctx.fail(ExitUsage, kUsage);
    QStringList args = ctx.args;
    const QString action = args.takeFirst();
    if (action != "add" && action != "passwd" && action != "list")
        return ctx.fail(ExitUsage, kUsage);
    const AdminExit login = ctx.login(AdminRight::System);
    if (login != ExitDone)
        return login;
    try {
        if (action == "add")
            return addUser(ctx, args);
        if (action == "passwd")
            return setPassword(ctx, args);
        if (!args.isEmpty())
            return ctx.fail(ExitUsage, kUsage);
        return listUsers(ctx);
    } catch (const TDbError& e) {
        return ctx.fail(ExitFailed, e.message());
    }
}

const AdminCommandRegistrar userCommand("user",
                                        "--user 用户 user add 名称 --role 角色 | passwd 名称 | list  "
                                        "操作员管理（需“系统设置”权限；当前用户口令取自 "
                                        "VNDESK_PASSWORD，新口令取自 VNDESK_NEW_PASSWORD，否则在终端询问）",
                                        runUser);

} // namespace
