/*
 * Looks up a module by name in the plugin manager's services and starts it inside a given parent
 * widget, remembering the last request and the module it started.
 */
#include "uViewManager.h"
#include "Upfmanager.h"
#include "uSDIAppServices.h"
#include <QWidget>

TViewManager::TViewManager(TupfPluginManager* pluginManager, QWidget* ywPanel, QObject* parent)
    : QObject(parent), FPluginManager(pluginManager), FYwPanel(ywPanel),
      FAppServices(pluginManager ? pluginManager->AppServices() : nullptr) {}

QWidget* TViewManager::OutLookClick(const QString& AHeader, const QString& AItem, QWidget* Parent,
                                    const QString& APluginName) {
    // If any text is empty, null is returned before any state changes.
    if (AHeader.isEmpty() || AItem.isEmpty() || APluginName.isEmpty())
        return nullptr;
    // The texts are stored before the lookup, so they change even when no module is found.
    FOutLookHeader = AHeader;
    FOutLookItem = AItem;
    FPluginName = APluginName;
    // A null plugin manager leaves no services, which behaves like an unknown name.
    QObject* module = FAppServices ? FAppServices->FindModule(APluginName) : nullptr;
    auto* plugin = qobject_cast<ISDIPlugin*>(module);
    if (!plugin)
        return nullptr;
    // Kept as a QPointer, so CurPlugin returns null once the module object is gone.
    FCurPlugin = module;
    QWidget* frame = plugin->ShowInParent(Parent);
    plugin->ExecuteCommand(AItem);
    return frame;
}

ISDIPlugin* TViewManager::CurPlugin() const {
    return qobject_cast<ISDIPlugin*>(FCurPlugin.data());
}
