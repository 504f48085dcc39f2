#pragma once
#include "SqlDialect.h"
#include "VnDbExport.h"
#include <QString>

// What a connection needs. Stored in Config.ini, section "VNCONSET": the
// key "CONTYPE" holds the engine name (enciphered), the key named after the
// engine the connection string without its password (a file path or a host
// is no secret, and a home may be shared, copied or moved), and "PASSWORD"
// the PostgreSQL password sealed with the user's key (see SecretStore).
// Connection strings sealed whole by earlier versions are still read.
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
    // False when there is no usable setting; *problem then says why and how
    // to set the connection again (Chinese, for the user).
    static bool loadFromConfig(DbConnectionInfo* info, QString* problem = nullptr);
};
