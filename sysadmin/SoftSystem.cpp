#include "SoftSystem.h"

// Each operation forwards to its dialog unit's entry function.
#include "frm_DbBackup.h"
#include "frm_DbManager.h"
#include "frm_IniManager.h"

void TSoftSystem::DbInitManager() {
    ShowDbManager();
}

void TSoftSystem::DbBackUpManager() {
    ShowDbBackUpManager();
}

void TSoftSystem::IniFileManager() {
    ShowInifileManager();
}
