#pragma once
#include "Sdiintf.h"
#include "VnPluginExport.h"
#include <QObject>
#include <QPointer>

class QWidget;
class TupfPluginManager;
class TSDIAppServices;

// Starts a registered module in a work-area page: finds the module by name,
// lets it build its frame in the page and hands the frame its command.
class VNPLUGIN_EXPORT TViewManager : public QObject {
    Q_OBJECT
public:
    TViewManager(TupfPluginManager* pluginManager, QWidget* ywPanel, QObject* parent = nullptr);

    // Starts module APluginName in Parent with command AItem. Does nothing
    // when a text is empty or no module of that name is registered. Returns
    // the new frame, or null. Errors of the module reach the caller.
    QWidget* OutLookClick(const QString& AHeader, const QString& AItem, QWidget* Parent,
                          const QString& APluginName);

    QString OutLookHeader() const { return FOutLookHeader; }
    QString OutLookItem() const { return FOutLookItem; }
    QString PluginName() const { return FPluginName; }
    ISDIPlugin* CurPlugin() const;

private:
    TupfPluginManager* FPluginManager;
    QPointer<QWidget> FYwPanel;
    TSDIAppServices* FAppServices;
    QString FOutLookHeader;
    QString FPluginName;
    QString FOutLookItem;
    QPointer<QObject> FCurPlugin;
};
