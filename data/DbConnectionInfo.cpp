/*
 * Converts connection settings to and from a semicolon-separated Key=Value text and a URL, and
 * keeps them in Config.ini. saveToConfig writes the sealed password under its own key first, then
 * the enciphered engine name, then the connection string without its password. loadFromConfig
 * reads the engine name, then the connection string, then the password. It also accepts a
 * connection string enciphered whole, and the separate password key replaces any password found
 * inside it. Each refusal of loadFromConfig goes through refuse, so *problem receives a reason for
 * the user and the result is false.
 */
#include "DbConnectionInfo.h"
#include "IniInfo.h"
#include "Md5.h"
#include "SecretStore.h"
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Backslashes are doubled before semicolons are escaped, so the backslashes added for semicolons
// are not doubled again; e.g. a;b\c is written a\;b\\c, and splitPairs reads it back as a;b\c.
QString escaped(QString v) {
    return v.replace('\\', "\\\\").replace(';', "\\;");
}

// A backslash takes the next character literally and a bare semicolon ends a part; a trailing lone
// backslash is dropped. Each part splits at its first '=', so values may hold '='. The key is
// trimmed and lower-cased, the value is kept as is, and a part with nothing before '=' is skipped.
QList<QPair<QString, QString>> splitPairs(const QString& text) {
    QList<QPair<QString, QString>> pairs;
    QString cur;
    bool esc = false;
    QStringList parts;
    for (QChar c : text) {
        if (esc) {
            cur += c;
            esc = false;
        } else if (c == '\\') {
            esc = true;
        } else if (c == ';') {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << cur;
    for (const QString& p : parts) {
        const int eq = p.indexOf('=');
        if (eq > 0)
            pairs.append({p.left(eq).trimmed().toLower(), p.mid(eq + 1)});
    }
    return pairs;
}

const QString kSection = QStringLiteral("VNCONSET");
const QString kPasswordKey = QStringLiteral("PASSWORD");

QString connectAgain() {
    return "请重新设置连接：vnadmin " + IniInfo::HomeArgument() +
           " connect --engine sqlite|postgresql --database 文件或URL（PostgreSQL 口令取自环境变量 "
           "VNDESK_PG_PASSWORD，或在终端询问）。";
}

bool refuse(QString* problem, const QString& text) {
    if (problem)
        *problem = text;
    return false;
}

bool unsealable(QString* problem) {
    return refuse(problem,
                  "数据库连接设置是用另一个系统用户或另一台电脑的密钥加密的，当前用户打不开（密钥文件 " +
                      SecretStore::keyFilePath() + "）。" + connectAgain());
}

// Written whole by earlier versions: sealed ("sb1:") or legacy hex pairs.
bool isEnciphered(const QString& stored) {
    // A plain string from toConnectionString starts with Engine=, and '=' is no hex digit, so such
    // a string never matches this pattern and is not deciphered.
    static const QRegularExpression hexPairs(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    return SecretStore::isSealed(stored) || hexPairs.match(stored).hasMatch();
}

} // namespace

QString DbConnectionInfo::toConnectionString() const {
    QString s = "Engine=" + SqlDialect(engine).name() + ";Database=" + escaped(database);
    if (engine == SqlDialect::PostgreSQL) {
        s += ";Host=" + escaped(host) + ";Port=" + QString::number(port) + ";User=" + escaped(user) +
             ";Password=" + escaped(password);
    }
    if (!options.isEmpty())
        s += ";Options=" + escaped(options);
    return s;
}

bool DbConnectionInfo::fromConnectionString(const QString& text, DbConnectionInfo* info) {
    DbConnectionInfo r;
    bool haveEngine = false;
    // Unknown keys are ignored and a repeated key keeps its last value; a port that is not a
    // number becomes 0 through toInt.
    for (const auto& [key, value] : splitPairs(text)) {
        if (key == "engine")
            haveEngine = SqlDialect::engineFromName(value, &r.engine);
        else if (key == "database")
            r.database = value;
        else if (key == "host")
            r.host = value;
        else if (key == "port")
            r.port = value.toInt();
        else if (key == "user")
            r.user = value;
        else if (key == "password")
            r.password = value;
        else if (key == "options")
            r.options = value;
    }
    // On failure *info is left untouched, so the caller keeps whatever it held before.
    if (!haveEngine || r.database.isEmpty())
        return false;
    *info = r;
    return true;
}

bool DbConnectionInfo::fromUrl(const QString& url, DbConnectionInfo* info) {
    if (url.startsWith("postgres://") || url.startsWith("postgresql://")) {
        const QUrl u(url);
        if (!u.isValid() || u.path().size() < 2)
            return false;
        DbConnectionInfo r;
        r.engine = SqlDialect::PostgreSQL;
        r.host = u.host().isEmpty() ? QStringLiteral("localhost") : u.host();
        r.port = u.port(5432);
        r.user = u.userName();
        r.password = u.password();
        r.database = u.path().mid(1);
        *info = r;
        return true;
    }
    if (url.isEmpty())
        return false;
    DbConnectionInfo r;
    r.engine = SqlDialect::SQLite;
    // Any other non-empty text is taken as a SQLite file. The optional sqlite: prefix is seven
    // characters long, so sqlite:vndesk.db gives vndesk.db.
    r.database = url.startsWith("sqlite:") ? url.mid(7) : url;
    *info = r;
    return true;
}

QString DbConnectionInfo::sqliteFile() const {
    if (QDir::isAbsolutePath(database))
        return database;
    // A relative name is joined to AppPath by plain concatenation, with no separator inserted.
    return IniInfo::AppPath() + database;
}

bool DbConnectionInfo::saveToConfig() const {
    const QString type = SqlDialect(engine).name();
    const QString ini = IniInfo::ConfigIni();
    DbConnectionInfo withoutPassword = *this;
    withoutPassword.password.clear();
    // An empty password removes any stored one, so no old secret is left behind.
    if (password.isEmpty()) {
        if (!IniInfo::DeleteKey(ini, kSection, kPasswordKey))
            return false;
    } else {
        bool sealed = false;
        const QString stored = SecretStore::encrypt(password, &sealed);
        // If SecretStore cannot seal the password, the function returns before anything else is
        // written, so the password is never stored unsealed and the other keys keep their previous
        // values.
        if (!sealed || !IniInfo::WriteString(ini, kSection, kPasswordKey, stored))
            return false;
    }
    return IniInfo::WriteString(ini, kSection, "CONTYPE", Md5::GetEncryptStr(type, Md5::GetMyKey())) &&
           IniInfo::WriteString(ini, kSection, type, withoutPassword.toConnectionString());
}

bool DbConnectionInfo::loadFromConfig(DbConnectionInfo* info, QString* problem) {
    const QString ini = IniInfo::ConfigIni();
    const QString key = Md5::GetMyKey();
    const QString stored = IniInfo::ReadString(ini, kSection, "CONTYPE");
    if (stored.isEmpty())
        return refuse(problem, "没有数据库连接设置（" + ini + "）。新建安装：vnadmin " +
                                   IniInfo::HomeArgument() + " init；连接已有的数据库：vnadmin " +
                                   IniInfo::HomeArgument() + " connect。");
    // An odd-length value is never passed to GetDecryptStr. It yields an empty name, which
    // engineFromName rejects, and the settings are reported as damaged.
    const QString type = stored.size() % 2 == 0 ? Md5::GetDecryptStr(stored, key) : QString();
    SqlDialect::Engine engine = SqlDialect::SQLite;
    if (!SqlDialect::engineFromName(type, &engine))
        return refuse(problem, "数据库连接设置已损坏（" + ini + "）。" + connectAgain());
    QString conn = IniInfo::ReadString(ini, kSection, type);
    if (isEnciphered(conn)) {
        bool ok = false;
        conn = SecretStore::decrypt(conn, key, &ok);
        if (!ok)
            return unsealable(problem);
    }
    DbConnectionInfo r;
    if (!fromConnectionString(conn, &r))
        return refuse(problem, "数据库连接设置不完整（" + ini + "）。" + connectAgain());
    // The separate password key, when present, overrides any password carried in a connection
    // string enciphered whole.
    const QString sealedPassword = IniInfo::ReadString(ini, kSection, kPasswordKey);
    if (!sealedPassword.isEmpty()) {
        bool ok = false;
        r.password = SecretStore::decrypt(sealedPassword, key, &ok);
        if (!ok)
            return unsealable(problem);
    }
    *info = r;
    return true;
}
