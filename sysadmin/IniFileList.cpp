/*
 * Decides which settings files the editor may open, and reads and writes them. Resolve is the
 * single gate for Read and Write: the cleaned path must equal an entry of the fixed list, and its
 * canonical form must still lie under Config, Report or HqTjbb of the home, which stops symbolic
 * links leading out. Write holds a lock file while QSaveFile replaces the file.
 */
#include "IniFileList.h"
#include "IniFile.h"
#include "IniInfo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace IniFileList {

namespace {

const QStringList kAllowedFolders{"Config", "Report", "HqTjbb"};

QString canonicalHome() {
    return QDir(IniInfo::AppPath()).canonicalPath();
}

// The canonical form of a path whose file may not exist yet: its folder
// must exist and is resolved; the file, when it exists, too.
QString canonicalOf(const QString& absolute) {
    const QFileInfo f(absolute);
    // An existing file, or a link even when it dangles, resolves in full; a dangling link yields
    // an empty path and is then refused.
    if (f.exists() || f.isSymLink())
        return f.canonicalFilePath();
    const QString dir = QFileInfo(f.absolutePath()).canonicalFilePath();
    // For a file not yet there only its folder is resolved; a missing folder yields an empty
    // result.
    return dir.isEmpty() ? QString() : dir + "/" + f.fileName();
}

bool insideAllowedFolder(const QString& canonical) {
    const QString home = canonicalHome();
    for (const QString& folder : kAllowedFolders) {
        const QString root = QDir(home + "/" + folder).canonicalPath();
        // The trailing slash keeps a sibling folder such as ConfigOld from passing as Config; a
        // folder that does not exist gives an empty root and is skipped.
        if (!root.isEmpty() && canonical.startsWith(root + "/"))
            return true;
    }
    return false;
}

} // namespace

QStringList EditableFiles() {
    return {"Config/SYS_HQ.ini", "Config/OptionList.ini", "Config/EntityParams.ini",   "Config/Search.ini",
            "Config/Tv_Ser.ini", "Config/TipsData.ini",   "Config/DetailData_Mui.ini", "Report/Report.ini",
            "HqTjbb/Tjbb.ini",   "HqTjbb/TjSearch.ini"};
}

QList<QPair<QString, QString>> Listed() {
    return IniInfo::ReadSectionValues(IniInfo::MainIni(), QStringLiteral("配置文件列表"));
}

QString Resolve(const QString& relative, QString* error) {
    // Backslashes become slashes and cleanPath folds "..", so Config/../Config/Search.ini matches
    // while Config/../Config.ini matches nothing in the list.
    const QString cleaned = QDir::cleanPath(QString(relative).replace('\\', '/').trimmed());
    QString wanted; // the fixed list's own spelling
    for (const QString& f : EditableFiles())
        if (f.compare(cleaned, Qt::CaseInsensitive) == 0)
            wanted = f;
    // The absolute-path test uses the raw input, before cleaning.
    if (QDir::isAbsolutePath(relative) || wanted.isEmpty()) {
        *error = QStringLiteral("不能编辑文件“%1”：只能编辑程序目录下 Config、Report、HqTjbb "
                                "中规定的配置文件。")
                     .arg(relative);
        return QString();
    }
    // A listed file may not exist yet, nor its folder (a home without reports).
    QDir(IniInfo::AppPath()).mkpath(QFileInfo(wanted).path());
    const QString canonical = canonicalOf(IniInfo::AppPath() + wanted);
    if (canonical.isEmpty() || !insideAllowedFolder(canonical)) {
        *error = QStringLiteral("不能编辑文件“%1”：它实际指向程序目录的配置文件夹之外。").arg(relative);
        return QString();
    }
    return canonical;
}

bool Read(const QString& relative, QString* text, QString* error) {
    const QString path = Resolve(relative, error);
    if (path.isEmpty())
        return false;
    QFile f(path);
    // A listed file that does not exist yet reads as empty text, not as an error.
    if (!f.exists()) {
        text->clear();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件 %1。").arg(path);
        return false;
    }
    *text = QString::fromUtf8(IniFile::parse(f.readAll()).toUtf8());
    return true;
}

bool Write(const QString& relative, const QString& text, QString* error) {
    const QString path = Resolve(relative, error);
    if (path.isEmpty())
        return false;
    QLockFile lock(path + ".lock");
    // A lock older than 30 seconds counts as stale and may be taken over; otherwise this waits up
    // to 5 seconds.
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(5000)) {
        *error = QStringLiteral("设置文件正被另一个程序写入，请稍后再试。");
        return false;
    }
    // QSaveFile writes to a temporary file and commit swaps it in, so a failed write leaves the
    // old file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit()) {
        *error = QStringLiteral("设置文件无法写入，请检查文件权限和磁盘空间。");
        return false;
    }
    return true;
}

} // namespace IniFileList
