/*
 * Handles session start-up work: copies database settings into local ini files and tracks software
 * updates per workstation. DownLoadOptions and DowmLoadOutLookParameter run all their reads before
 * replacing sections of the option-list and main ini files. In APP_SoftUpDate, rows whose UdItem
 * is the registration marker record workstations. All other rows are update entries whose
 * UdComputerId lists the workstations already done. ListsWorkstation and WithWorkstation read and
 * extend that list. ExecSoftUpdate hands control to a shared library that performs the update.
 */
#include "SoftInit.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// Marks registration rows in UdItem, which keeps them out of the entries that WaitingUpdates
// returns.
const QString kWorkstationRow = QStringLiteral("升级用户");

QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

// The navigation statements. A granted row counts only when it is a
// navigation item in use; groups have an empty, blank or NULL ItemSection.
QString grantedItems(const QString& column) {
    // Bound with the role id. Only granted items of type 0 that are in use count, so a grant on a
    // disabled item shows nothing.
    return "(select a." + column + " from " + table("APP_SysParameter") + " a," +
           table("APP_SysParameter_Role") +
           " b where b.RoleId=? and a.pId=b.pId and a.ItemType=0 and a.UseFlag=1)";
}

// A group appears only when its name is the section of at least one granted item in use, so empty
// groups stay hidden.
QString groupsSql() {
    return "select ItemName from " + table("APP_SysParameter") +
           " where ItemType=0 and UseFlag=1 and (ItemSection is null or trim(ItemSection)='')"
           " and ItemName in " +
           grantedItems("ItemSection") + " order by iXh, pId";
}

QString itemsSql() {
    // Placeholders bind the section first, then the role id, matching the call order below.
    return "select ItemName,ItemValue from " + table("APP_SysParameter") +
           " where ItemType=0 and UseFlag=1 and ItemSection=? and pId in " + grantedItems("pId") +
           " order by iXh, pId";
}

const QRegularExpression& listSeparators() {
    // Runs of ";", ",", "|" and white space count as one separator; "A; B,,C" splits into A, B, C.
    static const QRegularExpression separators(QStringLiteral("[;,|\\s]+"));
    return separators;
}

// All lists and their items in one statement; a list without items still
// empties its section.
QString optionItemsSql() {
    return "select l.OptionList_ID,l.OptionList_Name,i.OptionItem_ID,i.OptionItem_Name,i.OptionItem_Value"
           " from " +
           table("APP_OptionList") + " l left join " + table("APP_OptionItem") +
           " i on i.OptionList_ID=l.OptionList_ID"
           " order by l.OptionList_ID, l.OptionList_Name, i.OptionItem_Order, i.OptionItem_ID";
}

} // namespace

TSoftInit* TSoftInit::Shared() {
    static TSoftInit shared;
    return &shared;
}

void TSoftInit::DownLoadOptions() {
    // Read everything first, then write the file once: a failed statement
    // leaves the settings as they were, and a login costs one disk write.
    QList<IniInfo::SectionValues> sections;
    TVnQuery rows;
    CurDBAction->Query(optionItemsSql(), {}, rows);
    qint64 listId = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString section = rows.FieldByName("OptionList_Name").AsString();
        if (section.trimmed().isEmpty())
            continue;
        const qint64 id = rows.FieldByName("OptionList_ID").AsLargeInt();
        // Rows arrive grouped by list id, then name, so a new section starts whenever either
        // changes. For a list without items, the left join gives a row with a null item id: the
        // section is created but gets no entry.
        if (sections.isEmpty() || id != listId || sections.last().name != section)
            sections.append({section, {}});
        listId = id;
        if (!rows.FieldByName("OptionItem_ID").IsNull())
            sections.last().values.append({rows.FieldByName("OptionItem_Name").AsString(),
                                           rows.FieldByName("OptionItem_Value").AsString()});
    }
    const QString company = QStringLiteral("帐套用户资料");
    TVnQuery values;
    CurDBAction->Query("select PuFlag,PuValue from " + table("APP_PuFlag") +
                           " where Fz_Flag=? order by Sys_PuFlag_Id",
                       {company}, values);
    // The company section is always added, even when no rows are found.
    sections.append({company, {}});
    for (values.First(); !values.Eof(); values.Next())
        sections.last().values.append(
            {values.FieldByName("PuFlag").AsString(), values.FieldByName("PuValue").AsString()});
    IniInfo::ReplaceSections(IniInfo::OptionListIni(), sections);
}

void TSoftInit::DowmLoadOutLookParameter(const QString& sRoleId) {
    const QString roleText = sRoleId.trimmed().isEmpty() ? QStringLiteral("0") : sRoleId.trimmed();
    bool numeric = false;
    const qint64 role = roleText.toLongLong(&numeric);
    // A blank role means 0. A non-numeric role throws before any query runs, leaving the ini
    // untouched.
    if (!numeric)
        throw TDbError(QStringLiteral("角色编号不是数字：") + sRoleId);
    TVnQuery groups;
    CurDBAction->Query(groupsSql(), {role}, groups);
    // The headers section lists group names in order, with empty values. Each group then gets its
    // own section of name and value pairs, filled by one query per group.
    IniInfo::SectionValues headers{QStringLiteral("headers"), {}};
    for (groups.First(); !groups.Eof(); groups.Next())
        headers.values.append({groups.FieldByName("ItemName").AsString(), QString()});
    QList<IniInfo::SectionValues> sections{headers};
    for (const auto& header : headers.values) {
        TVnQuery items;
        CurDBAction->Query(itemsSql(), {header.first, role}, items);
        sections.append({header.first, {}});
        for (items.First(); !items.Eof(); items.Next())
            sections.last().values.append(
                {items.FieldByName("ItemName").AsString(), items.FieldByName("ItemValue").AsString()});
    }
    IniInfo::ReplaceSections(IniInfo::MainIni(), sections);
}

bool TSoftInit::CheckHaveUpdate() {
    return CheckHaveUpdate(WorkstationId());
}

bool TSoftInit::CheckHaveUpdate(const QString& workstationId) {
    TVnQuery registered;
    CurDBAction->Query("select SoftUpDate_Id from " + table("APP_SoftUpDate") +
                           " where UdItem=? and UdItemValue=?",
                       {kWorkstationRow, workstationId}, registered);
    // The workstation is registered once, stamped with server time and computer name. Later calls
    // find the row and skip the insert.
    if (registered.IsEmpty()) {
        TDbTransaction tx(CurDBAction);
        const qint64 id = CurDBAction->GetTbId(table("APP_SoftUpDate"), "SoftUpDate_Id").toLongLong();
        CurDBAction->Exec(
            "insert into " + table("APP_SoftUpDate") +
                "(SoftUpDate_Id,UdType,UdItem,UdItemValue,UdDateTime,UdComputerName)values(?,?,?,?," +
                CurDBAction->FormatDateTime(CurDBAction->GetServerTime()) + ",?)",
            {id, QStringLiteral("软件升级"), kWorkstationRow, workstationId, SysInfo::GetNowComputerName()});
        tx.commit();
    }
    return !WaitingUpdates(CurDBAction, workstationId).isEmpty();
}

QList<TSoftUpdateEntry> TSoftInit::WaitingUpdates(TDBAction* db, const QString& workstationId) {
    TVnQuery rows;
    db->Query("select SoftUpDate_Id,UdItem,UdItemValue,UdComputerId from " + table("APP_SoftUpDate") +
                  " where UdItem<>? order by SoftUpDate_Id",
              {kWorkstationRow}, rows);
    QList<TSoftUpdateEntry> waiting;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TSoftUpdateEntry entry;
        entry.id = rows.FieldByName("SoftUpDate_Id").AsLargeInt();
        entry.item = rows.FieldByName("UdItem").AsString();
        entry.folder = rows.FieldByName("UdItemValue").AsString();
        entry.computerIds = rows.FieldByName("UdComputerId").AsString(); // NULL reads as empty
        // An entry waits until this workstation appears in its list, so an entry with no list yet
        // waits on every workstation.
        if (!ListsWorkstation(entry.computerIds, workstationId))
            waiting << entry;
    }
    return waiting;
}

bool TSoftInit::ListsWorkstation(const QString& computerIds, const QString& workstationId) {
    // An empty id is never listed, so with no id every entry counts as waiting. Matching is on
    // whole items and is letter-case sensitive.
    return !workstationId.isEmpty() &&
           computerIds.split(listSeparators(), Qt::SkipEmptyParts).contains(workstationId);
}

QString TSoftInit::WithWorkstation(const QString& computerIds, const QString& workstationId) {
    // Example: "A;B" with "C" gives "A;B;C", an empty list gives "C", and "A;B" with "B" comes
    // back unchanged.
    if (ListsWorkstation(computerIds, workstationId))
        return computerIds;
    const QString list = computerIds.trimmed();
    return list.isEmpty() ? workstationId : list + ";" + workstationId;
}

QString TSoftInit::WorkstationId() {
    // The machine id is preferred; the host name is used when Qt reports none.
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!machine.isEmpty())
        return QString::fromLatin1(machine);
    return QSysInfo::machineHostName();
}

QString TSoftInit::UpdateLibraryPath() {
    const QString name = QStringLiteral("libVnUpdate.so");
    // The configured application path is searched before the executable's folder. The first
    // existing file wins, and none gives an empty path.
    for (const QString& folder : {IniInfo::AppPath(), QCoreApplication::applicationDirPath() + "/"}) {
        const QString path = QFileInfo(folder + name).absoluteFilePath();
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

int TSoftInit::ExecSoftUpdate(const QString& s) {
    // The executable's file name is written before any check, so it is stored even when the call
    // then returns -1.
    IniInfo::WriteString(IniInfo::OptionListIni(), QStringLiteral("MAINEXE"), QStringLiteral("EXE"),
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const QString path = UpdateLibraryPath();
    if (path.isEmpty())
        return -1;
    QLibrary library(path);
    const auto show = reinterpret_cast<TShowSoftUpdate>(library.resolve("SHOWSOFTUPDATE"));
    if (!show)
        return -1;
    const QString workstation = WorkstationId();
    const QString serverTime = CurDBAction->GetServerTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The strings are passed by address and stay alive until show returns. The library is unloaded
    // right after the call.
    const int result = show(MessageService::parentWindow(), CurDBAction, &s, &workstation, &serverTime);
    library.unload();
    return result;
}
