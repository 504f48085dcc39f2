/*
 * Reads the cipher keys, default password and access codes from [Security] of the configuration
 * INI, each falling back to its built-in value.
 */
#include "SecuritySettings.h"
#include "IniInfo.h"

namespace {

// An empty key would switch the cipher off, so empty reads as the default.
QString securityValue(const QString& key, const QString& builtIn) {
    // A key that is present but empty falls back as if missing, so no setting can be made empty.
    const QString value = IniInfo::ReadString(IniInfo::ConfigIni(), QStringLiteral("Security"), key);
    return value.isEmpty() ? builtIn : value;
}

} // namespace

QString SecuritySettings::ConnectionKey() {
    return securityValue(QStringLiteral("ConnectionKey"), QStringLiteral("QbTarn"));
}

QString SecuritySettings::PasswordKey() {
    return securityValue(QStringLiteral("PasswordKey"), QStringLiteral("PaxHelm"));
}

QString SecuritySettings::LoginKey() {
    return securityValue(QStringLiteral("LoginKey"), QStringLiteral("QuillStamp"));
}

QString SecuritySettings::DefaultPassword() {
    return securityValue(QStringLiteral("DefaultPassword"), QStringLiteral("807315"));
}

QString SecuritySettings::MaintenanceCode() {
    return securityValue(QStringLiteral("MaintenanceCode"), QStringLiteral("947"));
}

QString SecuritySettings::CatalogueCode() {
    return securityValue(QStringLiteral("CatalogueCode"), QStringLiteral("kenmar7391"));
}
