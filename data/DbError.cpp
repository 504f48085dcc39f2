/*
 * Sorts driver error texts into a few failure kinds and maps each kind to Chinese advice. It
 * builds TDbError objects that carry the advice, the raw driver text and the statement, which
 * ShowDbError then splits into a message and details.
 */
#include "DbError.h"
#include "MessageService.h"
#include <QStringList>

namespace {

struct FailureText {
    DbFailure failure;
    const char* text; // part of the driver's message, any letter case
};

// SQLite and PostgreSQL (libpq) texts of the common failures.
const FailureText kFailureTexts[] = {
    {DbFailure::Busy, "database is locked"},
    {DbFailure::Busy, "database table is locked"},
    {DbFailure::Busy, "could not obtain lock"},
    {DbFailure::Busy, "deadlock detected"},
    {DbFailure::Busy, "lock timeout"},
    {DbFailure::Busy, "could not serialize access"},
    {DbFailure::Busy, "(55P03)"}, // lock_not_available: lock_timeout ran out, in any server language
    {DbFailure::NotADatabase, "file is not a database"},
    {DbFailure::NotADatabase, "database disk image is malformed"},
    {DbFailure::ReadOnly, "attempt to write a readonly database"},
    {DbFailure::ConnectionLost, "server closed the connection unexpectedly"},
    {DbFailure::ConnectionLost, "no connection to the server"},
    {DbFailure::ConnectionLost, "terminating connection"},
    {DbFailure::ConnectionLost, "could not connect to server"},
    {DbFailure::ConnectionLost, "connection refused"},
    {DbFailure::ConnectionLost, "could not receive data from server"},
    {DbFailure::ConnectionLost, "could not send data to server"},
    {DbFailure::ConnectionLost, "connection has been closed unexpectedly"},
    {DbFailure::DiskFull, "database or disk is full"},
    {DbFailure::DiskFull, "no space left on device"},
};

} // namespace

// Entries are tried in table order and the first case-insensitive substring match wins; e.g.
// "ERROR: canceling statement due to lock timeout" contains "lock timeout" and gives Busy.
DbFailure ClassifyDbFailure(const QString& driverText) {
    for (const auto& t : kFailureTexts)
        if (driverText.contains(QLatin1String(t.text), Qt::CaseInsensitive))
            return t.failure;
    return DbFailure::Other;
}

QString DbFailureAdvice(DbFailure failure) {
    switch (failure) {
    case DbFailure::Busy:
        return QStringLiteral("数据库正忙：另一台工作站正在保存数据。请稍等片刻后再试一次。");
    case DbFailure::NotADatabase:
        return QStringLiteral("数据库文件不是本系统的数据库，或者已经损坏。请从备份恢复数据库文件。");
    case DbFailure::ReadOnly:
        return QStringLiteral("数据库是只读的，数据无法保存。请检查数据库文件及其所在文件夹的写入权限。");
    case DbFailure::ConnectionLost:
        return QStringLiteral("与数据库服务器的连接已断开。请检查网络和数据库服务器是否正常，然后再试。");
    case DbFailure::DiskFull:
        return QStringLiteral("磁盘空间已满，数据无法保存。请清理磁盘空间后再试。");
    case DbFailure::Other:
        break;
    }
    // Other has no advice, and callers test for the empty string to fall back to the driver text.
    return QString();
}

TDbError TDbError::FromDriver(const QString& driverText, const QString& sql) {
    const DbFailure failure = ClassifyDbFailure(driverText);
    const QString advice = DbFailureAdvice(failure);
    // m_detail and m_failure are set only here, so an error built with the plain constructor has
    // an empty detail and failure Other.
    TDbError error(advice.isEmpty() ? driverText : advice + "\n\n" + driverText, sql);
    error.m_detail = driverText;
    error.m_failure = failure;
    return error;
}

void ShowDbError(const TDbError& error, const QString& caption) {
    QStringList details;
    // The driver text goes into the details only when there is advice, because otherwise userText
    // is the message, which already contains it.
    if (!error.advice().isEmpty())
        details << error.detail();
    if (!error.sql().isEmpty())
        details << error.sql();
    Msg::errorDetail(error.userText(), details.join(QStringLiteral("\n\n")), caption);
}
