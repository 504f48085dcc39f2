#pragma once
#include "SqlDialect.h"
#include "VnDbExport.h"
#include <QString>

// What a connection needs. Stored in Config.ini, section "VNCONSET": the
// key "CONTYPE" holds the engine name (enciphered) and the key named after
// the engine holds the connection string (a secret, see SecretStore).
struct VNDB_EXPORT DbConnectionInfo {
    SqlDialect::Engine engine = SqlDialect::SQLite;
    QString database; // SQLite: file (relative to the program home); PostgreSQL: database name
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString options;

    // "Engine=SQLite;Database=vndesk.db" or
    // "Engine=PostgreSQL;Host=h;Port=5432;Database=d;User=u;Password=p"
    QString toConnectionString() const;
    static bool fromConnectionString(const QString& text, DbConnectionInfo* info);
    // postgresql://user:pw@host:port/db, or a file path for SQLite.
    static bool fromUrl(const QString& url, DbConnectionInfo* info);
    // Absolute path of the SQLite file.
    QString sqliteFile() const;

    bool saveToConfig() const;
    static bool loadFromConfig(DbConnectionInfo* info);
};
