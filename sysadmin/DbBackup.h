#pragma once
#include "DbConnectionInfo.h"
#include "VnSoftSystemExport.h"
#include <QString>

class TDBAction;

// Backup and restore with the engine's own means: SQLite "VACUUM INTO" with
// the file name bound (a consistent copy of the real database file, also
// while other workstations write), PostgreSQL pg_dump / pg_restore run with
// an argument list and the password in the process environment.
namespace DbBackup {
// "yyyyMMdd备份" with the extension of the engine's backup files.
VNSOFTSYSTEM_EXPORT QString ProposedFileName(SqlDialect::Engine engine);
// Writes the backup of db's database to `file` (replacing it only once the
// backup is complete). False with the reason in *error.
VNSOFTSYSTEM_EXPORT bool Backup(TDBAction* db, const QString& file, QString* error);
// Whether `file` is a readable backup of an installation of this engine.
VNSOFTSYSTEM_EXPORT bool CheckBackupFile(SqlDialect::Engine engine, const QString& file, QString* error);
// Whether the target database holds no table (missing SQLite file: empty).
VNSOFTSYSTEM_EXPORT bool TargetIsEmpty(const DbConnectionInfo& target, QString* error);
// Restores `file` into the empty database `target` names: the file is
// checked first, a database with tables is refused, and a failure leaves
// the target as it was.
VNSOFTSYSTEM_EXPORT bool Restore(const DbConnectionInfo& target, const QString& file, QString* error);
} // namespace DbBackup
