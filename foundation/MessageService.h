#pragma once
#include "VnVclExport.h"
#include <QString>

class QWidget;

// Every message the system shows goes through here, so tests can record
// messages and answer questions without a modal box ever blocking.
enum class MsgIcon { None, Information, Warning, Error, Question };

struct MsgRecord {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    bool question = false;
};

class VNVCL_EXPORT MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a message with an OK button.
    virtual void show(const QString& text, const QString& caption, MsgIcon icon) = 0;
    // Asks a Yes/No question; true for Yes.
    virtual bool ask(const QString& text, const QString& caption) = 0;
    // A message whose details (driver text, statement) are shown apart from
    // it; by default they follow the message after a blank line.
    virtual void showDetailed(const QString& text, const QString& detail, const QString& caption,
                              MsgIcon icon);

    // The active service; a widget service is installed by the program, a
    // recording one by tests. Never null: defaults to one that logs to stderr.
    static MessageService& current();
    static void install(MessageService* service);
    // Parent window for boxes shown by the widget service.
    static void setParentWindow(QWidget* parent);
    static QWidget* parentWindow();
};

// Shortcuts used throughout the code.
namespace Msg {
VNVCL_EXPORT void info(const QString& text, const QString& caption = QStringLiteral("提示"));
VNVCL_EXPORT void warn(const QString& text, const QString& caption = QStringLiteral("提示"));
VNVCL_EXPORT void error(const QString& text, const QString& caption = QStringLiteral("错误"));
VNVCL_EXPORT void errorDetail(const QString& text, const QString& detail,
                              const QString& caption = QStringLiteral("错误"));
VNVCL_EXPORT void plain(const QString& text, const QString& caption = QString());
VNVCL_EXPORT bool ask(const QString& text, const QString& caption = QStringLiteral("提示"));
} // namespace Msg
