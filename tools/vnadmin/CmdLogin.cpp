// vnadmin check-login: whether --user can log in with the password.
#include "AdminCommand.h"
#include "VnSoft.h"

namespace {

int checkLogin(AdminContext& ctx) {
    const AdminExit result = ctx.login(QString());
    if (result == ExitDone)
        ctx.out << "登录成功：" << CurSoft->FInfo.CurUserName << Qt::endl;
    return result;
}

const AdminCommandRegistrar
    checkLoginCommand("check-login",
                      "check-login                  检查 --user 能否登录（口令取自 VNDESK_PASSWORD）",
                      checkLogin);

} // namespace
