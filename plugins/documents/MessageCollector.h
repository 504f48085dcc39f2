#pragma once
#include "MessageService.h"
#include <QStringList>

namespace Invx_YwGL {

// Keeps the messages of service calls instead of showing them while it
// lives (questions are answered No), so the caller reports once: a batch
// with one list, a save with one refusal.
class TMessageCollector : public MessageService {
public:
    TMessageCollector() : m_previous(&MessageService::current()) { install(this); }
    ~TMessageCollector() override { install(m_previous); }
    TMessageCollector(const TMessageCollector&) = delete;
    TMessageCollector& operator=(const TMessageCollector&) = delete;

    void show(const QString& text, const QString&, MsgIcon) override { m_texts << text; }
    bool ask(const QString& text, const QString&) override {
        m_texts << text;
        return false;
    }
    QString Text() const { return m_texts.join(QStringLiteral("；")); }

private:
    MessageService* m_previous;
    QStringList m_texts;
};

} // namespace Invx_YwGL
