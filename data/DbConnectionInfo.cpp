#include "DbConnectionInfo.h"
#include "IniInfo.h"
#include "Md5.h"
#include "SecretStore.h"
#include <QDir>
#include <QUrl>

namespace {

QString escaped(QString v) {
    return v.replace('\\', "\\\\").replace(';', "\\;");
}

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
    r.database = url.startsWith("sqlite:") ? url.mid(7) : url;
    *info = r;
    return true;
}

QString DbConnectionInfo::sqliteFile() const {
    if (QDir::isAbsolutePath(database))
        return database;
    return IniInfo::AppPath() + database;
}

bool DbConnectionInfo::saveToConfig() const {
    const QString type = SqlDialect(engine).name();
    const QString key = Md5::GetMyKey();
    return IniInfo::WriteString(IniInfo::ConfigIni(), "VNCONSET", "CONTYPE", Md5::GetEncryptStr(type, key)) &&
           IniInfo::WriteString(IniInfo::ConfigIni(), "VNCONSET", type,
                                SecretStore::encrypt(toConnectionString()));
}

bool DbConnectionInfo::loadFromConfig(DbConnectionInfo* info) {
    const QString key = Md5::GetMyKey();
    const QString stored = IniInfo::ReadString(IniInfo::ConfigIni(), "VNCONSET", "CONTYPE");
    if (stored.isEmpty() || stored.size() % 2 != 0)
        return false;
    const QString type = Md5::GetDecryptStr(stored, key);
    if (type.isEmpty())
        return false;
    bool ok = false;
    const QString conn =
        SecretStore::decrypt(IniInfo::ReadString(IniInfo::ConfigIni(), "VNCONSET", type), key, &ok);
    if (!ok)
        return false;
    return fromConnectionString(conn, info);
}
