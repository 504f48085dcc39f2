#pragma once
#include "VnSoftSystemExport.h"
#include <QDateTime>
#include <QList>
#include <QString>

class TDBAction;

// Users and their passwords, without widgets: the user dialogs, vnadmin
// and the tests call these. Passwords are stored as argon2id; one set by
// someone else (a new user, a reset) must be replaced at the next login.
// Database errors (TDbError) reach the caller.
namespace UserAdmin {

// "旧密码格式" for a password still stored as the legacy digest, else empty.
VNSOFTSYSTEM_EXPORT QString LegacyMark(const QString& storedPassword);

// A password given by an administrator: stored, and asked anew at the
// user's next login. Throws TDbError when it cannot be stored.
VNSOFTSYSTEM_EXPORT void SetPasswordByAdministrator(TDBAction* db, qint64 userId, const QString& typed);
// The user's own choice: stored, and the request for a new one cleared.
VNSOFTSYSTEM_EXPORT void SetOwnPassword(TDBAction* db, qint64 userId, const QString& typed);

// The checks of the own-password dialog in their order: the message of the
// first that fails (and the field, 0 old, 1 new, 2 confirmation), or empty.
VNSOFTSYSTEM_EXPORT QString OwnPasswordProblem(const QString& stored, const QString& oldTyped,
                                               const QString& newTyped, const QString& confirmTyped,
                                               int* field);

// Resets the user's password to the default one. The acting user
// (CurSoft) needs the right 系统设置 and types his own password again.
// Shows its messages; true when reset. The default password is never shown.
VNSOFTSYSTEM_EXPORT bool ResetToDefault(qint64 userId, const QString& actingUserPassword);

// A new user with the given role (name, letter case ignored) and password,
// who must choose a new password at the first login. Returns the refusal,
// or empty with *newId set.
VNSOFTSYSTEM_EXPORT QString AddUser(TDBAction* db, const QString& userName, const QString& roleName,
                                    const QString& password, qint64* newId);
// The id of a user by login code (letter case ignored), 0 when none.
VNSOFTSYSTEM_EXPORT qint64 UserIdByName(TDBAction* db, const QString& userName);

struct UserListRow {
    qint64 userId = 0;
    QString userName;
    QString trueName;
    QString roleName;
    QString legacyMark;
    QDateTime lockedUntil; // invalid when not waiting
};
// Every user in display order, with role, legacy mark and wait.
VNSOFTSYSTEM_EXPORT QList<UserListRow> ListUsers(TDBAction* db);

} // namespace UserAdmin
