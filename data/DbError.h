#pragma once
#include "VnDbExport.h"
#include <QString>
#include <stdexcept>

// The common ways a statement fails that a user can do something about.
enum class DbFailure { Other, Busy, NotADatabase, ReadOnly, ConnectionLost, DiskFull };

// Sorts a driver's error text into one of the common failures.
VNDB_EXPORT DbFailure ClassifyDbFailure(const QString& driverText);
// What happened and what to do, in Chinese; empty for DbFailure::Other.
VNDB_EXPORT QString DbFailureAdvice(DbFailure failure);

// A failed statement. Services let it pass to the action that started the
// work, which shows it; nothing of the work stays applied.
class VNDB_EXPORT TDbError : public std::runtime_error {
public:
    TDbError(const QString& message, const QString& sql = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql) {}
    // From the driver's text: a common failure reads as its Chinese advice,
    // with the driver text after a blank line.
    static TDbError FromDriver(const QString& driverText, const QString& sql = QString());

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    DbFailure failure() const { return m_failure; }
    // The advice alone (empty for other failures) and the driver text alone.
    QString advice() const { return DbFailureAdvice(m_failure); }
    QString detail() const { return m_detail; }
    // What the user reads: the advice when there is one (the driver's
    // English stays a detail), else the message.
    QString userText() const { return advice().isEmpty() ? m_message : advice(); }

private:
    QString m_message;
    QString m_sql;
    QString m_detail;
    DbFailure m_failure = DbFailure::Other;
};

// Shows a database error: the advice (or the driver text) as the message,
// the driver text and the statement only as details.
VNDB_EXPORT void ShowDbError(const TDbError& error, const QString& caption = QStringLiteral("错误"));
