#pragma once
#include "DbConnectionInfo.h"
#include "DbError.h"
#include "SqlDialect.h"
#include "VnDbExport.h"
#include "VnQuery.h"
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class QWidget;

// The one database connection of the program and the service through which
// every part reads and writes the database.
//
// Reading results: GetSerData leaves its result in AdoQrTool(), read at once
// with First/Next/Eof/FieldByName; a caller that needs its result to outlive
// the next call uses its own TVnQuery with SelectTable or Query.
// Writing: statements that carry values use bound parameters (Exec/Query) or
// SqlValue::Quoted; several statements go inside one TDbTransaction.
class VNDB_EXPORT TDBAction {
public:
    TDBAction();
    ~TDBAction();
    TDBAction(const TDBAction&) = delete;
    TDBAction& operator=(const TDBAction&) = delete;

    // Opens the connection stored in Config.ini ("VNCONSET"); false on any
    // failure, with a Chinese reason in *error where one is known. A missing
    // or empty SQLite file is refused, never started as a new database.
    bool TestConnect(QString* error = nullptr);
    bool Open(const DbConnectionInfo& info, QString* error = nullptr);
    void Close();
    bool IsOpen() const;
    // Grows each time a session starts (open or reconnect): temporary views
    // and session settings made under an older number are gone.
    int ConnectionGeneration() const { return m_generation; }
    // Called at the start of every session (open, reconnect) to re-create
    // what a part keeps in the session, such as a temporary view; runs before
    // a failed read is retried. The id removes it again.
    int AddSessionHandler(std::function<void()> handler);
    void RemoveSessionHandler(int id);
    const DbConnectionInfo& ConnectionInfo() const { return m_info; }
    const SqlDialect& Dialect() const { return m_dialect; }
    // "DBMS Name": "SQLite" or "PostgreSQL".
    QString DbmsName() const { return m_dialect.name(); }
    QSqlDatabase Database() const;

    TVnQuery& AdoQrTool() { return m_adoQrTool; }

    // Replaces "$SOFT_DATA." (any letter case) by the table prefix.
    static QString ApplyPrefix(const QString& sql);
    static QString Prefix();

    // Runs a statement that returns no rows; throws TDbError on failure.
    int ExecuteSQL(const QString& sql);
    // With useTransaction: inside its own transaction; on failure shows
    // "对不起,数据保存失败!\n" + statement, rolls back and yields -1.
    int ExecuteSQL(const QString& sql, bool useTransaction);
    // Opens the caller's query; false (with a message) on failure.
    bool SelectTable(const QString& sql, TVnQuery* query);
    // Opens the shared result set AdoQrTool; it is cleared on any failure and a
    // failed statement throws TDbError. Reads are retried once after a
    // reconnect only when the connection itself broke (outside a transaction).
    void GetSerData(const QString& sql);

    // Bound-parameter forms used by services; they throw TDbError.
    int Exec(const QString& sql, const QVariantList& params = {});
    void Query(const QString& sql, const QVariantList& params, TVnQuery& out);
    TVnField ScalarQuery(const QString& sql, const QVariantList& params = {});
    // A write that hands back one value ("update … returning"), logged as a
    // write; null when it changed no row. One round trip instead of two.
    TVnField ExecScalar(const QString& sql, const QVariantList& params);
    // Typed SQL where running it is the job (data viewer, command line):
    // rows land in `out` when the statement returns any; the result is the
    // number of rows changed otherwise. Throws TDbError.
    int ExecuteTyped(const QString& sql, TVnQuery& out);

    QString GetTbId(const QString& table, const QString& idColumn);
    // Sets every counter to its table's max()+1, with the counters locked;
    // throws TDbError (nothing changed) when a row names no plain table/column.
    void CheckAllIdData();
    // Letters, digits and "_", not starting with a digit.
    static bool IsPlainIdentifier(const QString& name);
    bool CheckSameValue(const QString& table, const QString& field, const QString& value);
    bool CheckTbHaveData(const QString& table, const QString& field, const QString& value);
    QString GetFileValue(const QString& table, const QString& field, const QString& condition);
    QStringList GetDbFileValueToItems(const QString& table, const QString& field, const QString& condition);
    // The common-words dialog for a word type: the checked phrases joined by
    // "\", empty when cancelled.
    QString GetCommonWord(const QString& wordType);
    QDateTime GetServerTime();
    QString FormatDate(const QDateTime& value) const;
    QString FormatDate(const QDate& value) const { return FormatDate(QDateTime(value, QTime(0, 0))); }
    QString FormatDateTime(const QDateTime& value) const;

    // Stores a file and its extension ("Extension" column) in one row.
    bool SendFileToDatabase(const QString& fileName, const QString& blobColumn, const QString& table,
                            const QString& keyColumn, const QVariant& keyValue);
    // Writes the blob of the query's current row to a file; false when empty.
    bool LoadFileFromDatabase(const TVnQuery& data, const QString& blobColumn, const QString& fileName);
    void ExceptionHandle();

    // The report library, loaded by absolute path for each call; -1 when the
    // library or its export is missing.
    int RunPrnDll(TVnQuery* data, const QString& reportName);
    int RunPrnDll_NoForm(TVnQuery* data, const QString& reportName, bool preview);
    int RunTjbbDll(const QString& reportName);

    // Settings-file SELECTs: true when the text is exactly one query that
    // starts with SELECT or WITH (comments, quoted text and one trailing ";"
    // allowed); otherwise false and the reason in *reason.
    static bool IsSingleSelect(const QString& sql, QString* reason = nullptr);
    // Read-only mode (used through TDbReadOnly): statements outside an
    // explicit transaction cannot change data; it survives a reconnect.
    // Throws TDbError inside a transaction, whose mode is already fixed.
    void BeginReadOnly();
    void EndReadOnly();
    bool ReadOnly() const { return m_readOnly > 0; }

    // Transactions (used through TDbTransaction); nested levels are savepoints,
    // except inside a level begun as `oneUnit`, which the levels inside join:
    // one of them rolled back makes the unit's commit roll back and throw.
    void BeginTransaction(bool oneUnit = false);
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return m_depth > 0; }

private:
    bool ensureOpen();
    bool startSession(QString* error);
    bool connectionBroken();
    bool reconnectIfBroken();
    bool reconnect();
    // Statements with parameters, and any with `keep`, stay prepared per connection.
    std::shared_ptr<QSqlQuery> prepared(const QString& sql, const QVariantList& params, QString* error,
                                        bool keep = false);
    void noteError(const QSqlError& sqlError, QString* error);
    TDbError driverError(const QString& error, const QString& sql) const;
    // Runs a statement; one that returns no rows goes to the statement log.
    void runStatement(const QString& sql, const QVariantList& params, TVnQuery* out, int* affected,
                      bool write = false);
    // Transaction and mode statements: never logged.
    void runControl(const QString& sql);
    void readWithRetry(const QString& sql, const QVariantList& params, TVnQuery* out);
    bool inUnit() const;
    void endUnitAt(int depth);
    void writeStatementLog(const QString& sql, const QVariantList& params);
    bool tryUnderSavepoint(const QString& sql, const QVariantList& params);

    QString m_connectionName;
    DbConnectionInfo m_info;
    SqlDialect m_dialect;
    TVnQuery m_adoQrTool;
    int m_depth = 0;
    int m_unitDepth = 0; // level begun as one unit (0: none)
    bool m_unitFailed = false;
    // Whether the open transaction's writes go to the statement log: asked
    // once when it begins, not at every write.
    bool m_transactionLogs = false;
    int m_savepointSeq = 0;
    int m_readOnly = 0;
    int m_generation = 0;
    int m_handlerSeq = 0;
    QList<QPair<int, std::function<void()>>> m_sessionHandlers;
    QSqlError::ErrorType m_lastErrorType = QSqlError::NoError;
    static constexpr int kStatementCacheSize = 256;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
};

// The program's one connection, created before login.
extern VNDB_EXPORT TDBAction* CurDBAction;

// Commits at commit(), rolls back when left without it (an exception or an
// early return). Inside another transaction it is a savepoint, unless that
// one is OneUnit: steps that stand or fall together, whose own transactions
// then take no savepoints and whose failure fails the whole.
class VNDB_EXPORT TDbTransaction {
public:
    enum class Nesting { Savepoints, OneUnit };
    explicit TDbTransaction(TDBAction* db = CurDBAction, Nesting nesting = Nesting::Savepoints);
    ~TDbTransaction();
    void commit();

private:
    TDBAction* m_db;
    bool m_done = false;
};

// One user change in one transaction: true when it was committed. A database
// error rolls it back and is shown once as "对不起,数据保存失败!" with why.
VNDB_EXPORT bool SaveInTransaction(const std::function<void(TDBAction*)>& change,
                                   TDBAction* db = CurDBAction);

// Statements run while it lives cannot change data (settings-file SELECTs).
class VNDB_EXPORT TDbReadOnly {
public:
    explicit TDbReadOnly(TDBAction* db = CurDBAction);
    ~TDbReadOnly();
    TDbReadOnly(const TDbReadOnly&) = delete;
    TDbReadOnly& operator=(const TDbReadOnly&) = delete;

private:
    TDBAction* m_db;
};
