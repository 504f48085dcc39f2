/*
 * Connects the static TSoftSystem operations to the administration dialog units. Each method calls
 * one entry function from the included dialog headers and adds no checks or state of its own, so
 * rights checks and results are left to those functions.
 */
#include "SoftSystem.h"
#include "frmSysParameter.h"
#include "frm_DbBackup.h"
#include "frm_DbManager.h"
#include "frm_IniManager.h"
#include "frm_Numbering_Main.h"
#include "frm_OptionList_Main.h"
#include "frm_RoleMain.h"
#include "frm_SoftLog.h"
#include "frm_SoftParameter.h"
#include "frm_UserMain.h"
#include "frm_UserPwGl.h"

// Each operation forwards to its dialog unit's entry function.

void TSoftSystem::UserManager() {
    RunUserManager();
}

void TSoftSystem::UserChangePsw(const QString& userId) {
    // The user id is passed on unchanged.
    RunChangePassWord(userId);
}

void TSoftSystem::RoleManager() {
    RunRoleManager();
}

void TSoftSystem::SysParameterManager() {
    RunSysParameter();
}

void TSoftSystem::SoftParameterManager() {
    RunSoftParameter();
}

void TSoftSystem::OptionListManager() {
    RunOptionListManager();
}

void TSoftSystem::NumberingManager() {
    ShowNumberingManager();
}

void TSoftSystem::DbInitManager() {
    ShowDbManager();
}

void TSoftSystem::DbBackUpManager() {
    ShowDbBackUpManager();
}

void TSoftSystem::IniFileManager() {
    ShowInifileManager();
}

void TSoftSystem::SoftLogManager() {
    RunGetLogData();
}
