#pragma once
#include "VnVclExport.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Settings files beside the program. There is no settings object in memory:
// every call reads or writes the file at once, so a value written by one part
// is seen at once by every other part and program instance. A write that
// leaves the file as it is touches nothing on disk. Section and key
// names compare without letter case; values are single lines.
class VNVCL_EXPORT IniInfo {
public:
    IniInfo() = delete;

    // The program home: --home / VNDESK_HOME / the executable's folder,
    // always with a trailing "/".
    static QString AppPath();
    static void SetHome(const QString& dir);
    // The folder of the executable, with a trailing "/": program code
    // (libraries, Plugin/) is loaded from here whatever the home is.
    static QString ProgramPath();
    // "--home DIR" naming the current home, for commands shown to the user.
    static QString HomeArgument();
    static QString ConfigPath();
    static QString ConfigIni();
    static QString EntityParamsIni();
    static QString MainIni();
    static QString OptionListIni();
    static QString SearchIni();
    static QString SysPath();

    static QString ReadString(const QString& fIniFile, const QString& sSection, const QString& sIndent,
                              const QString& sDefault = QString());
    // The same for a value read very often (the table prefix, at every
    // statement): the file is parsed again only after a write made here or
    // when its size or time of change moved.
    static QString ReadStringCached(const QString& fIniFile, const QString& sSection, const QString& sIndent,
                                    const QString& sDefault = QString());
    static bool WriteString(const QString& fIniFile, const QString& sSection, const QString& sIdent,
                            const QString& sConst);
    // Clears `strings` first, then adds the section's keys in file order.
    static void ReadSection(const QString& fIniFile, const QString& sSection, QStringList& strings);
    static QStringList ReadSection(const QString& fIniFile, const QString& sSection);
    // Key/value pairs of a section in file order.
    static QList<QPair<QString, QString>> ReadSectionValues(const QString& fIniFile, const QString& sSection);
    static QStringList ReadSections(const QString& fIniFile);
    // Empty or non-numeric values read as the default.
    static int ReadInteger(const QString& fIniFile, const QString& sSection, const QString& sIdent,
                           int nDefault);
    static bool EraseSection(const QString& fIniFile, const QString& sSection);
    // Replaces the section's keys with `values`, in order, in one locked and
    // atomic write: a reader sees the old section or the new one, never a
    // part. False when the file could not be written (it is then unchanged).
    static bool ReplaceSection(const QString& fIniFile, const QString& sSection,
                               const QList<QPair<QString, QString>>& values);
    // A section's name and its key/value pairs in file order.
    struct SectionValues {
        QString name;
        QList<QPair<QString, QString>> values;
    };
    // ReplaceSection for several sections, in order, in one locked and
    // atomic write (a section named twice ends with its last values).
    static bool ReplaceSections(const QString& fIniFile, const QList<SectionValues>& sections);
    static bool DeleteKey(const QString& fIniFile, const QString& sSection, const QString& sIdent);
    static bool SectionExists(const QString& fIniFile, const QString& sSection);
};

class VNVCL_EXPORT SysInfo {
public:
    SysInfo() = delete;
    // The table-name prefix, [OtherSet] SOFT_DATA of Config.ini.
    static QString Soft_Data();
    static QString GetNowComputerName();
};
