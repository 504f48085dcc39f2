/*
 * Holds the process-wide message service behind a plain global pointer and sends the Msg shortcuts
 * to it, each with its icon. When nothing is installed, a logger that writes to stderr is used
 * instead. install only stores the pointer, so the caller must keep the service alive until
 * another service, or null, replaces it.
 */
#include "MessageService.h"
#include <QPointer>
#include <QTextStream>
#include <QWidget>

namespace {

// Used until the program or a test installs its own service.
class StderrMessageService : public MessageService {
public:
    void show(const QString& text, const QString& caption, MsgIcon) override {
        QTextStream(stderr) << caption << ": " << text << Qt::endl;
    }
    bool ask(const QString& text, const QString& caption) override {
        // This never blocks: the question is logged and answered No.
        QTextStream(stderr) << caption << ": " << text << " (否)" << Qt::endl;
        return false;
    }
};

StderrMessageService g_fallback;
MessageService* g_current = nullptr;
// QPointer becomes null when the widget is destroyed, so parentWindow then returns null rather
// than a dangling pointer.
QPointer<QWidget> g_parent;

} // namespace

void MessageService::showDetailed(const QString& text, const QString& detail, const QString& caption,
                                  MsgIcon icon) {
    // With an empty detail, only the text is shown.
    show(detail.isEmpty() ? text : text + "\n\n" + detail, caption, icon);
}

MessageService& MessageService::current() {
    return g_current ? *g_current : g_fallback;
}

void MessageService::install(MessageService* service) {
    g_current = service;
}

void MessageService::setParentWindow(QWidget* parent) {
    g_parent = parent;
}

QWidget* MessageService::parentWindow() {
    return g_parent.data();
}

namespace Msg {
void info(const QString& text, const QString& caption) {
    MessageService::current().show(text, caption, MsgIcon::Information);
}
void warn(const QString& text, const QString& caption) {
    MessageService::current().show(text, caption, MsgIcon::Warning);
}
void error(const QString& text, const QString& caption) {
    MessageService::current().show(text, caption, MsgIcon::Error);
}
void errorDetail(const QString& text, const QString& detail, const QString& caption) {
    MessageService::current().showDetailed(text, detail, caption, MsgIcon::Error);
}
void plain(const QString& text, const QString& caption) {
    MessageService::current().show(text, caption, MsgIcon::None);
}
bool ask(const QString& text, const QString& caption) {
    return MessageService::current().ask(text, caption);
}
} // namespace Msg
