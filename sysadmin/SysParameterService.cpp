/*
 * Reads and edits the software title, the parameter flags in APP_PuFlag and the two-level
 * catalogue in APP_SysParameter. In that catalogue a group is a row of a type with a blank
 * section, and an item is a row whose ItemSection names its group. Every change runs through
 * RunAdminChange as one lambda; value edits need the System right and catalogue edits the Advanced
 * right. The helpers trim and require names, compare names without case, place new rows after the
 * highest iXh, and refuse updates or deletes that hit no row. Rows are addressed by names rather
 * than pId, so renaming a group rewrites its items' sections.
 */
#include "SysParameterService.h"
#include "AdminChange.h"
#include "IniInfo.h"
#include "SoftInit.h"
#include "VnDbAction.h"
#include "VnQuery.h"

namespace SysParameter {

namespace {

const QString kSameEntry = QStringLiteral("已有相同的项.");
// Matches group rows whether their section is null, empty or only spaces.
const QString kGroupCondition = QStringLiteral("coalesce(trim(ItemSection),'')=''");

QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

// Builds a case-insensitive comparison of the column with one bound parameter, in the connection's
// SQL dialect.
QString sameText(TDBAction* db, const QString& column) {
    return db->Dialect().equalsIgnoreCase(column, QStringLiteral("?"));
}

// Serves both counts and max values, reading the scalar as int.
int count(TDBAction* db, const QString& sql, const QVariantList& params) {
    return db->ScalarQuery(sql, params).AsInteger();
}

// Blank or space-only names are refused; callers store the trimmed name.
QString requireName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        RefuseAdminChange(QStringLiteral("名称不能为空！"));
    return trimmed;
}

bool groupExists(TDBAction* db, int type, const QString& name) {
    return count(db,
                 "select count(*) from " + table("APP_SysParameter") + " where ItemType=? and " +
                     kGroupCondition + " and " + sameText(db, "ItemName"),
                 {type, name}) > 0;
}

// The section must equal the group exactly, while the item name is compared without case.
bool itemExists(TDBAction* db, int type, const QString& group, const QString& name) {
    return count(db,
                 "select count(*) from " + table("APP_SysParameter") +
                     " where ItemType=? and ItemSection=? and " + sameText(db, "ItemName"),
                 {type, group, name}) > 0;
}

// Places a new entry after the last one, even after a 1-based reorder.
int nextOrder(TDBAction* db, int type, const QString& group) {
    // An empty group means a group row is being placed, so the maximum is taken over the type's
    // groups.
    if (group.isEmpty())
        return count(db,
                     "select coalesce(max(iXh),0) from " + table("APP_SysParameter") +
                         " where ItemType=? and " + kGroupCondition,
                     {type}) +
               1;
    return count(db,
                 "select coalesce(max(iXh),0) from " + table("APP_SysParameter") +
                     " where ItemType=? and ItemSection=?",
                 {type, group}) +
           1;
}

void refuseProtectedName(int type, const QString& name) {
    if (const QString problem = ProtectedGroupNameProblem(type, name); !problem.isEmpty())
        RefuseAdminChange(problem);
}

void expectOneRow(int affected) {
    // Names are not unique in old data; none at all means someone else changed it.
    if (affected < 1)
        RefuseAdminChange(QStringLiteral("该项目已被其他用户修改或删除，请重新打开后再试！"));
}

QList<CatalogueEntry> entries(const QString& condition, const QVariantList& params) {
    TVnQuery q;
    CurDBAction->Query("select pId,ItemName,ItemSection,ItemValue,UseFlag from " + table("APP_SysParameter") +
                           " where " + condition + " order by iXh, pId",
                       params, q);
    QList<CatalogueEntry> out;
    for (q.First(); !q.Eof(); q.Next())
        out.append({q.FieldByName("pId").AsLargeInt(), q.FieldByName("ItemName").AsString(),
                    q.FieldByName("ItemSection").AsString().trimmed(), q.FieldByName("ItemValue").AsString(),
                    q.FieldByName("UseFlag").AsInteger() != 0});
    return out;
}

} // namespace

QString SoftTitle() {
    // Only the first row's SoftName is read.
    return CurDBAction->ScalarQuery("select SoftName from " + table("APP_SoftAbout")).AsString();
}

bool SaveSoftTitle(const QString& title) {
    return RunAdminChange(AdminRight::System, [&](TDBAction* db) {
        // Without a where clause, every row of APP_SoftAbout gets the trimmed title.
        db->Exec("update " + table("APP_SoftAbout") + " set SoftName=?", {title.trimmed()});
    });
}

QList<PuFlagRow> PuFlagRows(const QString& group) {
    TVnQuery q;
    CurDBAction->Query("select Sys_PuFlag_Id,PuFlag,PuValue,Sm_PuFlag from " + table("APP_PuFlag") +
                           " where Fz_Flag=? order by Sys_PuFlag_Id",
                       {group}, q);
    QList<PuFlagRow> rows;
    for (q.First(); !q.Eof(); q.Next())
        rows.append({q.FieldByName("Sys_PuFlag_Id").AsLargeInt(), q.FieldByName("PuFlag").AsString(),
                     q.FieldByName("PuValue").AsString(), q.FieldByName("Sm_PuFlag").AsString()});
    return rows;
}

bool SaveParameterValues(const QList<QPair<qint64, QString>>& values,
                         const QList<QPair<qint64, bool>>& switches) {
    const bool saved = RunAdminChange(AdminRight::System, [&](TDBAction* db) {
        const QString sql = "update " + table("APP_PuFlag") + " set PuValue=? where Sys_PuFlag_Id=?";
        for (const auto& v : values) {
            // One value over 50 characters refuses the whole save; the message quotes its first
            // 20.
            if (v.second.size() > 50)
                RefuseAdminChange(QStringLiteral("项目值不能超过50个字：") + v.second.left(20) + "…");
            db->Exec(sql, {v.second, v.first});
        }
        for (const auto& s : switches)
            db->Exec(sql, {s.second ? QStringLiteral("1") : QStringLiteral("0"), s.first});
    });
    // Options are downloaded again only after the save succeeded, outside the change.
    if (saved)
        TSoftInit::Shared()->DownLoadOptions();
    return saved;
}

bool SavePuFlag(const QString& group, qint64 id, const QString& name, const QString& value) {
    return RunAdminChange(AdminRight::System, [&](TDBAction* db) {
        const QString flag = requireName(name);
        if (value.trimmed().isEmpty())
            RefuseAdminChange(QStringLiteral("项目值不能为空！"));
        // Sys_PuFlag_Id<>? keeps the edited row out of the duplicate test; a new entry passes id 0
        // here.
        if (count(db,
                  "select count(*) from " + table("APP_PuFlag") +
                      " where Fz_Flag=? and Sys_PuFlag_Id<>? and " + sameText(db, "PuFlag"),
                  {group, id, flag}) > 0)
            RefuseAdminChange(kSameEntry);
        // Id 0 marks a new entry; new rows are inserted with CanEdit 1.
        if (id == 0) {
            const QString key = db->GetTbId(table("APP_PuFlag"), "Sys_PuFlag_Id");
            db->Exec("insert into " + table("APP_PuFlag") +
                         "(Sys_PuFlag_Id,PuFlag,PuValue,CanEdit,Fz_Flag) values(?,?,?,1,?)",
                     {key.toLongLong(), flag, value.trimmed(), group});
        } else {
            // Fz_Flag in the condition stops an id from another group from being changed through
            // this group.
            expectOneRow(db->Exec("update " + table("APP_PuFlag") +
                                      " set PuFlag=?,PuValue=? where Sys_PuFlag_Id=? and Fz_Flag=?",
                                  {flag, value.trimmed(), id, group}));
        }
    });
}

bool DeletePuFlag(qint64 id) {
    return RunAdminChange(AdminRight::System, [&](TDBAction* db) {
        expectOneRow(db->Exec("delete from " + table("APP_PuFlag") + " where Sys_PuFlag_Id=?", {id}));
    });
}

QList<CatalogueEntry> CatalogueGroups(int type) {
    return entries("ItemType=? and " + kGroupCondition, {type});
}

QList<CatalogueEntry> CatalogueItems(int type, const QString& group) {
    return entries(QStringLiteral("ItemType=? and ItemSection=?"), {type, group});
}

QString ProtectedGroupNameProblem(int type, const QString& name) {
    // Only navigation groups are checked; other types have no protected names.
    if (type != Navigation)
        return {};
    const QString wanted = name.trimmed();
    QStringList groups;
    for (const CatalogueEntry& g : CatalogueGroups(Navigation))
        groups << g.name.trimmed();
    // Sections of the main ini plus the fixed name headers are protected. A section name already
    // used by an existing navigation group is let through.
    QStringList sections = IniInfo::ReadSections(IniInfo::MainIni());
    sections << QStringLiteral("headers");
    for (const QString& section : sections) {
        if (section.compare(wanted, Qt::CaseInsensitive) != 0 ||
            groups.contains(section, Qt::CaseInsensitive))
            continue;
        return QStringLiteral("“%1”是系统设置文件中的设置节名称，登录时会被导航栏目覆盖，"
                              "不能作为栏目名称！")
            .arg(wanted);
    }
    return {};
}

bool AddCatalogueGroup(int type, const QString& name, bool inUse) {
    return RunAdminChange(AdminRight::Advanced, [&](TDBAction* db) {
        const QString group = requireName(name);
        refuseProtectedName(type, group);
        if (groupExists(db, type, group))
            RefuseAdminChange(kSameEntry);
        const QString key = db->GetTbId(table("APP_SysParameter"), "pId");
        db->Exec("insert into " + table("APP_SysParameter") +
                     "(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(?,?,?,?,NULL,NULL,?)",
                 {key.toLongLong(), nextOrder(db, type, {}), type, group, inUse ? 1 : 0});
    });
}

bool EditCatalogueGroup(int type, const QString& oldName, const QString& name, bool inUse) {
    return RunAdminChange(AdminRight::Advanced, [&](TDBAction* db) {
        const QString group = requireName(name);
        // The comparison is case-sensitive, so a change of letter case alone counts as a rename:
        // it runs the protected-name test but skips the duplicate test.
        const bool renamed = group != oldName;
        if (renamed) {
            refuseProtectedName(type, group);
            if (group.compare(oldName, Qt::CaseInsensitive) != 0 && groupExists(db, type, group))
                RefuseAdminChange(kSameEntry);
        }
        // The group row is found by its exact old name; no row means it changed meanwhile.
        expectOneRow(db->Exec("update " + table("APP_SysParameter") +
                                  " set ItemName=?,UseFlag=? where ItemType=? and " + kGroupCondition +
                                  " and ItemName=?",
                              {group, inUse ? 1 : 0, type, oldName}));
        // Items follow a renamed group: their ItemSection is rewritten to the new name in the same
        // change.
        if (renamed)
            db->Exec("update " + table("APP_SysParameter") +
                         " set ItemSection=? where ItemType=? and ItemSection=?",
                     {group, type, oldName});
    });
}

bool DeleteCatalogueGroup(int type, const QString& name) {
    return RunAdminChange(AdminRight::Advanced, [&](TDBAction* db) {
        // A group that still has items is refused, so items never point at a missing group.
        if (count(db,
                  "select count(*) from " + table("APP_SysParameter") + " where ItemType=? and ItemSection=?",
                  {type, name}) > 0)
            RefuseAdminChange(QStringLiteral("存在项目列表，不能删除！"));
        expectOneRow(db->Exec("delete from " + table("APP_SysParameter") + " where ItemType=? and " +
                                  kGroupCondition + " and ItemName=?",
                              {type, name}));
    });
}

bool AddCatalogueItem(int type, const QString& group, const QString& name, const QString& icon, bool inUse) {
    return RunAdminChange(AdminRight::Advanced, [&](TDBAction* db) {
        const QString item = requireName(name);
        // The target group must exist as a group row of the same type.
        if (!groupExists(db, type, group))
            RefuseAdminChange(QStringLiteral("请先选择隶属栏目！"));
        if (itemExists(db, type, group, item))
            RefuseAdminChange(kSameEntry);
        const QString key = db->GetTbId(table("APP_SysParameter"), "pId");
        db->Exec("insert into " + table("APP_SysParameter") +
                     "(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(?,?,?,?,?,?,?)",
                 {key.toLongLong(), nextOrder(db, type, group), type, item, group, icon, inUse ? 1 : 0});
    });
}

bool EditCatalogueItem(int type, const QString& oldGroup, const QString& oldName, const QString& group,
                       const QString& name, const QString& icon, bool inUse) {
    return RunAdminChange(AdminRight::Advanced, [&](TDBAction* db) {
        const QString item = requireName(name);
        const bool renamed = item != oldName;
        if (!groupExists(db, type, group))
            RefuseAdminChange(QStringLiteral("请先选择隶属栏目！"));
        // The duplicate test runs only when the name or group changes, and is skipped when only
        // the item's letter case changes.
        if ((renamed || group != oldGroup) && item.compare(oldName, Qt::CaseInsensitive) != 0 &&
            itemExists(db, type, group, item))
            RefuseAdminChange(kSameEntry);
        // Rights and settings find a navigation module by its name, so a module with rights keeps
        // its name.
        if (renamed && type == Navigation &&
            count(db, "select count(*) from " + table("APP_SysRight") + " where RightType=?", {oldName}) > 0)
            RefuseAdminChange(
                QStringLiteral("模块“%1”已登记了权限，权限和设置都按模块名称查找，不能改名！").arg(oldName));
        expectOneRow(db->Exec("update " + table("APP_SysParameter") +
                                  " set ItemSection=?,ItemName=?,ItemValue=?,UseFlag=? where ItemType=? and "
                                  "ItemSection=? and ItemName=?",
                              {group, item, icon, inUse ? 1 : 0, type, oldGroup, oldName}));
    });
}

bool DeleteCatalogueItem(int type, const QString& group, const QString& name) {
    return RunAdminChange(AdminRight::Advanced, [&](TDBAction* db) {
        expectOneRow(db->Exec("delete from " + table("APP_SysParameter") +
                                  " where ItemType=? and ItemSection=? and ItemName=?",
                              {type, group, name}));
    });
}

bool SaveCatalogueOrder(int type, const QString& group, const QStringList& names) {
    return RunAdminChange(AdminRight::Advanced, [&](TDBAction* db) {
        // Group rows are matched by a blank section, items by their exact section.
        const QString where = group.isEmpty()
                                  ? QString(" where ItemType=? and " + kGroupCondition + " and ItemName=?")
                                  : QStringLiteral(" where ItemType=? and ItemSection=? and ItemName=?");
        for (int i = 0; i < names.size(); ++i) {
            // Orders start at 1, so names A, B, C get iXh 1, 2, 3. A name with no matching row
            // refuses the reorder.
            QVariantList params{i + 1, type};
            if (!group.isEmpty())
                params << group;
            params << names.at(i);
            expectOneRow(db->Exec("update " + table("APP_SysParameter") + " set iXh=?" + where, params));
        }
    });
}

bool DeleteRightsWithoutModule() {
    return RunAdminChange(AdminRight::Advanced, [&](TDBAction* db) {
        // A right is orphaned when its RightType is null or names no type-0 module in use. The
        // not-null filter keeps a null ItemName from making not in match nothing.
        const QString orphan = "RightType is null or RightType not in (select ItemName from " +
                               table("APP_SysParameter") +
                               " where UseFlag=1 and ItemType=0 and ItemName is not null)";
        // Role links are removed first, while the subquery can still find the orphaned rights.
        db->Exec("delete from " + table("APP_Role_Right") + " where RIGHTID in (select Right_Id from " +
                 table("APP_SysRight") + " where " + orphan + ")");
        db->Exec("delete from " + table("APP_SysRight") + " where " + orphan);
    });
}

} // namespace SysParameter
