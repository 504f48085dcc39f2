#pragma once
#include "EntityService.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include <memory>

// A temporary home with the shipped settings and a freshly installed
// database on one engine; messages are recorded.
class EntryFixture {
public:
    explicit EntryFixture(SqlDialect::Engine engine);
    bool ok() const { return m_db && m_db->ok(); }
    TDBAction& db() { return m_db->db(); }

    // First column of the first row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A new record of `entity` from column=value pairs, saved without showing messages.
    TEntityOutcome add(const QString& entity, const QList<QPair<QString, QString>>& values);
    // The typed columns of `entity`'s table with the given values (others left out).
    static QList<TSQLColumnItem> columns(const QString& entity, const QList<QPair<QString, QString>>& values);

    TestHome home;
    RecordingMessageService messages;

private:
    std::unique_ptr<TestDatabase> m_db;
};
