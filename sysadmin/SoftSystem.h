#pragma once
#include "VnSoftSystemExport.h"
#include <QString>

// The administration dialogs as the system management module reaches them.
// Each operation opens its dialog modally and returns when it closes; the
// dialogs check their rights themselves.
class VNSOFTSYSTEM_EXPORT TSoftSystem {
public:
    static void UserManager();
    static void UserChangePsw(const QString& userId);
    static void RoleManager();
    static void SysParameterManager();
    static void SoftParameterManager();
    static void OptionListManager();
    static void NumberingManager();
    static void DbInitManager();
    static void DbBackUpManager();
    static void IniFileManager();
    static void SoftLogManager();
};
