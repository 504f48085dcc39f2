#include "SoftSystem.h"
#include "frm_RoleMain.h"
#include "frm_UserMain.h"
#include "frm_UserPwGl.h"

// Each operation forwards to its dialog unit's entry function.

void TSoftSystem::UserManager() {
    RunUserManager();
}

void TSoftSystem::UserChangePsw(const QString& userId) {
    RunChangePassWord(userId);
}

void TSoftSystem::RoleManager() {
    RunRoleManager();
}
