/*
 * Scans one folder for package libraries and checks each library's Qt plugin metadata before
 * loading it. Each accepted package then registers its module with the manager's TSDIAppServices.
 * LoadAllPlugins passes every matching file to LoadPackage, which either records the file as a
 * Package or logs the reason through Skip. While a package's Register runs, CurrentServices points
 * TupfStandardApplicationServices::Current at the manager's services and restores the earlier
 * value afterwards. UnregisterAll, called from the destructor, asks packages to unregister in
 * reverse load order.
 */
#include "Upfmanager.h"
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QSet>

Q_LOGGING_CATEGORY(lcPlugin, "vndesk.plugin")

namespace {

// A function-local static, so the list is built on first use and shared by every manager;
// AddKnownModuleName appends to this same list, which later LoadPackage checks read.
QStringList& knownNames() {
    static QStringList names = {
        "Invx_YwGLYWPlugin",    "Invx_GoodsGLYWPlugin", "Invx_JbzlGLYWPlugin", "Invx_KcGLYWPlugin",
        "Invx_WagesGLYWPlugin", "Invx_PosGLYWPlugin",   "Std_GenQueryPlugin",  "Std_XTGLPlugin",
        "Std_TipsGLYWPlugin",   "Std_DemoGLYWPlugin",
    };
    return names;
}

// Sets the services that registrations go to for one package's call.
class CurrentServices {
public:
    // The previous value is saved before it is replaced, so nested scopes unwind in order, and the
    // destructor puts it back on every exit from the scope.
    explicit CurrentServices(TupfStandardApplicationServices* services)
        : m_previous(TupfStandardApplicationServices::Current()) {
        TupfStandardApplicationServices::SetCurrent(services);
    }
    ~CurrentServices() { TupfStandardApplicationServices::SetCurrent(m_previous); }

private:
    TupfStandardApplicationServices* m_previous;
};

} // namespace

// The services object is a child of the manager, so Qt deletes it with the manager, after the
// destructor body has run UnregisterAll.
TupfPluginManager::TupfPluginManager(QObject* parent)
    : QObject(parent), m_services(new TSDIAppServices(this)) {}

TupfPluginManager::~TupfPluginManager() {
    UnregisterAll();
}

QString TupfPluginManager::Extension() {
#if defined(Q_OS_WIN)
    return QStringLiteral("dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("dylib");
#else
    return QStringLiteral("so");
#endif
}

void TupfPluginManager::SetPluginFolder(const QString& folder) {
    m_folder = QDir(folder).absolutePath();
}

QStringList TupfPluginManager::KnownModuleNames() {
    return knownNames();
}

void TupfPluginManager::AddKnownModuleName(const QString& name) {
    // Empty names and duplicates are ignored; the comparison is case-sensitive, as in LoadPackage.
    if (!name.isEmpty() && !knownNames().contains(name))
        knownNames().append(name);
}

QStringList TupfPluginManager::LoadedNames() const {
    QStringList names;
    for (const Package& p : m_packages)
        names.append(p.name);
    return names;
}

int TupfPluginManager::LoadAllPlugins() {
    const QDir dir(m_folder);
    // With no folder set, or a folder that is missing, nothing loads and the result is 0.
    if (m_folder.isEmpty() || !dir.exists())
        return 0;
    int loaded = 0;
    // Sorted by name so packages load, and later unregister, in a stable order; on Linux the
    // filter is "*.so".
    const QStringList files = dir.entryList({"*." + Extension()}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        if (LoadPackage(dir.absoluteFilePath(file)))
            ++loaded;
    return loaded;
}

void TupfPluginManager::Skip(const QString& path, const QString& reason) {
    // Each entry is "file name: reason"; the same line goes to Skipped() and to the warning log.
    const QString line = QFileInfo(path).fileName() + ": " + reason;
    m_skipped.append(line);
    qCWarning(lcPlugin).noquote() << "插件未加载" << line;
}

bool TupfPluginManager::LoadPackage(const QString& path) {
    // Relative paths are refused before any loader exists; isLibrary judges the file name's suffix
    // only.
    if (!QFileInfo(path).isAbsolute() || !QLibrary::isLibrary(path)) {
        Skip(path, "不是插件库");
        return false;
    }
    // The loader is parented to the manager; metaData() reads the embedded metadata without
    // loading the library.
    auto* loader = new QPluginLoader(path, this);
    const QJsonObject meta = loader->metaData();
    // Qt nests the plugin's own metadata under "MetaData"; a missing Name gives an empty string,
    // which AddKnownModuleName never adds to the known list.
    const QString name = meta.value("MetaData").toObject().value("Name").toString();
    QString reason;
    // The checks run in order; the first failure sets the reason, and the later checks no longer
    // run.
    if (meta.isEmpty())
        reason = "不是 Qt 插件: " + loader->errorString();
    else if (meta.value("IID").toString() != QLatin1String(IModulePackage_iid))
        reason = "接口不符: " + meta.value("IID").toString();
    else if (!knownNames().contains(name))
        reason = "未知的模块名称: " + name;
    else if (LoadedNames().contains(name))
        reason = "模块已加载: " + name;
    // The library is loaded only after every metadata check has passed.
    if (reason.isEmpty() && !loader->load())
        reason = "加载失败: " + loader->errorString();
    QObject* root = reason.isEmpty() ? loader->instance() : nullptr;
    auto* package = qobject_cast<IModulePackage*>(root);
    if (reason.isEmpty() && !package)
        reason = "插件对象不是模块包";
    // On any failure the library is unloaded if it was loaded and the loader is deleted, so the
    // file never reaches m_packages.
    if (!reason.isEmpty()) {
        Skip(path, reason);
        if (loader->isLoaded())
            loader->unload();
        delete loader;
        return false;
    }

    // A snapshot of the module objects registered before this package, so afterwards only its own
    // additions are checked.
    const QSet<QObject*> before = [this] {
        QSet<QObject*> s;
        for (const auto& m : m_services->GetSDIModules())
            s.insert(m.second);
        return s;
    }();
    {
        // The scope ends right after Register, so Current reverts before the check below.
        CurrentServices current(m_services);
        package->Register();
    }
    // A package registers only the module its metadata names.
    for (const auto& m : m_services->GetSDIModules()) {
        // For example, a package named X that registers X and Y keeps only X; Y is unregistered
        // again.
        if (!before.contains(m.second) && m.first != name) {
            qCWarning(lcPlugin).noquote()
                << "插件" << QFileInfo(path).fileName() << "注册了未声明的模块" << m.first;
            m_services->UnregisterModule(m.second);
        }
    }
    // The loader is kept in the Package, so the library stays loaded for as long as the entry
    // lives.
    m_services->RegisterPlugin(root);
    m_packages.append({name, loader, root});
    return true;
}

void TupfPluginManager::UnregisterAll() {
    // Current is set here too, so UnRegister calls reach this manager's services.
    CurrentServices current(m_services);
    for (auto it = m_packages.rbegin(); it != m_packages.rend(); ++it) {
        if (auto* package = qobject_cast<IModulePackage*>(it->root))
            package->UnRegister();
        m_services->UnregisterPlugin(it->root);
    }
    // The loaders are not deleted here; they remain children of the manager.
    m_packages.clear();
}
