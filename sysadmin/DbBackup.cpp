/*
 * Backs up and restores the application database with a separate path for each engine; Backup and
 * Restore choose SQLite or PostgreSQL from the dialect or from the target's engine. Each written
 * file first goes to a uniquely named part file beside the destination. replaceWith swaps that
 * part in only after the dump or copy has succeeded, so an earlier failure just removes the part.
 * PostgreSQL work goes through runPgTool, which finds pg_dump or pg_restore and passes the
 * password only in the environment. Restore checks the file (integrity and core tables) and then
 * that the target holds no table, in that order, before writing anything.
 */
#include "DbBackup.h"
#include "VnDbAction.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

namespace DbBackup {

namespace {

// Tables every installation has; a backup without them is not ours.
const QStringList kCoreTables{"APP_User",       "APP_Role",  "APP_SysRight",
                              "APP_Role_Right", "APP_SysId", "APP_SysParameter"};

// Appends ".part-" and the first 8 of the 32 hex digits of a fresh UUID, so each call gets its own
// name in the target's own folder; backup.db becomes backup.db.part- followed by eight hex digits.
QString partFileBeside(const QString& file) {
    return file + ".part-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// Puts the finished file in place of the target.
bool replaceWith(const QString& part, const QString& file, QString* error) {
    // QFile::rename refuses to overwrite, so an existing target is removed first; when that
    // removal fails the part file is discarded and the target is left as it was.
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        QFile::remove(part);
        *error = QStringLiteral("无法覆盖文件 %1（文件被占用或没有写权限）。").arg(file);
        return false;
    }
    // The part is deleted on a failed rename as well, so no .part- file is left on either failure
    // path.
    if (!QFile::rename(part, file)) {
        QFile::remove(part);
        *error = QStringLiteral("无法写入文件 %1。").arg(file);
        return false;
    }
    return true;
}

// A tool found on PATH wins; otherwise the version folders under /usr/lib/postgresql are tried,
// highest version first.
QString pgTool(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList dirs = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as integers, not as text, so 16 is tried before 9; a folder name that is not a number
    // converts to 0 and comes last.
    std::sort(dirs.begin(), dirs.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : dirs) {
        const QString candidate = versions.filePath(v + "/bin/" + name);
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    // Empty means not found, which runPgTool turns into an installation message.
    return QString();
}

QStringList pgConnectionArgs(const DbConnectionInfo& info) {
    // --no-password keeps the tool from prompting, so a wrong or missing password fails instead of
    // waiting; host, port and user are added only when set, leaving the tool's own defaults
    // otherwise.
    QStringList args{"--no-password", "--dbname", info.database};
    if (!info.host.isEmpty())
        args << "--host" << info.host;
    if (info.port > 0)
        args << "--port" << QString::number(info.port);
    if (!info.user.isEmpty())
        args << "--username" << info.user;
    return args;
}

// Runs a PostgreSQL client program with an argument list (never a shell
// line); the password travels in its environment only.
bool runPgTool(const QString& name, const QStringList& args, const DbConnectionInfo& info, QString* output,
               QString* error) {
    const QString tool = pgTool(name);
    if (tool.isEmpty()) {
        *error = QStringLiteral("找不到 PostgreSQL 的 %1 程序，请安装与服务器版本相同的 PostgreSQL 客户端。")
                     .arg(name);
        return false;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!info.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), info.password);
    process.setProcessEnvironment(env);
    // The arguments go as a list, so a database name or file path with spaces or quotes reaches
    // the tool as one argument.
    process.start(tool, args);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("无法启动 %1。").arg(tool);
        return false;
    }
    // Waits with no time limit; standard output and error are read only after the process has
    // ended.
    process.waitForFinished(-1);
    // The output is filled even when the tool then fails; callers that need no output pass null.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // A crash or any non-zero exit code counts as failure and is reported with the trimmed
    // standard error.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 执行失败：%2")
                     .arg(name, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

bool backupSqlite(TDBAction* db, const QString& file, QString* error) {
    // SQLite will not run VACUUM inside an open transaction, so this refusal comes before any file
    // work.
    if (db->InTransaction()) {
        *error = QStringLiteral("事务进行中，不能备份。");
        return false;
    }
    // canonicalFilePath is empty for a file that does not exist, so this check only fires when the
    // chosen file already exists and resolves, through links or relative parts, to the live
    // database file.
    const QString source = QFileInfo(db->ConnectionInfo().sqliteFile()).canonicalFilePath();
    if (!source.isEmpty() && QFileInfo(file).canonicalFilePath() == source) {
        *error = QStringLiteral("备份文件不能是正在使用的数据库文件本身。");
        return false;
    }
    // VACUUM INTO fails when its target exists, and the fresh part name gives it a new file; the
    // real target is replaced only afterwards.
    const QString part = partFileBeside(file);
    try {
        // One read transaction: a consistent copy while others write.
        db->Exec(QStringLiteral("VACUUM INTO ?"), {part});
    } catch (const TDbError& e) {
        // A half-written part file is removed before the engine's message is reported.
        QFile::remove(part);
        *error = e.message();
        return false;
    }
    return replaceWith(part, file, error);
}

bool backupPostgres(TDBAction* db, const QString& file, QString* error) {
    const QString part = partFileBeside(file);
    // The custom format is the one that pg_restore --list and pg_restore read back in the check
    // and restore below.
    QStringList args{"--format=custom", "--file", part};
    args += pgConnectionArgs(db->ConnectionInfo());
    if (!runPgTool(QStringLiteral("pg_dump"), args, db->ConnectionInfo(), nullptr, error)) {
        // pg_dump may have created the part before it failed, so the part is removed.
        QFile::remove(part);
        return false;
    }
    return replaceWith(part, file, error);
}

// An SQLite file opened read-only under its own connection name.
class SqliteFileReader {
public:
    explicit SqliteFileReader(const QString& file)
        : m_name("vn_backup_check_" + QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // The file is opened read-only, so checking it never changes it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
    }
    ~SqliteFileReader() {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool open() const { return m_open; }
    // The first column of every row; false when the statement fails.
    bool column(const QString& sql, QStringList* values) const {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql))
            return false;
        while (q.next())
            *values << q.value(0).toString();
        return true;
    }

private:
    QString m_name;
    bool m_open = false;
};

// Returns true at the first core table, in kCoreTables order, that no present name matches; a
// case-insensitive match is either the whole name or a name ending in a space and that table, so
// "x app_user" counts as APP_User.
bool missingCoreTable(const QStringList& present, QString* missing) {
    for (const QString& t : kCoreTables) {
        bool found = false;
        for (const QString& p : present)
            found =
                found || p.compare(t, Qt::CaseInsensitive) == 0 || p.endsWith(" " + t, Qt::CaseInsensitive);
        if (!found) {
            *missing = t;
            return true;
        }
    }
    return false;
}

bool checkSqliteFile(const QString& file, QString* error) {
    // A missing or zero-byte file is refused before any connection is opened.
    if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0) {
        *error = QStringLiteral("备份文件 %1 不存在或是空的。").arg(file);
        return false;
    }
    SqliteFileReader reader(file);
    QStringList check, tables;
    // A failed open, or a failure of either statement, means the file is not an SQLite database;
    // the tests stop at the first failure.
    if (!reader.open() || !reader.column(QStringLiteral("PRAGMA integrity_check"), &check) ||
        !reader.column(QStringLiteral("select name from sqlite_master where type='table'"), &tables)) {
        *error = QStringLiteral("文件 %1 不是 SQLite 数据库备份。").arg(file);
        return false;
    }
    // integrity_check returns the single row "ok" for a sound file and otherwise one row per
    // problem, and all of those rows go into the message.
    if (check.value(0) != QLatin1String("ok")) {
        *error = QStringLiteral("备份文件已损坏（完整性检查：%1）。").arg(check.join(QStringLiteral("；")));
        return false;
    }
    QString missing;
    if (missingCoreTable(tables, &missing)) {
        *error = QStringLiteral("备份文件中缺少数据表 %1，它不是本系统的备份。").arg(missing);
        return false;
    }
    return true;
}

bool checkPostgresFile(const QString& file, QString* error) {
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("备份文件 %1 不存在。").arg(file);
        return false;
    }
    QString listing;
    // pg_restore --list reads only the file, so empty connection details are passed.
    DbConnectionInfo none;
    if (!runPgTool(QStringLiteral("pg_restore"), {"--list", file}, none, &listing, error)) {
        *error = QStringLiteral("文件 %1 不是可读的 PostgreSQL 备份。\n").arg(file) + *error;
        return false;
    }
    QStringList tables;
    // For each line containing " TABLE DATA ", the second-to-last space-separated field is taken
    // as the table name.
    for (const QString& line : listing.split('\n'))
        if (line.contains(QLatin1String(" TABLE DATA ")))
            tables << line.section(' ', -2, -2);
    QString missing;
    if (missingCoreTable(tables, &missing)) {
        *error = QStringLiteral("备份文件中缺少数据表 %1，它不是本系统的备份。").arg(missing);
        return false;
    }
    return true;
}

bool restoreSqlite(const DbConnectionInfo& target, const QString& file, QString* error) {
    const QString path = target.sqliteFile();
    // The target's folder is created first, because the copy into it fails without it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString part = partFileBeside(path);
    // The backup is copied beside the target, not over it, and that copy is what gets checked, so
    // the target changes only after a verified copy exists.
    if (!QFile::copy(file, part)) {
        *error = QStringLiteral("无法在 %1 写入数据库文件。").arg(QFileInfo(path).absolutePath());
        return false;
    }
    if (!checkSqliteFile(part, error)) {
        QFile::remove(part);
        return false;
    }
    // The target is empty (checked), so its journal files hold nothing.
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    return replaceWith(part, path, error);
}

bool restorePostgres(const DbConnectionInfo& target, const QString& file, QString* error) {
    // With --single-transaction and --exit-on-error the first error stops pg_restore and nothing
    // it loaded stays; --no-owner and --no-privileges skip ownership and grant statements, so the
    // restoring user need not match the users of the dumped server.
    QStringList args{"--single-transaction", "--exit-on-error", "--no-owner", "--no-privileges"};
    args += pgConnectionArgs(target);
    // The backup file goes last, after all options.
    args << file;
    return runPgTool(QStringLiteral("pg_restore"), args, target, nullptr, error);
}

} // namespace

// The current date as eight digits, then 备份, then .dump for PostgreSQL and .db for every other
// engine.
QString ProposedFileName(SqlDialect::Engine engine) {
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("备份") +
           (engine == SqlDialect::PostgreSQL ? QStringLiteral(".dump") : QStringLiteral(".db"));
}

bool Backup(TDBAction* db, const QString& file, QString* error) {
    // A blank or whitespace-only name is refused before any engine work.
    if (file.trimmed().isEmpty()) {
        *error = QStringLiteral("没有指定备份文件。");
        return false;
    }
    // Any engine other than PostgreSQL takes the SQLite path.
    if (db->Dialect().engine() == SqlDialect::PostgreSQL)
        return backupPostgres(db, file, error);
    return backupSqlite(db, file, error);
}

bool CheckBackupFile(SqlDialect::Engine engine, const QString& file, QString* error) {
    return engine == SqlDialect::PostgreSQL ? checkPostgresFile(file, error) : checkSqliteFile(file, error);
}

bool TargetIsEmpty(const DbConnectionInfo& target, QString* error) {
    // A missing or zero-byte SQLite file counts as empty without opening a connection.
    if (target.engine == SqlDialect::SQLite) {
        const QFileInfo f(target.sqliteFile());
        if (!f.exists() || f.size() == 0)
            return true;
    }
    // Otherwise the database is opened and its table list queried; a single row is enough to
    // refuse.
    TDBAction db;
    QString openError;
    if (!db.Open(target, &openError)) {
        *error = QStringLiteral("无法连接目标数据库：") + openError;
        return false;
    }
    TVnQuery tables;
    try {
        db.Query(db.Dialect().listTablesSql(), {}, tables);
    } catch (const TDbError& e) {
        *error = e.message();
        return false;
    }
    if (!tables.IsEmpty()) {
        *error = QStringLiteral("目标数据库中已有数据表，拒绝恢复：恢复只能在空的数据库中进行"
                                "（新的程序目录或新建的空数据库），已有的数据不会被覆盖。");
        return false;
    }
    return true;
}

bool Restore(const DbConnectionInfo& target, const QString& file, QString* error) {
    // The file is checked before the target, so a bad file is reported even against a non-empty
    // target; both checks run before anything is written.
    if (!CheckBackupFile(target.engine, file, error) || !TargetIsEmpty(target, error))
        return false;
    if (target.engine == SqlDialect::PostgreSQL)
        return restorePostgres(target, file, error);
    return restoreSqlite(target, file, error);
}

} // namespace DbBackup
