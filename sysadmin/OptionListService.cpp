/*
 * Reads the option lists and their entries through the current connection, and changes them only
 * after the System admin right is checked. DeleteList and SwapEntries pass all their statements to
 * RunAdminChange as one lambda. DeleteList edits OptionList.ini only after that change reports
 * success, using the list name and the remaining count it captured inside the lambda. Every table
 * name gets the connection's prefix through table().
 */
#include "OptionListService.h"
#include "AdminChange.h"
#include "DbError.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "SoftInit.h"
#include "VnDbAction.h"
#include "VnQuery.h"

namespace OptionLists {

namespace {

QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

} // namespace

QStringList Groups() {
    TVnQuery q;
    CurDBAction->Query("select OptionList_Group from " + table("APP_OptionList") +
                           " group by OptionList_Group order by OptionList_Group",
                       {}, q);
    QStringList groups;
    for (q.First(); !q.Eof(); q.Next())
        groups << q.FieldByName("OptionList_Group").AsString();
    return groups;
}

// A null group is compared as the empty string, so an empty group argument returns the ungrouped
// lists.
void ListsOfGroup(const QString& group, TVnQuery& out) {
    CurDBAction->Query("select * from " + table("APP_OptionList") +
                           " where coalesce(OptionList_Group,'')=? order by OptionList_ID desc",
                       {group}, out);
}

void EntriesOfList(qint64 listId, TVnQuery& out) {
    CurDBAction->Query("select * from " + table("APP_OptionItem") +
                           " where OptionList_ID=? order by OptionItem_Order, OptionItem_ID",
                       {listId}, out);
}

// For a list without entries, coalesce turns the missing max into 0, so the first entry gets order
// 1; with orders 1, 2 and 5 the next one is 6.
int NextEntryOrder(qint64 listId) {
    return CurDBAction
               ->ScalarQuery("select coalesce(max(OptionItem_Order),0) from " + table("APP_OptionItem") +
                                 " where OptionList_ID=?",
                             {listId})
               .AsInteger() +
           1;
}

bool DeleteList(qint64 listId) {
    QString name;
    bool sectionStays = true;
    const bool deleted = RunAdminChange(AdminRight::System, [&](TDBAction* db) {
        name = db->ScalarQuery("select OptionList_Name from " + table("APP_OptionList") +
                                   " where OptionList_ID=?",
                               {listId})
                   .AsString();
        // Entries are deleted before their list. If the list delete hits no row, another user
        // removed the list first and the change is refused.
        db->Exec("delete from " + table("APP_OptionItem") + " where OptionList_ID=?", {listId});
        if (db->Exec("delete from " + table("APP_OptionList") + " where OptionList_ID=?", {listId}) < 1)
            RefuseAdminChange(QStringLiteral("该选项列表已被其他用户删除！"));
        // The count runs after the delete, so only other lists with the same name keep the ini
        // section alive.
        sectionStays =
            db->ScalarQuery("select count(*) from " + table("APP_OptionList") + " where OptionList_Name=?",
                            {name})
                .AsInteger() > 0;
    });
    // The ini file is edited outside the transaction and only after it succeeded. A blank name
    // never erases a section.
    if (deleted && !sectionStays && !name.trimmed().isEmpty())
        IniInfo::EraseSection(IniInfo::OptionListIni(), name);
    return deleted;
}

bool SwapEntries(qint64 entryId, qint64 otherId) {
    // Swapping an entry with itself needs no database work and counts as done.
    if (entryId == otherId)
        return true;
    return RunAdminChange(AdminRight::System, [&](TDBAction* db) {
        const QString orderOf =
            "select OptionItem_Order from " + table("APP_OptionItem") + " where OptionItem_ID=?";
        const int first = db->ScalarQuery(orderOf, {entryId}).AsInteger();
        const int second = db->ScalarQuery(orderOf, {otherId}).AsInteger();
        const QString set =
            "update " + table("APP_OptionItem") + " set OptionItem_Order=? where OptionItem_ID=?";
        // Both updates must hit a row; an entry deleted meanwhile is reported instead of leaving
        // only one order changed.
        if (db->Exec(set, {second, entryId}) < 1 || db->Exec(set, {first, otherId}) < 1)
            RefuseAdminChange(QStringLiteral("该选项已被其他用户删除！"));
    });
}

bool DownLoadOptions() {
    if (!HasAdminRight(AdminRight::System))
        return false;
    // Only TDbError is caught and shown here; any other exception reaches the caller.
    try {
        TSoftInit::Shared()->DownLoadOptions();
        return true;
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起，选项写入失败！\n") + e.message());
    }
    return false;
}

} // namespace OptionLists
