#pragma once
#include "MessageService.h"

// The program's message service: Qt message boxes over the parent window.
class VNVCL_EXPORT WidgetMessageService : public MessageService {
public:
    void show(const QString& text, const QString& caption, MsgIcon icon) override;
    void showDetailed(const QString& text, const QString& detail, const QString& caption,
                      MsgIcon icon) override;
    bool ask(const QString& text, const QString& caption) override;
};
