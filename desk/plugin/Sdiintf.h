#pragma once
#include "VnPluginExport.h"
#include <QEvent>
#include <QObject>
#include <QString>

class QWidget;

// The module command (WM_USER + 8888 of the original message numbering).
// A module frame receives it right after its hint was set to the command and
// configures itself from the hint.
class VNPLUGIN_EXPORT TModuleCommandEvent : public QEvent {
public:
    static constexpr int CommandId = 9912;
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(CommandId);

    explicit TModuleCommandEvent(const QString& command) : QEvent(EventType), m_command(command) {}
    QString command() const { return m_command; }

private:
    QString m_command;
};

// What the host asks of a module object: a new frame in a work-area page,
// then the command (the navigation item caption) for that frame. One module
// object serves any number of frames, one per page.
class ISDIPlugin {
public:
    virtual ~ISDIPlugin() = default;
    // Creates a new frame filling `parent` and returns it.
    virtual QWidget* ShowInParent(QWidget* parent) = 0;
    // Sets the hint of the frame shown last to `command`, then sends it the
    // module command event.
    virtual void ExecuteCommand(const QString& command) = 0;
};

#define ISDIPlugin_iid "{7C397668-F2F9-4502-A40D-59F6F8D8DD62}"
Q_DECLARE_INTERFACE(ISDIPlugin, ISDIPlugin_iid)

// The hint of a frame is its module name. It is kept in the widget's dynamic
// property "hint" (not the tool tip, which would pop up over the whole
// frame); read and write it only through these two functions.
VNPLUGIN_EXPORT QString FrameHint(const QObject* frame);
VNPLUGIN_EXPORT void SetFrameHint(QObject* frame, const QString& hint);
