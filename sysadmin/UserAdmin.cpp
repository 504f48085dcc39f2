/*
 * Administers users and their passwords in the prefixed APP_User table. Each stored password goes
 * through hashed, which runs the typed text through TMySoft::PasswordText and PasswordHash::hash
 * and throws TDbError on an empty digest, so an empty hash is never written. storePassword serves
 * both the administrator path and the own-password path; it also clears the failure count and the
 * login lock, and throws unless exactly one row changed. AddUser does its checks and its insert
 * inside its own TDbTransaction. ResetToDefault first checks the right and the acting user's
 * password, then stores the password and the log entry in one SaveInTransaction.
 */
#include "UserAdmin.h"
#include "AdminChange.h"
#include "MessageService.h"
#include "Operation.h"
#include "PasswordHash.h"
#include "SecuritySettings.h"
#include "VnDbAction.h"
#include "VnSoft.h"

namespace {

QString userTable() {
    return TDBAction::Prefix() + "APP_User";
}

// Throwing here, rather than returning the empty digest, stops storePassword and AddUser before
// any SQL runs with an empty password.
QString hashed(const QString& typed) {
    const QString stored = PasswordHash::hash(TMySoft::PasswordText(typed));
    if (stored.isEmpty())
        throw TDbError(QStringLiteral("无法计算密码摘要，密码未保存。"));
    return stored;
}

// mustChange is written as 1 or 0 to MustChangePsw. Every new password also resets LoginFailCount
// and LoginLockedUntil, so a user waiting after failed logins can log in again at once.
void storePassword(TDBAction* db, qint64 userId, const QString& typed, bool mustChange) {
    const int changed = db->Exec("update " + userTable() +
                                     " set UserPassword=?, MustChangePsw=?, LoginFailCount=0, "
                                     "LoginLockedUntil=null where User_Id=?",
                                 {hashed(typed), mustChange ? 1 : 0, userId});
    // Any count but one throws, so an id that no longer exists is reported instead of passing
    // silently.
    if (changed != 1)
        throw TDbError(QStringLiteral("该操作员不存在或已被其他用户删除！"));
}

} // namespace

namespace UserAdmin {

QString LegacyMark(const QString& storedPassword) {
    return PasswordHash::isLegacy(storedPassword) ? QStringLiteral("旧密码格式") : QString();
}

void SetPasswordByAdministrator(TDBAction* db, qint64 userId, const QString& typed) {
    storePassword(db, userId, typed, true);
}

void SetOwnPassword(TDBAction* db, qint64 userId, const QString& typed) {
    storePassword(db, userId, typed, false);
}

QString OwnPasswordProblem(const QString& stored, const QString& oldTyped, const QString& newTyped,
                           const QString& confirmTyped, int* field) {
    // All three inputs go through PasswordText before any comparison, so the checks see the same
    // text that hashed would store.
    const QString oldText = TMySoft::PasswordText(oldTyped);
    const QString newText = TMySoft::PasswordText(newTyped);
    const QString confirmText = TMySoft::PasswordText(confirmTyped);
    // *field is set only when a check fails and only when field is not null; on success it is left
    // untouched.
    auto fail = [field](int which, const QString& message) {
        if (field)
            *field = which;
        return message;
    };
    if (oldText.isEmpty())
        return fail(0, QStringLiteral("对不起，请输入旧密码！"));
    // The old password is checked before the new ones, so a wrong old password is reported even
    // when both new fields are still empty.
    if (!PasswordHash::verify(stored, oldText))
        return fail(0, QStringLiteral("对不起，旧密码错误，请重新输入！"));
    if (newText.isEmpty())
        return fail(1, QStringLiteral("对不起，请输入新密码！"));
    if (confirmText.isEmpty())
        return fail(2, QStringLiteral("对不起，请确认新密码！"));
    if (newText != confirmText)
        return fail(2, QStringLiteral("对不起，新密码与确认新密码不相同！"));
    // Checked last. For example, with old "abc" and new and confirmation both "abc", the match
    // check passes and this check fails with field 1.
    if (newText == oldText)
        return fail(1, QStringLiteral("对不起，新密码不能与旧密码相同！"));
    return {};
}

// Order of refusals: the System right, then a non-empty typed password, then CheckPassWord. Each
// refusal returns false before anything is written.
bool ResetToDefault(qint64 userId, const QString& actingUserPassword) {
    if (!HasAdminRight(AdminRight::System))
        return false;
    if (TMySoft::PasswordText(actingUserPassword).isEmpty()) {
        Msg::warn(QStringLiteral("请输入您自己的登录密码以确认该操作。"));
        return false;
    }
    if (!CurSoft->CheckPassWord(actingUserPassword))
        return false;
    // The password change and its log entry share one transaction. The result of SaveInTransaction
    // is returned as it is.
    return SaveInTransaction([&](TDBAction* db) {
        SetPasswordByAdministrator(db, userId, SecuritySettings::DefaultPassword());
        CurSoft->Operation()->AddLog(QStringLiteral("恢复默认密码"),
                                     QStringLiteral("操作员编号:") + QString::number(userId));
    });
}

// Checks that need no database, the empty name and the empty password after PasswordText, return
// before the transaction starts.
QString AddUser(TDBAction* db, const QString& userName, const QString& roleName, const QString& password,
                qint64* newId) {
    const QString name = userName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("操作员名称或代码不能为空。");
    if (TMySoft::PasswordText(password).isEmpty())
        return QStringLiteral("密码不能为空。");
    const SqlDialect& d = db->Dialect();
    // The transaction covers the role lookup, the duplicate check, the new id, the order number
    // and the insert. A refusal returned below leaves it uncommitted.
    TDbTransaction tx(db);
    TVnQuery role;
    db->Query("select ROLE_ID from " + TDBAction::Prefix() + "APP_Role where " +
                  d.equalsIgnoreCase("ROLE_NAME", "?"),
              {roleName.trimmed()}, role);
    if (role.IsEmpty())
        return QStringLiteral("角色〖%1〗不存在。").arg(roleName.trimmed());
    // Names are compared ignoring case, so "Admin" is refused when "admin" exists.
    if (UserIdByName(db, name) != 0)
        return QStringLiteral("对不起，已存在〖%1〗的资料!").arg(name);
    const qint64 id = db->GetTbId(userTable(), "User_Id").toLongLong();
    // Rows with User_Id 0 or below are left out of the maximum. With orders 1 to 5, the new user
    // gets 6.
    const int order =
        db->ScalarQuery("select max(UserOrder) from " + userTable() + " where User_Id>0").AsInteger() + 1;
    // The trimmed name is used as both login and true name. Skin is 3, department 0, and
    // MustChangePsw 1, so the first login asks for a new password.
    db->Exec("insert into " + userTable() +
                 "(User_Id,UserName,TureName,UserPassword,RoleId_User,ImeName,MySkinId,DepartmentId_User,"
                 "UserOrder,uRemakr,MustChangePsw,LoginFailCount) values(?,?,?,?,?,'',3,0,?,'',1,0)",
             {id, name, name, hashed(password), role.FieldByName("ROLE_ID").AsLargeInt(), order});
    tx.commit();
    // newId is written only after the commit, and only when it is not null.
    if (newId)
        *newId = id;
    return {};
}

// The name is trimmed here as in AddUser, so a lookup and the insert it guards compare the same
// text.
qint64 UserIdByName(TDBAction* db, const QString& userName) {
    return db
        ->ScalarQuery("select User_Id from " + userTable() + " where " +
                          db->Dialect().equalsIgnoreCase("UserName", "?"),
                      {userName.trimmed()})
        .AsLargeInt();
}

QList<UserListRow> ListUsers(TDBAction* db) {
    TVnQuery rows;
    // The left join keeps users whose role row is missing; their roleName is empty.
    db->Query("select a.User_Id,a.UserName,a.TureName,a.UserPassword,a.LoginLockedUntil,b.ROLE_NAME from " +
                  userTable() + " a left join " + TDBAction::Prefix() +
                  "APP_Role b on a.RoleId_User=b.ROLE_ID order by a.UserOrder, a.User_Id",
              {}, rows);
    // The lock is compared with the server clock. LoginLockedUntil holds seconds since the epoch,
    // and only a time still in the future sets lockedUntil, so an expired lock leaves it invalid.
    const QDateTime now = db->GetServerTime();
    QList<UserListRow> users;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        UserListRow u;
        u.userId = rows.FieldByName("User_Id").AsLargeInt();
        u.userName = rows.FieldByName("UserName").AsString();
        u.trueName = rows.FieldByName("TureName").AsString();
        u.roleName = rows.FieldByName("ROLE_NAME").AsString();
        u.legacyMark = LegacyMark(rows.FieldByName("UserPassword").AsString());
        const TVnField until = rows.FieldByName("LoginLockedUntil");
        if (!until.IsNull() && until.AsLargeInt() > now.toSecsSinceEpoch())
            u.lockedUntil = QDateTime::fromSecsSinceEpoch(until.AsLargeInt());
        users << u;
    }
    return users;
}

} // namespace UserAdmin
