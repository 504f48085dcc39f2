#pragma once
#include "VnSoftAppExport.h"
#include <QString>

class TDBAction;

// Failed logins per user, kept in APP_User so that every workstation on the
// same database shares them: after five failures in a row the name waits
// before the next attempt, longer with every further failure. Failures go
// to the operation log as "登录失败" with the workstation. Database errors
// (TDbError) reach the caller.
class VNSOFTAPP_EXPORT TLoginGuard {
public:
    TLoginGuard() = delete;

    static constexpr int kFreeAttempts = 5;
    static constexpr int kLongestWait = 300;

    // Seconds to wait after `failures` failures in a row: none up to five,
    // then 1, 2, 4 ... seconds, at most five minutes.
    static int WaitSeconds(int failures);

    // Adds the password-change flag and the failure columns to an APP_User
    // created before they existed; nothing when they are there.
    static void UpgradeSchema(TDBAction* db);

    // Whether a password still stored as the legacy digest may log in
    // ([Security] AcceptLegacyDigests of Config.ini, accepted unless "N").
    // The digest checks only part of a password, so an administrator turns
    // it off once every user has logged in again or had a reset.
    static bool AcceptLegacyDigests();
    // The user's password was set by someone else (a new user, a reset):
    // the program asks for a new one before the main window.
    static bool MustChangePassword(TDBAction* db, qint64 userId);

    // Seconds the user still has to wait; 0 when a login may be tried.
    static int RemainingWait(TDBAction* db, qint64 userId);
    // Counts one more failure and sets the time of the next allowed attempt.
    static void RecordFailure(TDBAction* db, qint64 userId);
    // A successful login clears the count.
    static void RecordSuccess(TDBAction* db, qint64 userId);
    // One "登录失败" entry: the name as typed, why, and the workstation.
    static void LogFailure(TDBAction* db, const QString& typedName, const QString& reason);
};
