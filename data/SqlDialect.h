#pragma once
#include "VnDbExport.h"
#include <QDateTime>
#include <QString>

// Everything that differs between the two engines lives here; no caller
// tests the engine itself.
class VNDB_EXPORT SqlDialect {
public:
    enum Engine { SQLite, PostgreSQL };
    explicit SqlDialect(Engine engine = SQLite) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    // The "DBMS Name" of the connection: "SQLite" or "PostgreSQL".
    QString name() const;
    static bool engineFromName(const QString& name, Engine* engine);
    // Qt Sql driver name.
    QString driver() const;

    // Date literals, quoted with "'" on both engines.
    QString dateLiteral(const QDateTime& value) const;
    QString dateTimeLiteral(const QDateTime& value) const;
    QString serverTimeSql() const;
    // The server's date as an expression, stored as dateLiteral stores a date.
    QString currentDateSql() const;
    // Starts a write transaction that holds the write lock from its first statement.
    QString beginSql() const;
    // Whether transaction statements (begin, commit, savepoints) can be kept
    // prepared: PostgreSQL's PREPARE takes only queries and data changes.
    bool preparesTransactionStatements() const;
    // The start of an insert or update of many rows in one statement, inside a
    // transaction that is rolled back whole when a statement fails. On SQLite
    // "or fail" spares the statement its undo copy of every page it changes
    // (a statement journal that grows with the indexes it writes into); a
    // failed statement then keeps the rows before the failure until the
    // rollback.
    QString insertManyRows() const; // "insert ... into"
    QString updateManyRows() const; // "update ..."
    // Appended to a SELECT that must lock the rows it reads (empty on SQLite,
    // whose write transaction already excludes other writers).
    QString forUpdate() const;
    // The same for the rows of one table of a join only (its alias).
    QString forUpdateOf(const QString& alias) const;
    // Statement setting how long a statement of this session waits for a lock
    // held by another connection before it fails as busy (SQLite's busy
    // timeout, PostgreSQL's lock_timeout), so both engines give up alike.
    QString lockWaitSql(int milliseconds) const;
    // Equality / LIKE that ignores letter case, the same way on both engines;
    // a column of any type is compared as text.
    QString equalsIgnoreCase(const QString& expr, const QString& sqlValue) const;
    QString likeIgnoreCase(const QString& expr, const QString& sqlPattern) const;
    // Statements that (re)create a temporary view for this connection.
    QStringList createTempView(const QString& name, const QString& select) const;
    // Statement that removes such a view again (nothing when it is gone).
    QString dropTempView(const QString& name) const;
    // Switches the connection to read-only (on) and back: later statements
    // outside an explicit transaction cannot change data.
    QString readOnlySql(bool on) const;
    // Expression casting a column to text (for LIKE on numbers and dates).
    QString castText(const QString& expr) const;
    // Statement listing the user tables of the database, one column "name".
    QString listTablesSql() const;
    // Whether a failed statement's error text says a unique index refused
    // the row (SQLite "UNIQUE constraint failed", PostgreSQL 23505).
    bool isUniqueViolation(const QString& errorText) const;
    // Statement listing the user tables and views: columns "name" and "kind"
    // ('TABLE' or 'VIEW'), tables first, each group by name.
    QString listTablesAndViewsSql() const;
    // Statement listing the columns of one table or view in their order; one
    // bound parameter, the name (any letter case). Columns "name" and "type"
    // (the declared type, with its length where one is declared).
    QString listColumnsSql() const;
    // Statement giving a view's defining text (column "definition"); one bound
    // parameter, the view's name. No row for a table.
    QString viewDefinitionSql() const;
    // A blob value written into statement text (generated scripts).
    QString blobLiteral(const QByteArray& bytes) const;

private:
    Engine m_engine;
};
