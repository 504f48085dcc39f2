#include "IniInfo.h"
#include "IniFile.h"
#include "MessageService.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <atomic>
#include <functional>
#include <sys/stat.h>

namespace {

QString g_home;

// Counts the writes made here; a cached value read before the last write is
// read again even when the file's time of change did not move.
std::atomic<quint64> g_writes{0};

// Settings files whose failed write was already told to the user: a run of
// writes to a locked file says so once, until a write succeeds again.
QSet<QString> g_reportedFailures;

// Size and time of change of a file, from one stat call: the cached reads
// ask at every statement, and QFileInfo's local-time conversion cost more
// than the call itself.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
}

void reportWriteFailure(const QString& path, const QString& why) {
    if (g_reportedFailures.contains(path))
        return;
    g_reportedFailures.insert(path);
    Msg::warn(QStringLiteral("设置没有保存：%1\n文件：%2").arg(why, QDir::toNativeSeparators(path)),
              QStringLiteral("提示"));
}

// True when the change leaves the file's bytes as they are. Checked before
// taking the lock: each write is synced to disk twice (lock and file), and a
// login writes the same downloaded settings again and again.
bool changesNothing(const QString& path, const std::function<bool(IniFile&)>& change) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    IniFile ini = IniFile::parse(bytes);
    return !change(ini) || ini.toUtf8() == bytes;
}

// Applies one change to a settings file under a lock, written atomically,
// so two programs writing one file never leave it half written. A write
// that cannot be made is told to the user and returns false.
bool modify(const QString& path, const std::function<bool(IniFile&)>& change) {
    if (changesNothing(path, change))
        return true;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        reportWriteFailure(path, QStringLiteral("无法创建设置文件所在的文件夹，请检查文件夹权限。"));
        return false;
    }
    QLockFile lock(path + ".lock");
    // A write takes milliseconds; a lock older than this was left by a
    // program that stopped on another computer.
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(5000)) {
        reportWriteFailure(path, lock.error() == QLockFile::LockFailedError
                                     ? QStringLiteral("设置文件正被另一个程序写入，请稍后再试。")
                                     : QStringLiteral("无法锁定设置文件，请检查文件夹的写入权限。"));
        return false;
    }
    IniFile ini = IniFile::load(path);
    if (!change(ini))
        return true;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(ini.toUtf8()) < 0 || !out.commit()) {
        reportWriteFailure(path, QStringLiteral("设置文件无法写入，请检查文件权限和磁盘空间。"));
        return false;
    }
    g_reportedFailures.remove(path);
    ++g_writes;
    return true;
}

QString withSlash(QString dir) {
    dir = QDir::fromNativeSeparators(dir);
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

} // namespace

QString IniInfo::AppPath() {
    if (!g_home.isEmpty())
        return g_home;
    const QString env = qEnvironmentVariable("VNDESK_HOME");
    if (!env.isEmpty())
        return withSlash(QDir(env).absolutePath());
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

QString IniInfo::ProgramPath() {
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

QString IniInfo::HomeArgument() {
    const QString dir = QDir::toNativeSeparators(QDir(AppPath()).absolutePath());
    return "--home " + (dir.contains(' ') ? '"' + dir + '"' : dir);
}

void IniInfo::SetHome(const QString& dir) {
    g_home = dir.isEmpty() ? QString() : withSlash(QDir(dir).absolutePath());
}

QString IniInfo::ConfigPath() {
    return AppPath() + "Config/";
}
QString IniInfo::ConfigIni() {
    return ConfigPath() + "Config.ini";
}
QString IniInfo::EntityParamsIni() {
    return ConfigPath() + "EntityParams.ini";
}
QString IniInfo::MainIni() {
    return ConfigPath() + "SYS_HQ.ini";
}
QString IniInfo::OptionListIni() {
    return ConfigPath() + "OptionList.ini";
}
QString IniInfo::SearchIni() {
    return ConfigPath() + "Search.ini";
}
QString IniInfo::SysPath() {
    return AppPath() + "Sys/";
}

QString IniInfo::ReadString(const QString& fIniFile, const QString& sSection, const QString& sIndent,
                            const QString& sDefault) {
    const IniFile ini = IniFile::load(fIniFile);
    if (const auto* s = ini.section(sSection))
        for (const auto& e : s->entries)
            if (e.key.compare(sIndent.trimmed(), Qt::CaseInsensitive) == 0)
                return e.value;
    return sDefault;
}

QString IniInfo::ReadStringCached(const QString& fIniFile, const QString& sSection, const QString& sIndent,
                                  const QString& sDefault) {
    struct Entry {
        quint64 writes = 0;
        FileStamp stamp;
        QString value;
    };
    thread_local QHash<QString, Entry> cache;
    const Entry now{g_writes.load(), stampOf(fIniFile), QString()};
    const QString key = fIniFile + u'\n' + sSection + u'\n' + sIndent + u'\n' + sDefault;
    auto it = cache.find(key);
    if (it == cache.end() || it->writes != now.writes || it->stamp != now.stamp) {
        it = cache.insert(key, now);
        it->value = ReadString(fIniFile, sSection, sIndent, sDefault);
    }
    return it->value;
}

bool IniInfo::WriteString(const QString& fIniFile, const QString& sSection, const QString& sIdent,
                          const QString& sConst) {
    return modify(fIniFile, [&](IniFile& ini) {
        ini.setValue(sSection, sIdent, sConst);
        return true;
    });
}

void IniInfo::ReadSection(const QString& fIniFile, const QString& sSection, QStringList& strings) {
    strings.clear();
    strings = ReadSection(fIniFile, sSection);
}

QStringList IniInfo::ReadSection(const QString& fIniFile, const QString& sSection) {
    QStringList keys;
    for (const auto& kv : ReadSectionValues(fIniFile, sSection))
        keys << kv.first;
    return keys;
}

QList<QPair<QString, QString>> IniInfo::ReadSectionValues(const QString& fIniFile, const QString& sSection) {
    QList<QPair<QString, QString>> values;
    const IniFile ini = IniFile::load(fIniFile);
    if (const auto* s = ini.section(sSection))
        for (const auto& e : s->entries)
            values.append({e.key, e.value});
    return values;
}

QStringList IniInfo::ReadSections(const QString& fIniFile) {
    return IniFile::load(fIniFile).sectionNames();
}

int IniInfo::ReadInteger(const QString& fIniFile, const QString& sSection, const QString& sIdent,
                         int nDefault) {
    bool ok = false;
    const int v = ReadString(fIniFile, sSection, sIdent).trimmed().toInt(&ok);
    return ok ? v : nDefault;
}

bool IniInfo::EraseSection(const QString& fIniFile, const QString& sSection) {
    if (!QFileInfo::exists(fIniFile))
        return true;
    return modify(fIniFile, [&](IniFile& ini) { return ini.eraseSection(sSection); });
}

bool IniInfo::DeleteKey(const QString& fIniFile, const QString& sSection, const QString& sIdent) {
    if (!QFileInfo::exists(fIniFile))
        return true;
    return modify(fIniFile, [&](IniFile& ini) { return ini.deleteKey(sSection, sIdent); });
}

bool IniInfo::ReplaceSection(const QString& fIniFile, const QString& sSection,
                             const QList<QPair<QString, QString>>& values) {
    return ReplaceSections(fIniFile, {{sSection, values}});
}

bool IniInfo::ReplaceSections(const QString& fIniFile, const QList<SectionValues>& sections) {
    return modify(fIniFile, [&](IniFile& ini) {
        for (const SectionValues& section : sections) {
            ini.eraseSection(section.name);
            for (const auto& [key, value] : section.values)
                ini.setValue(section.name, key, value);
        }
        return true;
    });
}

bool IniInfo::SectionExists(const QString& fIniFile, const QString& sSection) {
    return IniFile::load(fIniFile).section(sSection) != nullptr;
}

QString SysInfo::Soft_Data() {
    return IniInfo::ReadStringCached(IniInfo::ConfigIni(), "OtherSet", "SOFT_DATA", QString());
}

QString SysInfo::GetNowComputerName() {
    return QHostInfo::localHostName();
}
