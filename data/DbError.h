#pragma once
#include "VnDbExport.h"
#include <QString>
#include <stdexcept>

// A failed statement. Services let it pass to the action that started the
// work, which shows it; nothing of the work stays applied.
class VNDB_EXPORT TDbError : public std::runtime_error {
public:
    TDbError(const QString& message, const QString& sql = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql) {}
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};
