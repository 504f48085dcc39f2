#pragma once
#include "VnSoftAppExport.h"
#include <QDate>
#include <QObject>
#include <QString>

class TOperation;
class TSoftInit;
class TObjTypeTreeFun;

// The logged-in user and the system. The texts are kept whole (no byte
// limits): lookups go by UserId, never by a shortened name.
struct TInfo {
    QString UserId;        // APP_User.User_Id
    QString CurUserRoleId; // APP_User.RoleId_User
    QString CurUserNo;     // APP_User.UserName, the login code
    QString CurUserName;   // APP_User.TureName, the real name
    QString CurSoftName;   // APP_SoftAbout.SoftName
    QString CurSoftFlag;   // APP_SoftAbout.SoftFlag
};

// The session: created after the connection test, logged in by CheckLogin;
// every package reaches the user and the shared services through CurSoft.
class VNSOFTAPP_EXPORT TMySoft : public QObject {
    Q_OBJECT
public:
    // Reads the system name; no user yet.
    explicit TMySoft(QObject* owner = nullptr);
    ~TMySoft() override;

    // Checks a login code or real name and its password; on success fills
    // FInfo, writes the user's input method, creates the services and
    // switches the process to the "yyyy-MM-dd" date format. Every refusal
    // shows its message and leaves the session as it was. Database errors
    // (TDbError) reach the caller.
    bool CheckLogin(const QString& UserName, const QString& UserPassWord);
    // Checks a password of the logged-in user again.
    bool CheckPassWord(const QString& UserPassWord);

    TSoftInit* SoftInInit() const { return FSoftInInit; }
    TOperation* Operation() const { return FOperation; }
    // The classification trees; created at login.
    TObjTypeTreeFun* ObjTypeTree() const { return FObjTypeTree; }

    // A password as typed becomes the text that is hashed: blanks at both
    // ends removed, the same way as where passwords are stored.
    static QString PasswordText(const QString& typed);

    // The process's short date format: the platform's until a login, then
    // "yyyy-MM-dd". The operating system's settings are never touched.
    static QString ShortDateFormat();
    static QString FormatShortDate(const QDate& date);

    TInfo FInfo;

private:
    bool verifyAndUpgrade(qint64 userId, const QString& stored, const QString& password);

    TSoftInit* FSoftInInit = nullptr;
    TOperation* FOperation = nullptr;
    TObjTypeTreeFun* FObjTypeTree = nullptr;
};

// The one session of the program, created by the program after the
// connection test (and by vnadmin for its logins).
extern VNSOFTAPP_EXPORT TMySoft* CurSoft;
