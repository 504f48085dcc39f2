#pragma once
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnSoft.h"
#include <QTest>
#include <memory>

// A home with the shipped settings, an installed database on one engine and
// a session logged in as the administrator (all rights) or as a clerk whose
// role holds no right. Messages are recorded, questions answered from the queue.
class ParameterFixture {
public:
    enum class Who { Administrator, Clerk };

    explicit ParameterFixture(int engine, Who who = Who::Administrator) {
        home.copyDist();
        m_db = std::make_unique<TestDatabase>(SqlDialect::Engine(engine));
        if (!m_db->ok())
            return;
        m_db->install(false);
        db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash("secret")});
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User,ImeName,MySkinId,"
                  "DepartmentId_User,UserOrder,uRemakr) values(7,'clerk','O''Brien 王',?,999,'',3,0,7,'')",
                  {PasswordHash::hash("secret")});
        soft = std::make_unique<TMySoft>();
        m_loggedIn = soft->CheckLogin(who == Who::Administrator ? "admin" : "clerk", "secret");
        messages.clear();
    }
    bool ok() const { return m_db && m_db->ok() && m_loggedIn; }
    TDBAction& db() { return m_db->db(); }
    TestDatabase& database() { return *m_db; }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).Value();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }
    bool postgres() const { return m_db->db().Dialect().engine() == SqlDialect::PostgreSQL; }

    // Makes every write of `table` whose `column` becomes `value` fail in
    // the database, so a test sees what a failing statement leaves behind.
    void failWritesOf(const QString& table, const QString& column, const QString& value,
                      bool onDelete = false) {
        const QString when = onDelete ? "old." + column : "new." + column;
        const QString event = onDelete ? QStringLiteral("delete") : QStringLiteral("insert or update");
        if (postgres()) {
            db().Exec("create function vn_fail_write() returns trigger language plpgsql as $$ begin if " +
                      when + "='" + value + "' then raise exception 'write refused'; end if; return " +
                      (onDelete ? "old" : "new") + "; end $$");
            db().Exec("create trigger vn_fail before " + event + " on " + table +
                      " for each row execute function vn_fail_write()");
        } else {
            const QString sqliteEvent = onDelete ? QStringLiteral("delete") : QStringLiteral("update");
            db().Exec("create trigger vn_fail before " + sqliteEvent + " on " + table + " when " + when +
                      "='" + value + "' begin select raise(abort,'write refused'); end");
        }
    }

    TestHome home;
    RecordingMessageService messages;

private:
    std::unique_ptr<TestDatabase> m_db;
    bool m_loggedIn = false;

public:
    std::unique_ptr<TMySoft> soft; // ends before the database
};
