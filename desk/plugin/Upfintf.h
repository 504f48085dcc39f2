#pragma once
#include "VnPluginExport.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// A module package is a Qt plugin whose root object implements
// IModulePackage. Its metadata file (Q_PLUGIN_METADATA FILE) holds
//   { "Name": "<registered module name>", "Caption": "<caption>", "Version": "<version>" }
// and the plugin manager loads it only when the name is a known module name.
// Register() calls RegisterModulePlugin (Uframeplugin.h) with that name;
// UnRegister() frees the module object with UnRegisterModulePlugin.
class IModulePackage {
public:
    virtual ~IModulePackage() = default;
    virtual void Register() = 0;
    virtual void UnRegister() = 0;
};

#define IModulePackage_iid "VnDesk.IModulePackage/1.0"
Q_DECLARE_INTERFACE(IModulePackage, IModulePackage_iid)

// The host's application services as the plugin framework sees them: the
// packages loaded and the modules they register.
class VNPLUGIN_EXPORT TupfStandardApplicationServices : public QObject {
    Q_OBJECT
public:
    explicit TupfStandardApplicationServices(QObject* parent = nullptr);

    void RegisterPlugin(QObject* package);
    void UnregisterPlugin(QObject* package);
    QList<QObject*> Plugins() const;

    // A module object registered under its name by a package.
    virtual void RegisterModule(const QString& ADescription, QObject* APlugin) = 0;
    virtual void UnregisterModule(QObject* APlugin) = 0;

    // The services that module registration goes to: set by the plugin
    // manager while a package registers (null otherwise).
    static TupfStandardApplicationServices* Current();
    static void SetCurrent(TupfStandardApplicationServices* services);

private:
    QList<QPointer<QObject>> m_plugins;
};
