#pragma once
#include "Upfintf.h"
#include <QList>
#include <QPair>
#include <QPointer>

// The host's application services: the modules the loaded packages
// registered, in registration order.
class VNPLUGIN_EXPORT TSDIAppServices : public TupfStandardApplicationServices {
    Q_OBJECT
public:
    using TModuleEntry = QPair<QString, QObject*>;

    explicit TSDIAppServices(QObject* parent = nullptr);

    // Adds the pair when APlugin supports ISDIPlugin; other objects are ignored.
    void RegisterModule(const QString& ADescription, QObject* APlugin) override;
    void UnregisterModule(QObject* APlugin) override;
    // The modules still alive, as (description, module object).
    QList<TModuleEntry> GetSDIModules() const;
    // First module registered under exactly this description, or null.
    QObject* FindModule(const QString& ADescription) const;

private:
    QList<QPair<QString, QPointer<QObject>>> FSDIModules;
};
