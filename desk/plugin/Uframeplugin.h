#pragma once
#include "Sdiintf.h"
#include "VnPluginExport.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Makes a module's frame inside a work-area page.
using TFrameFactory = std::function<QWidget*(QWidget* parent)>;

template <class TFrame> TFrameFactory FrameClass() {
    return [](QWidget* parent) -> QWidget* { return new TFrame(parent); };
}

// The module object a package registers: it makes frames of its frame class
// and hands each its command.
class VNPLUGIN_EXPORT TModulePlugin : public QObject, public ISDIPlugin {
    Q_OBJECT
    Q_INTERFACES(ISDIPlugin)
public:
    TModulePlugin(const QString& name, const QString& caption, TFrameFactory frameClass,
                  QObject* parent = nullptr);

    QString Name() const { return m_name; }
    QString Caption() const { return m_caption; }

    QWidget* ShowInParent(QWidget* parent) override;
    void ExecuteCommand(const QString& command) override;

    // Frames made so far and still alive.
    QList<QWidget*> Frames() const;

private:
    QString m_name;
    QString m_caption;
    TFrameFactory m_frameClass;
    QList<QPointer<QWidget>> m_frames;
    QPointer<QWidget> m_lastFrame;
};

// Called by a package's Register(): creates the module object, keeps it in
// `ModulePlugin` and registers it under `Name` with the host's services.
VNPLUGIN_EXPORT void RegisterModulePlugin(TModulePlugin*& ModulePlugin, const QString& Name,
                                          const QString& Caption, TFrameFactory FrameClass);
// Called by a package's UnRegister(): unregisters and frees the module object.
VNPLUGIN_EXPORT void UnRegisterModulePlugin(TModulePlugin*& ModulePlugin);

// A convenient base for module frames: it turns the module command event
// into a call of MSGModuleFrameCommand; the module name is the frame's hint.
class VNPLUGIN_EXPORT TModuleFrameBase : public QWidget {
    Q_OBJECT
public:
    explicit TModuleFrameBase(QWidget* parent = nullptr);
    QString ModuleName() const { return FrameHint(this); }

protected:
    virtual void MSGModuleFrameCommand(TModuleCommandEvent* event) = 0;
    bool event(QEvent* e) override;
};
