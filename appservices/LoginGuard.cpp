/*
 * Counts failed logins per user in columns of the user table and turns the count into a waiting
 * time measured on the database server's clock. It also holds the schema upgrade that adds those
 * columns and the failure log entry. A login check asks RemainingWait before trying the password,
 * then reports the outcome through RecordFailure or RecordSuccess. LogFailure writes a separate
 * log row. WaitSeconds is the pure rule that RecordFailure applies to the stored count.
 */
#include "LoginGuard.h"
#include "IniInfo.h"
#include "VnDbAction.h"
#include <QSqlRecord>

namespace {

QString userTable() {
    return TDBAction::Prefix() + "APP_User";
}

} // namespace

// Example: failures 5 gives 2^0 = 1 second, 6 gives 2 and 13 gives 256. From 14 on, the early
// return gives 300, which also keeps the shift from overflowing for large counts.
int TLoginGuard::WaitSeconds(int failures) {
    if (failures < kFreeAttempts)
        return 0;
    const int doublings = failures - kFreeAttempts;
    if (doublings >= 9) // 2^9 is already past the longest wait
        return kLongestWait;
    return qMin(1 << doublings, kLongestWait);
}

void TLoginGuard::UpgradeSchema(TDBAction* db) {
    // An empty record means the table was not found, so nothing is altered.
    const QSqlRecord columns = db->Database().record(userTable());
    if (columns.isEmpty())
        return; // no user table (yet): nothing to upgrade
    const QList<QPair<QString, QString>> wanted = {
        {"MustChangePsw", "integer default 0"},
        {"LoginFailCount", "integer default 0"},
        {"LoginLockedUntil", "bigint"},
    };
    TDbTransaction tx(db);
    for (const auto& [name, type] : wanted)
        if (!columns.contains(name))
            db->Exec("alter table " + userTable() + " add column " + name + " " + type);
    tx.commit();
}

bool TLoginGuard::AcceptLegacyDigests() {
    const QString value = IniInfo::ReadString(IniInfo::ConfigIni(), QStringLiteral("Security"),
                                              QStringLiteral("AcceptLegacyDigests"));
    // Only "N", in any letter case and with surrounding blanks ignored, turns it off; any other
    // text accepts.
    return value.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

bool TLoginGuard::MustChangePassword(TDBAction* db, qint64 userId) {
    return db->ScalarQuery("select MustChangePsw from " + userTable() + " where User_Id=?", {userId})
               .AsInteger() != 0;
}

// The wait is kept as the database server's clock in seconds, so that every
// workstation measures it the same way whatever its own clock says.
int TLoginGuard::RemainingWait(TDBAction* db, qint64 userId) {
    const TVnField until =
        db->ScalarQuery("select LoginLockedUntil from " + userTable() + " where User_Id=?", {userId});
    if (until.IsNull())
        return 0;
    // Example: locked until 1000 at server time 990 gives 10. The cap keeps a stored time far in
    // the future from reporting more than 300.
    const qint64 seconds = until.AsLargeInt() - db->GetServerTime().toSecsSinceEpoch();
    return seconds > 0 ? int(qMin<qint64>(seconds, kLongestWait)) : 0;
}

void TLoginGuard::RecordFailure(TDBAction* db, qint64 userId) {
    TDbTransaction tx(db);
    // The count grows in the statement itself: two workstations failing at
    // once both count.
    db->Exec("update " + userTable() + " set LoginFailCount=coalesce(LoginFailCount,0)+1 where User_Id=?",
             {userId});
    // The count is read back inside the same transaction, so the wait follows the count after this
    // increment. Example: the sixth failure reads 6 and locks for 2 seconds from server time.
    // Below five failures LoginLockedUntil is left as it is.
    const int failures =
        db->ScalarQuery("select LoginFailCount from " + userTable() + " where User_Id=?", {userId})
            .AsInteger();
    const int wait = WaitSeconds(failures);
    if (wait > 0) {
        const qint64 until = db->GetServerTime().toSecsSinceEpoch() + wait;
        db->Exec("update " + userTable() + " set LoginLockedUntil=? where User_Id=?", {until, userId});
    }
    tx.commit();
}

void TLoginGuard::RecordSuccess(TDBAction* db, qint64 userId) {
    // The extra condition means an ordinary login with nothing to clear changes no row.
    db->Exec("update " + userTable() +
                 " set LoginFailCount=0, LoginLockedUntil=null where User_Id=? and "
                 "(LoginFailCount<>0 or LoginLockedUntil is not null)",
             {userId});
}

void TLoginGuard::LogFailure(TDBAction* db, const QString& typedName, const QString& reason) {
    QString remark = reason + QStringLiteral("，登录电脑:") + SysInfo::GetNowComputerName();
    // Apostrophes become ’ before the text is stored.
    remark.replace(QChar(u'\''), QChar(0x2019));
    TDbTransaction tx(db);
    // The id is drawn inside the transaction that inserts the row. The time is the server's,
    // written into the statement as text.
    const qint64 id = db->GetTbId(TDBAction::Prefix() + "APP_SysLog", "Log_Id").toLongLong();
    const QString now = db->FormatDateTime(db->GetServerTime());
    db->Exec("insert into " + TDBAction::Prefix() +
                 "APP_SysLog(Log_Id,LogUser,LogTime,LogType,LogRemark)values(?,?," + now + ",?,?)",
             {id, typedName, QStringLiteral("登录失败"), remark});
    tx.commit();
}
