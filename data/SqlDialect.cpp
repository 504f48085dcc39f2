/*
 * Turns each piece of SQL that differs between the engines into text for the engine held in
 * m_engine, which is set once at construction. Every method depends only on that engine and its
 * arguments, and callers splice or run what it returns. Date literals go through SqlValue, so both
 * engines store dates as the same quoted text. engineFromName maps a configured name to an Engine
 * for constructing the dialect.
 */
#include "SqlDialect.h"
#include "SqlValue.h"

QString SqlDialect::name() const {
    return m_engine == PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

// Ignores letter case and surrounding blanks and also accepts "postgres". On an unknown name it
// returns false and leaves *engine unchanged, so a caller can keep its default. engine must point
// to a variable.
bool SqlDialect::engineFromName(const QString& name, Engine* engine) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("sqlite"))
        *engine = SQLite;
    else if (n == QLatin1String("postgresql") || n == QLatin1String("postgres"))
        *engine = PostgreSQL;
    else
        return false;
    return true;
}

QString SqlDialect::driver() const {
    return m_engine == PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

// Only the date part reaches the literal, so any time of day is dropped.
QString SqlDialect::dateLiteral(const QDateTime& value) const {
    return SqlValue::Date(value.date());
}

// A value exactly at midnight is written as a date alone, so it matches what dateLiteral stores.
// Any other time, even one second past midnight, gets the full 'yyyy-MM-dd HH:mm:ss' form.
QString SqlDialect::dateTimeLiteral(const QDateTime& value) const {
    if (value.time() == QTime(0, 0, 0))
        return SqlValue::Date(value.date());
    return SqlValue::DateTime(value);
}

// Both statements return local time to whole seconds in a column named NowTime. The (0) precision
// drops PostgreSQL's fractional seconds, matching SQLite's datetime().
QString SqlDialect::serverTimeSql() const {
    return m_engine == PostgreSQL ? QStringLiteral("select localtimestamp(0) as NowTime")
                                  : QStringLiteral("select datetime('now','localtime') as NowTime");
}

QString SqlDialect::currentDateSql() const {
    return m_engine == PostgreSQL ? QStringLiteral("current_date")
                                  : QStringLiteral("date('now','localtime')");
}

bool SqlDialect::preparesTransactionStatements() const {
    return m_engine == SQLite;
}

// BEGIN IMMEDIATE makes SQLite take its write lock at BEGIN rather than at the first write.
// PostgreSQL locks rows as statements touch them, and forUpdate covers reads that must lock.
QString SqlDialect::beginSql() const {
    return m_engine == PostgreSQL ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

// Only the conflict clause differs. The caller appends the table and the rest, as in "insert or
// fail into T (...)".
QString SqlDialect::insertManyRows() const {
    return m_engine == PostgreSQL ? QStringLiteral("insert into") : QStringLiteral("insert or fail into");
}

QString SqlDialect::updateManyRows() const {
    return m_engine == PostgreSQL ? QStringLiteral("update") : QStringLiteral("update or fail");
}

// The leading space lets the text be appended directly after a SELECT.
QString SqlDialect::forUpdate() const {
    return m_engine == PostgreSQL ? QStringLiteral(" for update") : QString();
}

QString SqlDialect::forUpdateOf(const QString& alias) const {
    return m_engine == PostgreSQL ? " for update of " + alias : QString();
}

QString SqlDialect::lockWaitSql(int milliseconds) const {
    return m_engine == PostgreSQL ? QStringLiteral("set lock_timeout = %1").arg(milliseconds)
                                  : QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds);
}

QString SqlDialect::equalsIgnoreCase(const QString& expr, const QString& sqlValue) const {
    // The column as text: PostgreSQL has no lower() of a number or a date.
    return "lower(" + castText(expr) + ")=lower(" + sqlValue + ")";
}

// Backslash is the escape character, the one SqlValue::LikeEscaped inserts. sqlPattern is SQL
// text, either a quoted literal or a placeholder. Both sides are lowered, so the pattern 'AB%'
// finds "abc".
QString SqlDialect::likeIgnoreCase(const QString& expr, const QString& sqlPattern) const {
    return "lower(" + castText(expr) + ") like lower(" + sqlPattern + ") escape '\\'";
}

// The drop runs first and must be executed before the create, so the list has to be run in order.
// The pg_temp or temp schema prefix limits the drop to this connection's temporary views, so a
// permanent view with the same name is left alone.
QStringList SqlDialect::createTempView(const QString& name, const QString& select) const {
    if (m_engine == PostgreSQL)
        return {"drop view if exists pg_temp." + name, "create temp view " + name + " as " + select};
    return {"drop view if exists temp." + name, "create temp view " + name + " as " + select};
}

QString SqlDialect::dropTempView(const QString& name) const {
    return (m_engine == PostgreSQL ? "drop view if exists pg_temp." : "drop view if exists temp.") + name;
}

// PostgreSQL changes the session's default for transactions that start later, while SQLite's
// query_only refuses changes on the connection.
QString SqlDialect::readOnlySql(bool on) const {
    if (m_engine == PostgreSQL)
        return on ? QStringLiteral("set session characteristics as transaction read only")
                  : QStringLiteral("set session characteristics as transaction read write");
    return on ? QStringLiteral("PRAGMA query_only=ON") : QStringLiteral("PRAGMA query_only=OFF");
}

// SQLite already lowers and compares any value as text, so the expression passes through
// unchanged.
QString SqlDialect::castText(const QString& expr) const {
    return m_engine == PostgreSQL ? "cast(" + expr + " as text)" : expr;
}

QString SqlDialect::listTablesSql() const {
    if (m_engine == PostgreSQL)
        return QStringLiteral("select table_name as name from information_schema.tables "
                              "where table_schema=current_schema() order by table_name");
    return QStringLiteral("select name from sqlite_master where type in ('table','view') "
                          "and name not like 'sqlite_%' order by name");
}

// Decides from the message text alone: on PostgreSQL either the SQLSTATE 23505 or its
// duplicate-key wording, on SQLite the constraint message.
bool SqlDialect::isUniqueViolation(const QString& errorText) const {
    if (m_engine == PostgreSQL)
        return errorText.contains(QLatin1String("23505")) ||
               errorText.contains(QLatin1String("duplicate key value"), Qt::CaseInsensitive);
    return errorText.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

// Both branches map the engine's own kind to 'TABLE' or 'VIEW', so ordering by kind puts tables
// first.
QString SqlDialect::listTablesAndViewsSql() const {
    if (m_engine == PostgreSQL)
        return QStringLiteral("select table_name as name, case when table_type='VIEW' then 'VIEW' else "
                              "'TABLE' end as kind from information_schema.tables where "
                              "table_schema=current_schema() and table_type in ('BASE TABLE','VIEW') "
                              "order by kind, table_name");
    return QStringLiteral("select name, case when type='view' then 'VIEW' else 'TABLE' end as kind "
                          "from sqlite_master where type in ('table','view') and name not like "
                          "'sqlite_%' order by kind, name");
}

// PostgreSQL appends the declared length, as in "character varying(20)", and leaves types without
// one bare, such as "integer". Its name is compared with lower() on both sides.
QString SqlDialect::listColumnsSql() const {
    if (m_engine == PostgreSQL)
        return QStringLiteral("select column_name as name, case when character_maximum_length is null "
                              "then data_type else data_type || '(' || character_maximum_length || ')' "
                              "end as type from information_schema.columns where "
                              "table_schema=current_schema() and lower(table_name)=lower(?) "
                              "order by ordinal_position");
    return QStringLiteral("select name, type from pragma_table_info(?) order by cid");
}

// Both engines search only among views and ignore letter case, so a table name returns no row.
// PostgreSQL returns the pretty-printed body, SQLite the stored CREATE VIEW text.
QString SqlDialect::viewDefinitionSql() const {
    if (m_engine == PostgreSQL)
        return QStringLiteral("select pg_get_viewdef(c.oid, true) as definition from pg_class c "
                              "join pg_namespace n on n.oid=c.relnamespace where c.relkind='v' and "
                              "n.nspname=current_schema() and lower(c.relname)=lower(?)");
    return QStringLiteral("select sql as definition from sqlite_master where type='view' and "
                          "lower(name)=lower(?)");
}

// toHex yields only lowercase hex digits, which need no escaping inside the quotes. The bytes 0x01
// 0xAB give X'01ab' on SQLite and decode('01ab','hex') on PostgreSQL.
QString SqlDialect::blobLiteral(const QByteArray& bytes) const {
    const QString hex = QString::fromLatin1(bytes.toHex());
    if (m_engine == PostgreSQL)
        return "decode('" + hex + "','hex')";
    return "X'" + hex + "'";
}
