#pragma once
#include "VnPluginExport.h"
#include "uSDIAppServices.h"
#include <QList>
#include <QObject>
#include <QStringList>

class QPluginLoader;

// Loads the module packages of one folder (the program folder's "Plugin").
// A file is loaded only when it is a Qt plugin with the IModulePackage
// interface id whose metadata name is a known module name; every other
// library, and any package that fails to load, is reported through the
// "vndesk.plugin" log category and skipped. Libraries are opened by absolute
// path only, and stay loaded until the program ends.
class VNPLUGIN_EXPORT TupfPluginManager : public QObject {
    Q_OBJECT
public:
    explicit TupfPluginManager(QObject* parent = nullptr);
    ~TupfPluginManager() override;

    // File suffix of a package on this platform ("so", "dll", "dylib").
    static QString Extension();
    void SetPluginFolder(const QString& folder);
    QString PluginFolder() const { return m_folder; }
    TSDIAppServices* AppServices() const { return m_services; }

    // Loads every package of the folder, in file name order; returns how
    // many were loaded. Each package registers its module while loading.
    int LoadAllPlugins();
    QStringList LoadedNames() const;
    // One line per file that was skipped, as written to the log.
    QStringList Skipped() const { return m_skipped; }

    // The module names a package may carry.
    static QStringList KnownModuleNames();
    static void AddKnownModuleName(const QString& name);

private:
    struct Package {
        QString name;
        QPluginLoader* loader = nullptr;
        QObject* root = nullptr;
    };
    bool LoadPackage(const QString& path);
    void Skip(const QString& path, const QString& reason);
    void UnregisterAll();

    QString m_folder;
    TSDIAppServices* m_services;
    QList<Package> m_packages;
    QStringList m_skipped;
};
