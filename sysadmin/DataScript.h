#pragma once
#include "VnSoftSystemExport.h"
#include <QString>
#include <QStringList>

class TDBAction;
class TVnQuery;
class SqlDialect;

// Typed scripts of the data viewer and the statements it generates from rows.
namespace DataScript {
// Splits a script into statements at ";" outside quoted text ('…', "…",
// PostgreSQL $tag$…$tag$) and comments (-- and /* */). Comments are left
// out; empty statements are dropped.
VNSOFTSYSTEM_EXPORT QStringList SplitStatements(const QString& script);
// Runs every statement of the script in ONE transaction: all or nothing.
// False with the reason in *error (nothing changed). Scripts that steer the
// transaction themselves (begin, commit, rollback, savepoint) are refused.
VNSOFTSYSTEM_EXPORT bool RunInOneTransaction(TDBAction* db, const QString& script, QString* error);
// "insert into T(c1,c2) values(v1,v2)" for one row of the result; every
// value through SqlValue (text untrimmed, quotes doubled; NULL as null).
// Empty when the table or a column name is not a plain identifier.
VNSOFTSYSTEM_EXPORT QString InsertStatement(const SqlDialect& dialect, const QString& table,
                                            const TVnQuery& rows, int row);
// "delete from T where c1=v1" keyed by the first column (is null for NULL).
VNSOFTSYSTEM_EXPORT QString DeleteStatement(const SqlDialect& dialect, const QString& table,
                                            const TVnQuery& rows, int row);
// A value as statement text: null, a number, a quoted text or a blob.
VNSOFTSYSTEM_EXPORT QString ValueLiteral(const SqlDialect& dialect, const QVariant& value);
} // namespace DataScript
