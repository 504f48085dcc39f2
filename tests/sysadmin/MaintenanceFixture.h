#pragma once
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include "VnSoft.h"
#include <memory>

// A home with the shipped settings, an installed database on one engine and
// a logged-in session: the administrator, or "clerk" whose role holds only
// the rights given. Messages are recorded.
class MaintenanceFixture {
public:
    explicit MaintenanceFixture(SqlDialect::Engine engine, bool demo = false) {
        home.copyDist();
        m_db = std::make_unique<TestDatabase>(engine);
        if (!m_db->ok())
            return;
        m_db->install(demo);
        db().Exec("update APP_User set UserPassword=? where User_Id=-1", {PasswordHash::hash("secret")});
        soft = std::make_unique<TMySoft>();
        CurSoft = soft.get();
    }
    ~MaintenanceFixture() {
        if (CurSoft == soft.get())
            CurSoft = nullptr;
    }
    bool ok() const { return m_db && m_db->ok(); }
    TDBAction& db() { return m_db->db(); }
    TestDatabase& database() { return *m_db; }
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).AsInteger();
    }

    bool loginAdmin() { return soft->CheckLogin("admin", "secret"); }
    // A user in a new role holding exactly `rights` (by Right_Flag).
    bool loginClerk(const QStringList& rights) {
        db().Exec("insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder,REMARK,SYS_FLAG) "
                  "values(7,'职员',1,'','VnSoft')");
        int id = 9000;
        for (const QString& r : rights)
            db().Exec("insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select ?,7,Right_Id from "
                      "APP_SysRight where Right_Flag=?",
                      {++id, r});
        db().Exec("insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User,ImeName,MySkinId,"
                  "DepartmentId_User,UserOrder,uRemakr) values(7,'clerk','职员',?,7,'',3,0,7,'')",
                  {PasswordHash::hash("clerk")});
        return soft->CheckLogin("clerk", "clerk");
    }

    TestHome home;
    RecordingMessageService messages;
    std::unique_ptr<TMySoft> soft;

private:
    std::unique_ptr<TestDatabase> m_db;
};
