/*
 * Module objects build frames through their factory and lay each frame into its page. They track
 * frames with guarded pointers and deliver each command to the newest frame. The register helpers
 * tie a module object to the current services object, and TModuleFrameBase turns the command event
 * into a virtual call.
 */
#include "Uframeplugin.h"
#include "Upfintf.h"
#include <QCoreApplication>
#include <QLayout>
#include <QVBoxLayout>

TModulePlugin::TModulePlugin(const QString& name, const QString& caption, TFrameFactory frameClass,
                             QObject* parent)
    : QObject(parent), m_name(name), m_caption(caption), m_frameClass(std::move(frameClass)) {
    setObjectName(name);
}

QWidget* TModulePlugin::ShowInParent(QWidget* parent) {
    if (!parent || !m_frameClass)
        return nullptr;
    QWidget* frame = m_frameClass(parent);
    if (!frame)
        return nullptr;
    // A page without a layout gets a margin-free vertical one, so the frame fills it.
    if (!parent->layout()) {
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    parent->layout()->addWidget(frame);
    frame->show();
    // Destroyed frames leave null entries, which are pruned here before the append.
    m_frames.removeAll(nullptr);
    m_frames.append(frame);
    m_lastFrame = frame;
    return frame;
}

void TModulePlugin::ExecuteCommand(const QString& command) {
    // Commands go only to the frame shown last, so the call must follow ShowInParent. A destroyed
    // last frame makes it do nothing.
    if (!m_lastFrame)
        return;
    // The frame reads its module name from the hint when the event arrives.
    SetFrameHint(m_lastFrame, command);
    TModuleCommandEvent event(command);
    // The event is sent synchronously and handled before this returns, so a stack object is
    // enough.
    QCoreApplication::sendEvent(m_lastFrame, &event);
}

QList<QWidget*> TModulePlugin::Frames() const {
    QList<QWidget*> result;
    for (const auto& f : m_frames)
        if (f)
            result.append(f);
    return result;
}

void RegisterModulePlugin(TModulePlugin*& ModulePlugin, const QString& Name, const QString& Caption,
                          TFrameFactory FrameClass) {
    // The object is created even when no services exist, and then it stays unregistered.
    ModulePlugin = new TModulePlugin(Name, Caption, std::move(FrameClass));
    if (auto* services = TupfStandardApplicationServices::Current())
        services->RegisterModule(Name, ModulePlugin);
}

void UnRegisterModulePlugin(TModulePlugin*& ModulePlugin) {
    if (!ModulePlugin)
        return;
    if (auto* services = TupfStandardApplicationServices::Current())
        services->UnregisterModule(ModulePlugin);
    delete ModulePlugin;
    ModulePlugin = nullptr;
}

TModuleFrameBase::TModuleFrameBase(QWidget* parent) : QWidget(parent) {}

bool TModuleFrameBase::event(QEvent* e) {
    if (e->type() == TModuleCommandEvent::EventType) {
        MSGModuleFrameCommand(static_cast<TModuleCommandEvent*>(e));
        return true;
    }
    return QWidget::event(e);
}
