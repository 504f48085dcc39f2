/*
 * Keeps the registered modules as (name, guarded pointer) pairs in registration order, and accepts
 * only objects that implement ISDIPlugin.
 */
#include "uSDIAppServices.h"
#include "Sdiintf.h"

TSDIAppServices::TSDIAppServices(QObject* parent) : TupfStandardApplicationServices(parent) {}

void TSDIAppServices::RegisterModule(const QString& ADescription, QObject* APlugin) {
    if (!qobject_cast<ISDIPlugin*>(APlugin))
        return;
    FSDIModules.append({ADescription, APlugin});
}

void TSDIAppServices::UnregisterModule(QObject* APlugin) {
    // Also drops entries whose object is already destroyed, since their QPointer then reads null.
    FSDIModules.removeIf([APlugin](const auto& entry) { return !entry.second || entry.second == APlugin; });
}

QList<TSDIAppServices::TModuleEntry> TSDIAppServices::GetSDIModules() const {
    QList<TModuleEntry> result;
    for (const auto& entry : FSDIModules)
        if (entry.second)
            result.append({entry.first, entry.second.data()});
    return result;
}

// Searches in registration order, so the first of duplicate names wins; dead entries are passed
// over.
QObject* TSDIAppServices::FindModule(const QString& ADescription) const {
    for (const auto& entry : FSDIModules)
        if (entry.second && entry.first == ADescription)
            return entry.second;
    return nullptr;
}
