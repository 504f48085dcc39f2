/*
 * Reads the rights catalogue and a role's grants, and writes role and right changes, all through
 * the TDBAction passed in. LoadCatalogue builds a three-level tree. Groups are type-0
 * APP_SysParameter rows without a section. Modules are rows whose section names a group. Rights
 * are APP_SysRight rows whose RightType equals the module name, so the levels are tied by names,
 * not ids. Each write opens a TDbTransaction and reaches commit only at its end; an early return
 * or a thrown TDbError leaves it uncommitted.
 */
#include "RoleAdmin.h"
#include "VnDbAction.h"

namespace {

QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

// GetTbId hands back the next key for the table and column as text, which is converted here for
// binding.
qint64 newId(TDBAction* db, const QString& tableName, const QString& idColumn) {
    return db->GetTbId(table(tableName), idColumn).toLongLong();
}

// Collects column 0 of every row as text, in the query's order; empty values are kept.
QStringList firstColumn(TDBAction* db, const QString& sql, const QVariantList& params) {
    TVnQuery rows;
    db->Query(sql, params, rows);
    QStringList values;
    for (rows.First(); !rows.Eof(); rows.Next())
        values << rows.Field(0).AsString();
    return values;
}

} // namespace

namespace RoleAdmin {

QList<CatalogueGroup> LoadCatalogue(TDBAction* db) {
    QList<CatalogueGroup> groups;
    // Groups are stored with an empty, blank or null section alike.
    for (const QString& name : firstColumn(
             db,
             "select ItemName from " + table("APP_SysParameter") +
                 " where ItemType=0 and UseFlag=1 and coalesce(trim(ItemSection),'')='' order by iXh, pId",
             {}))
        groups.append({name, {}});
    // One query runs per group and one per module, so 5 groups with 4 modules each cost 1 + 5 + 20
    // queries.
    for (CatalogueGroup& group : groups) {
        TVnQuery modules;
        db->Query("select pId,ItemName from " + table("APP_SysParameter") +
                      " where ItemType=0 and UseFlag=1 and ItemSection=? order by iXh, pId",
                  {group.name}, modules);
        for (modules.First(); !modules.Eof(); modules.Next())
            group.modules.append(
                {modules.FieldByName("pId").AsLargeInt(), modules.FieldByName("ItemName").AsString(), {}});
        for (CatalogueModule& module : group.modules) {
            TVnQuery rights;
            // Rights are found by the module's name, not its pId, which is why renaming a
            // navigation module that has rights is refused in the catalogue editor.
            db->Query("select Right_Id,Right_Flag from " + table("APP_SysRight") +
                          " where RightType=? order by Right_Id",
                      {module.name}, rights);
            for (rights.First(); !rights.Eof(); rights.Next())
                module.rights.append({rights.FieldByName("Right_Id").AsLargeInt(),
                                      rights.FieldByName("Right_Flag").AsString()});
        }
    }
    return groups;
}

QStringList ModuleNamesOfRole(TDBAction* db, qint64 roleId) {
    return firstColumn(db,
                       "select b.ItemName from " + table("APP_SysParameter_Role") + " a," +
                           table("APP_SysParameter") + " b where a.pId=b.pId and a.RoleId=?",
                       {roleId});
}

QStringList RightFlagsOfRole(TDBAction* db, qint64 roleId) {
    return firstColumn(db,
                       "select b.Right_Flag from " + table("APP_Role_Right") + " a," + table("APP_SysRight") +
                           " b where a.RIGHTID=b.Right_Id and a.ROLEID=?",
                       {roleId});
}

QString RoleName(TDBAction* db, qint64 roleId) {
    return db->ScalarQuery("select ROLE_NAME from " + table("APP_Role") + " where ROLE_ID=?", {roleId})
        .AsString();
}

QList<QPair<qint64, QString>> CopySourceRoles(TDBAction* db) {
    TVnQuery rows;
    // ROLE_ID>0 leaves out every role with an id of zero or below.
    db->Query("select ROLE_ID,ROLE_NAME from " + table("APP_Role") +
                  " where ROLE_ID>0 order by RoleOrder, ROLE_ID",
              {}, rows);
    QList<QPair<qint64, QString>> roles;
    for (rows.First(); !rows.Eof(); rows.Next())
        roles.append({rows.FieldByName("ROLE_ID").AsLargeInt(), rows.FieldByName("ROLE_NAME").AsString()});
    return roles;
}

void SaveRoleRights(TDBAction* db, qint64 roleId, const QList<qint64>& moduleIds,
                    const QList<qint64>& rightIds) {
    // Both link sets are deleted and then reinserted from the lists; a duplicate id in a list
    // becomes a duplicate row.
    TDbTransaction tx(db);
    db->Exec("delete from " + table("APP_Role_Right") + " where ROLEID=?", {roleId});
    for (qint64 rightId : rightIds)
        db->Exec("insert into " + table("APP_Role_Right") + "(ROLE_RIGHTID,ROLEID,RIGHTID) values(?,?,?)",
                 {newId(db, "APP_Role_Right", "ROLE_RIGHTID"), roleId, rightId});
    db->Exec("delete from " + table("APP_SysParameter_Role") + " where RoleId=?", {roleId});
    for (qint64 pId : moduleIds)
        db->Exec("insert into " + table("APP_SysParameter_Role") + "(prId,RoleId,pId) values(?,?,?)",
                 {newId(db, "APP_SysParameter_Role", "prId"), roleId, pId});
    tx.commit();
}

QString DeleteRole(TDBAction* db, qint64 roleId) {
    // Negative ids are refused before any database work.
    if (roleId < 0)
        return QStringLiteral("该角色是系统默认，不能删除");
    TDbTransaction tx(db);
    // The user test inside the transaction: a user added meanwhile keeps his role.
    if (db->ScalarQuery("select count(*) from " + table("APP_User") + " where RoleId_User=?", {roleId})
            .AsInteger() > 0)
        return QStringLiteral("已存在该角色的操作员，请先删除相关操作员！");
    db->Exec("delete from " + table("APP_Role_Right") + " where ROLEID=?", {roleId});
    db->Exec("delete from " + table("APP_SysParameter_Role") + " where RoleId=?", {roleId});
    db->Exec("delete from " + table("APP_Role") + " where ROLE_ID=?", {roleId});
    tx.commit();
    return {};
}

QString AddRight(TDBAction* db, const QString& module, const QString& flag) {
    const QString text = flag.trimmed();
    if (text.isEmpty())
        return QStringLiteral("请输入权限名称！");
    if (module.isEmpty())
        return QStringLiteral("请先选择权限所属的模块或该模块下的权限！");
    TDbTransaction tx(db);
    // The duplicate test ignores letter case and module, so one flag cannot exist under two
    // modules.
    if (db->ScalarQuery("select count(*) from " + table("APP_SysRight") + " where " +
                            db->Dialect().equalsIgnoreCase("Right_Flag", "?"),
                        {text})
            .AsInteger() > 0)
        return QStringLiteral("已存在该权限资料！");
    db->Exec("insert into " + table("APP_SysRight") +
                 "(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(?,'VnSoft',?,?,?)",
             {newId(db, "APP_SysRight", "Right_Id"), module, text, text});
    tx.commit();
    return {};
}

void DeleteRight(TDBAction* db, qint64 rightId) {
    TDbTransaction tx(db);
    // The roles' links go with the right: an id drawn later must not inherit them.
    db->Exec("delete from " + table("APP_Role_Right") + " where RIGHTID=?", {rightId});
    db->Exec("delete from " + table("APP_SysRight") + " where Right_Id=?", {rightId});
    tx.commit();
}

} // namespace RoleAdmin
