/*
 * Builds a test setting for administration cases: a home holding dist/, an installed database, a
 * recorder for messages and an optional logged-in session. The constructor sets the known password
 * for user -1 and adds role 2 and user "op". Tests then grant rights with `grant` and start
 * sessions with `login`.
 */
#pragma once
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnDbAction.h"
#include "VnSoft.h"
#include <memory>

// A home with the shipped settings and the installation data: the
// administrator "admin" (every right) and user "op" of role 2 ("操作员"),
// who holds only what a case grants. Both have the password "pw".
struct AdminFixture {
    // Members are built in declaration order, so the home exists before the database is written
    // into it.
    TestHome home;
    std::unique_ptr<TestDatabase> t;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

    static QString password() { return QStringLiteral("pw"); }

    explicit AdminFixture(int engine) {
        home.copyDist();
        t = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        t->install(false);
        // One hash serves both users, so each accepts `password()`.
        const QString hash = PasswordHash::hash(password());
        db().Exec("update APP_User set UserPassword=? where User_Id=-1", {hash});
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder,SYS_FLAG) values(2,'操作员',1,'HqSoft')");
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User,UserOrder) "
                  "values(2,'op','操作员',?,2,1)",
                  {hash});
    }
    ~AdminFixture() {
        // The global is cleared before the session is freed, so it never points at a destroyed
        // object while the database is still open.
        if (CurSoft == soft.get())
            CurSoft = nullptr;
        soft.reset();
    }

    TDBAction& db() { return t->db(); }
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }
    QString text(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsString();
    }
    qint64 rightId(const QString& flag) {
        // Returns whatever `AsLargeInt` yields when no right has that flag.
        return db().ScalarQuery("select Right_Id from APP_SysRight where Right_Flag=?", {flag}).AsLargeInt();
    }
    void grant(qint64 roleId, const QString& right) {
        // The new row id is 9000 + Right_Id + 100 × roleId. For role 2 and Right_Id 5 that gives
        // 9205.
        db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) "
                  "select 9000+Right_Id+100*?,?,Right_Id from APP_SysRight where Right_Flag=?",
                  {roleId, roleId, right});
    }
    // Logs in through the session as the program does; messages cleared.
    bool login(const QString& user, const QString& typed = password()) {
        // The old session is unhooked before `make_unique` replaces and destroys it.
        if (CurSoft == soft.get())
            CurSoft = nullptr;
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
        // The recorded messages are not cleared here.
        const bool ok = soft->CheckLogin(user, typed);
        return ok;
    }
    QStringList texts() const {
        QStringList all;
        for (const auto& m : messages.messages)
            all << m.text;
        return all;
    }
};
