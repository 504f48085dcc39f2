#pragma once
#include "VnVclExport.h"
#include <QString>

// Keys of the string cipher, the default password and the access codes. Each can be changed in
// [Security] of Config.ini; an empty or missing value means the built-in one,
// which existing settings files and databases were written with.
class VNVCL_EXPORT SecuritySettings {
public:
    SecuritySettings() = delete;
    // Connection type and connection string in Config.ini.
    static QString ConnectionKey();
    // User passwords before they are digested.
    static QString PasswordKey();
    // The remembered login password in OptionList.ini.
    static QString LoginKey();
    // Password given to new users and to reset ones.
    static QString DefaultPassword();
    // Typed before the document modules' restore and batch approval (behind
    // their rights as well).
    static QString MaintenanceCode();
    // Unlocks the catalogue dialog (behind the right "高级设置" as well).
    static QString CatalogueCode();
};
