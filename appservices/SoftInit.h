#pragma once
#include "VnSoftAppExport.h"
#include <QList>
#include <QString>

class QWidget;
class TDBAction;

// One waiting update: an APP_SoftUpDate row other than a workstation's
// "升级用户" row. UdItemValue names the folder that holds the update's files
// (absolute, or relative to the program home); UdComputerId lists the
// workstations that applied it, separated by ";".
struct TSoftUpdateEntry {
    qint64 id = 0;
    QString item;
    QString folder;
    QString computerIds;
};

// The update library's export "SHOWSOFTUPDATE": (application window, the
// program's connection, the argument of ExecSoftUpdate, workstation
// identifier, server time "yyyy-MM-dd HH:mm:ss"); returns the number of
// updates installed, or -1.
using TShowSoftUpdate = int (*)(QWidget*, TDBAction*, const QString*, const QString*, const QString*);

// Copies data that the workstation reads often into the settings files at
// login, and finds and starts program updates. Keeps no state; the session
// shares one instance (CurSoft->SoftInInit()). Database errors (TDbError)
// reach the caller.
class VNSOFTAPP_EXPORT TSoftInit {
public:
    static TSoftInit* Shared();

    // Rewrites the option-list sections and [帐套用户资料] of OptionList.ini.
    void DownLoadOptions();
    // Rewrites [headers] and the group sections of SYS_HQ.ini for the role:
    // the groups with at least one granted item, the granted items; both in
    // display order. An empty role id is taken as 0.
    void DowmLoadOutLookParameter(const QString& sRoleId);
    // Registers the workstation once; true when an update waits for it.
    bool CheckHaveUpdate();
    bool CheckHaveUpdate(const QString& workstationId);
    // Remembers the program's file name in [MAINEXE] EXE and runs the update
    // library's export; -1 (silently) when the library or export is missing.
    int ExecSoftUpdate(const QString& s);

    // A stable identifier of this workstation.
    static QString WorkstationId();
    static QList<TSoftUpdateEntry> WaitingUpdates(TDBAction* db, const QString& workstationId);
    // Whether a ";"-separated list (",", "|" and blanks separate too) holds
    // the identifier as a whole entry: "12" is not listed by "123".
    static bool ListsWorkstation(const QString& computerIds, const QString& workstationId);
    static QString WithWorkstation(const QString& computerIds, const QString& workstationId);
    // The update library by absolute path: in the program home, else beside
    // the executable; empty when there is none.
    static QString UpdateLibraryPath();
};
