/*
 * Stands in as the installed message service for as long as the object lives, so code under test
 * that shows messages or asks questions leaves a record in `messages` instead of opening dialogs.
 * Each `ask` is logged with the question icon, and it takes its answer from `answers` in the order
 * the test queued them.
 */
#pragma once
#include "MessageService.h"
#include <QList>
#include <QQueue>

// Records every message and answers questions from a queue (default: No),
// installed for the lifetime of the object.
class RecordingMessageService : public MessageService {
public:
    // Registers itself on construction. The destructor installs null again, so no later caller
    // reaches a destroyed recorder.
    RecordingMessageService() { install(this); }
    ~RecordingMessageService() override { install(nullptr); }

    void show(const QString& text, const QString& caption, MsgIcon icon) override {
        messages.append({text, caption, icon, false});
    }
    bool ask(const QString& text, const QString& caption) override {
        messages.append({text, caption, MsgIcon::Question, true});
        // Once the queue is empty every further question is answered false, so a test that queues
        // nothing sees every prompt declined.
        return answers.isEmpty() ? false : answers.dequeue();
    }

    // Both accessors return a null QString when nothing was recorded, so comparing against an
    // expected text fails rather than crashing.
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    QString lastCaption() const { return messages.isEmpty() ? QString() : messages.last().caption; }
    bool contains(const QString& text) const {
        for (const auto& m : messages)
            if (m.text == text)
                return true;
        return false;
    }
    void clear() { messages.clear(); }

    QList<MsgRecord> messages;
    QQueue<bool> answers;
};
