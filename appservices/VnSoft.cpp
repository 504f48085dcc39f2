/*
 * Runs the login session. The constructor reads the system name and calls
 * TLoginGuard::UpgradeSchema, but only when CurDBAction is open. CheckLogin finds the user,
 * applies the lockout and legacy-digest rules, verifies the password, then fills FInfo and creates
 * the per-user services. CheckPassWord verifies the logged-in user's password again by UserId.
 * Both paths verify through verifyAndUpgrade, which also replaces an outdated stored hash after a
 * successful check. The short date format is process-wide state in g_shortDateFormat and stays
 * empty until the first successful login.
 */
#include "VnSoft.h"
#include "IniInfo.h"
#include "LoginGuard.h"
#include "MessageService.h"
#include "ObjTypeTree.h"
#include "Operation.h"
#include "PasswordHash.h"
#include "SoftInit.h"
#include "VnDbAction.h"
#include "VnDbGrid.h"
#include <QLocale>

// The destructor clears this only when it points at the object being destroyed, so it is not left
// pointing at a deleted session.
TMySoft* CurSoft = nullptr;

namespace {

// While this is empty, ShortDateFormat falls back to the locale's short format; CheckLogin sets it
// to "yyyy-MM-dd" and nothing here resets it.
QString g_shortDateFormat;

// Reads one field of the APP_SoftAbout row with Zx_Flag=0 through CurDBAction, so a connection
// must already exist.
QString softAboutValue(const QString& field) {
    return CurDBAction->GetFileValue(TDBAction::Prefix() + "APP_SoftAbout", field, " where Zx_Flag=0");
}

// Login code or real name, letter case ignored; when both match different
// rows the login code wins, then the lowest id, so the choice never depends
// on the engine's row order.
void findUser(const QString& name, TVnQuery& rows) {
    const SqlDialect& d = CurDBAction->Dialect();
    const QString byCode = d.equalsIgnoreCase("UserName", "?");
    const QString byName = d.equalsIgnoreCase("TureName", "?");
    // byCode is used twice (once in the filter and once in the ordering) and byName once, so the
    // name is bound three times in placeholder order.
    CurDBAction->Query("select * from " + TDBAction::Prefix() + "APP_User where " + byCode + " or " + byName +
                           " order by case when " + byCode + " then 0 else 1 end, User_Id",
                       {name, name, name}, rows);
}

} // namespace

// Without an open connection, CurSoftName stays empty and the schema is not upgraded.
TMySoft::TMySoft(QObject* owner) : QObject(owner) {
    if (CurDBAction && CurDBAction->IsOpen()) {
        FInfo.CurSoftName = softAboutValue("SoftName");
        TLoginGuard::UpgradeSchema(CurDBAction);
    }
}

TMySoft::~TMySoft() {
    if (CurSoft == this)
        CurSoft = nullptr;
}

QString TMySoft::PasswordText(const QString& typed) {
    return typed.trimmed();
}

QString TMySoft::ShortDateFormat() {
    return g_shortDateFormat.isEmpty() ? QLocale().dateFormat(QLocale::ShortFormat) : g_shortDateFormat;
}

QString TMySoft::FormatShortDate(const QDate& date) {
    return date.toString(ShortDateFormat());
}

// Returns the verify result. A rehash is only attempted after a match, and only when the stored
// format is outdated.
bool TMySoft::verifyAndUpgrade(qint64 userId, const QString& stored, const QString& password) {
    if (!PasswordHash::verify(stored, password))
        return false;
    if (!PasswordHash::needsRehash(stored))
        return true;
    const QString fresh = PasswordHash::hash(password);
    // If hashing fails, the login still succeeds and the old stored hash stays as it is.
    if (fresh.isEmpty())
        return true;
    try {
        // Only the row as it was read: a password changed meanwhile stays.
        CurDBAction->Exec("update " + TDBAction::Prefix() +
                              "APP_User set UserPassword=? where User_Id=? and UserPassword=?",
                          {fresh, userId, stored});
    } catch (const TDbError& e) {
        // A failed rehash only logs a warning; the login still succeeds with the old hash.
        qWarning("The password of user %lld could not be rehashed: %s", userId, e.what());
    }
    return true;
}

// The checks run in a fixed order. Blank input is refused before any query and is not logged. An
// unknown name is logged without RecordFailure, because there is no user id to count against. The
// lockout wait is checked before the password is compared, so no guess is verified during the
// wait. Only a wrong password calls RecordFailure.
bool TMySoft::CheckLogin(const QString& UserName, const QString& UserPassWord) {
    const QString connect = QStringLiteral("连接");
    const QString login = QStringLiteral("登录");
    if (UserName.trimmed().isEmpty()) {
        Msg::warn(QStringLiteral("操作员名称或代码不能空。"), connect);
        return false;
    }
    // Because the typed text is trimmed first, a password made only of blanks is refused as empty.
    const QString password = PasswordText(UserPassWord);
    if (password.isEmpty()) {
        Msg::warn(QStringLiteral("操作员口令不能空。"), connect);
        return false;
    }
    TVnQuery rows;
    findUser(UserName, rows);
    if (rows.IsEmpty()) {
        TLoginGuard::LogFailure(CurDBAction, UserName, QStringLiteral("代码未登记"));
        Msg::warn(QStringLiteral("您的代码未登记，请与系统管理员联系。"), login);
        return false;
    }
    // findUser's ordering puts the login-code match with the lowest User_Id first, so this is the
    // row that is used.
    rows.First();
    const qint64 userId = rows.FieldByName("User_Id").AsLargeInt();
    const QString stored = rows.FieldByName("UserPassword").AsString();
    if (const int wait = TLoginGuard::RemainingWait(CurDBAction, userId); wait > 0) {
        TLoginGuard::LogFailure(CurDBAction, UserName, QStringLiteral("连续失败后的等待期间"));
        Msg::warn(QStringLiteral("该操作员连续登录失败的次数过多，请在 %1 秒后再试。").arg(wait), login);
        return false;
    }
    if (PasswordHash::isLegacy(stored) && !TLoginGuard::AcceptLegacyDigests()) {
        TLoginGuard::LogFailure(CurDBAction, UserName, QStringLiteral("旧密码格式已停用"));
        Msg::warn(QStringLiteral("该操作员的密码仍是旧格式，系统已不再接受，请与系统管理员联系重设密码。"),
                  login);
        return false;
    }
    if (!verifyAndUpgrade(userId, stored, password)) {
        TLoginGuard::RecordFailure(CurDBAction, userId);
        TLoginGuard::LogFailure(CurDBAction, UserName, QStringLiteral("密码错误"));
        Msg::warn(QStringLiteral("用户名或密码不正确，请您重新输入！"), login);
        return false;
    }
    TLoginGuard::RecordSuccess(CurDBAction, userId);

    FInfo.UserId = QString::number(userId);
    FInfo.CurUserRoleId = QString::number(rows.FieldByName("RoleId_User").AsLargeInt());
    FInfo.CurUserNo = rows.FieldByName("UserName").AsString();
    FInfo.CurUserName = rows.FieldByName("TureName").AsString();
    FInfo.CurSoftFlag = softAboutValue("SoftFlag");
    TVnDbGrid::SetSettingsUser(FInfo.UserId); // the export folder is remembered per user
    IniInfo::WriteString(IniInfo::OptionListIni(), QStringLiteral("用户设置"), QStringLiteral("输入法"),
                         rows.FieldByName("ImeName").AsString());

    // On a repeated login, the previous TOperation is deleted and rebuilt for the new user. The
    // classification trees are created only once per session.
    FSoftInInit = TSoftInit::Shared();
    delete FOperation;
    FOperation = new TOperation(FInfo.UserId, FInfo.CurUserName, FInfo.CurUserRoleId, this);
    if (!FObjTypeTree)
        FObjTypeTree = new TObjTypeTreeFun(this);
    g_shortDateFormat = QStringLiteral("yyyy-MM-dd");
    return true;
}

// If no user is logged in, no query runs; the empty result is refused with the same message as a
// wrong password. A correct password may also rehash the stored value here.
bool TMySoft::CheckPassWord(const QString& UserPassWord) {
    TVnQuery rows;
    if (!FInfo.UserId.isEmpty())
        CurDBAction->Query("select User_Id,UserPassword from " + TDBAction::Prefix() +
                               "APP_User where User_Id=?",
                           {FInfo.UserId.toLongLong()}, rows);
    rows.First();
    if (rows.IsEmpty() ||
        !verifyAndUpgrade(rows.FieldByName("User_Id").AsLargeInt(),
                          rows.FieldByName("UserPassword").AsString(), PasswordText(UserPassWord))) {
        Msg::warn(QStringLiteral("密码不正确，请您重新输入！"), QStringLiteral("登录"));
        return false;
    }
    return true;
}
