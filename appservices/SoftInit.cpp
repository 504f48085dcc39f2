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

const QString kWorkstationRow = QStringLiteral("升级用户");

QString table(const QString& name) {
    return TDBAction::Prefix() + name;
}

// The navigation statements. A granted row counts only when it is a
// navigation item in use; groups have an empty, blank or NULL ItemSection.
QString grantedItems(const QString& column) {
    return "(select a." + column + " from " + table("APP_SysParameter") + " a," +
           table("APP_SysParameter_Role") +
           " b where b.RoleId=? and a.pId=b.pId and a.ItemType=0 and a.UseFlag=1)";
}

QString groupsSql() {
    return "select ItemName from " + table("APP_SysParameter") +
           " where ItemType=0 and UseFlag=1 and (ItemSection is null or trim(ItemSection)='')"
           " and ItemName in " +
           grantedItems("ItemSection") + " order by iXh, pId";
}

QString itemsSql() {
    return "select ItemName,ItemValue from " + table("APP_SysParameter") +
           " where ItemType=0 and UseFlag=1 and ItemSection=? and pId in " + grantedItems("pId") +
           " order by iXh, pId";
}

const QRegularExpression& listSeparators() {
    static const QRegularExpression separators(QStringLiteral("[;,|\\s]+"));
    return separators;
}

} // namespace

TSoftInit* TSoftInit::Shared() {
    static TSoftInit shared;
    return &shared;
}

void TSoftInit::DownLoadOptions() {
    const QString file = IniInfo::OptionListIni();
    TVnQuery lists;
    CurDBAction->Query("select OptionList_ID,OptionList_Name from " + table("APP_OptionList") +
                           " order by OptionList_ID",
                       {}, lists);
    for (lists.First(); !lists.Eof(); lists.Next()) {
        const QString section = lists.FieldByName("OptionList_Name").AsString();
        if (section.trimmed().isEmpty())
            continue;
        IniInfo::EraseSection(file, section);
        TVnQuery items;
        CurDBAction->Query("select OptionItem_Name,OptionItem_Value from " + table("APP_OptionItem") +
                               " where OptionList_ID=? order by OptionItem_Order, OptionItem_ID",
                           {lists.FieldByName("OptionList_ID").AsLargeInt()}, items);
        for (items.First(); !items.Eof(); items.Next())
            IniInfo::WriteString(file, section, items.FieldByName("OptionItem_Name").AsString(),
                                 items.FieldByName("OptionItem_Value").AsString());
    }
    const QString company = QStringLiteral("帐套用户资料");
    IniInfo::EraseSection(file, company);
    TVnQuery values;
    CurDBAction->Query("select PuFlag,PuValue from " + table("APP_PuFlag") +
                           " where Fz_Flag=? order by Sys_PuFlag_Id",
                       {company}, values);
    for (values.First(); !values.Eof(); values.Next())
        IniInfo::WriteString(file, company, values.FieldByName("PuFlag").AsString(),
                             values.FieldByName("PuValue").AsString());
}

void TSoftInit::DowmLoadOutLookParameter(const QString& sRoleId) {
    const QString roleText = sRoleId.trimmed().isEmpty() ? QStringLiteral("0") : sRoleId.trimmed();
    bool numeric = false;
    const qint64 role = roleText.toLongLong(&numeric);
    if (!numeric)
        throw TDbError(QStringLiteral("角色编号不是数字：") + sRoleId);
    const QString file = IniInfo::MainIni();
    TVnQuery groups;
    CurDBAction->Query(groupsSql(), {role}, groups);
    QStringList names;
    IniInfo::EraseSection(file, QStringLiteral("headers"));
    for (groups.First(); !groups.Eof(); groups.Next()) {
        names << groups.FieldByName("ItemName").AsString();
        IniInfo::WriteString(file, QStringLiteral("headers"), names.last(), QString());
    }
    for (const QString& group : names) {
        TVnQuery items;
        CurDBAction->Query(itemsSql(), {group, role}, items);
        IniInfo::EraseSection(file, group);
        for (items.First(); !items.Eof(); items.Next())
            IniInfo::WriteString(file, group, items.FieldByName("ItemName").AsString(),
                                 items.FieldByName("ItemValue").AsString());
    }
}

bool TSoftInit::CheckHaveUpdate() {
    return CheckHaveUpdate(WorkstationId());
}

bool TSoftInit::CheckHaveUpdate(const QString& workstationId) {
    TVnQuery registered;
    CurDBAction->Query("select SoftUpDate_Id from " + table("APP_SoftUpDate") +
                           " where UdItem=? and UdItemValue=?",
                       {kWorkstationRow, workstationId}, registered);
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
        if (!ListsWorkstation(entry.computerIds, workstationId))
            waiting << entry;
    }
    return waiting;
}

bool TSoftInit::ListsWorkstation(const QString& computerIds, const QString& workstationId) {
    return !workstationId.isEmpty() &&
           computerIds.split(listSeparators(), Qt::SkipEmptyParts).contains(workstationId);
}

QString TSoftInit::WithWorkstation(const QString& computerIds, const QString& workstationId) {
    if (ListsWorkstation(computerIds, workstationId))
        return computerIds;
    const QString list = computerIds.trimmed();
    return list.isEmpty() ? workstationId : list + ";" + workstationId;
}

QString TSoftInit::WorkstationId() {
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!machine.isEmpty())
        return QString::fromLatin1(machine);
    return QSysInfo::machineHostName();
}

QString TSoftInit::UpdateLibraryPath() {
    const QString name = QStringLiteral("libVnUpdate.so");
    for (const QString& folder : {IniInfo::AppPath(), QCoreApplication::applicationDirPath() + "/"}) {
        const QString path = QFileInfo(folder + name).absoluteFilePath();
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

int TSoftInit::ExecSoftUpdate(const QString& s) {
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
    const int result = show(MessageService::parentWindow(), CurDBAction, &s, &workstation, &serverTime);
    library.unload();
    return result;
}
