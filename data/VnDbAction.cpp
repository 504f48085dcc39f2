#include "VnDbAction.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "frm_VnCommonWord.h"
#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

TDBAction* CurDBAction = nullptr;

namespace {

QAtomicInt g_connectionSeq;

const QString kConnectFailed = QStringLiteral("数据库连接失败，请检查网络设置！");

// Length of the quoted text, comment or dollar-quoted string starting at
// `i` (0 when none starts there, -1 when it never ends).
int skippedLength(const QString& sql, int i) {
    const QChar c = sql.at(i);
    const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
        const QChar close = c == u'[' ? QChar(u']') : c;
        for (int j = i + 1; j < sql.size(); ++j) {
            if (sql.at(j) != close)
                continue;
            if (close != u']' && j + 1 < sql.size() && sql.at(j + 1) == close) {
                ++j; // a doubled quote stands for itself
                continue;
            }
            return j + 1 - i;
        }
        return -1;
    }
    if (c == u'-' && next == u'-') {
        const int end = sql.indexOf(u'\n', i);
        return end < 0 ? int(sql.size()) - i : end - i;
    }
    if (c == u'/' && next == u'*') {
        const int end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? -1 : end + 2 - i;
    }
    if (c == u'$') {
        static const QRegularExpression tag(QStringLiteral("\\$([A-Za-z_][A-Za-z0-9_]*)?\\$"));
        const QRegularExpressionMatch m =
            tag.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return 0;
        const int end = sql.indexOf(m.captured(0), i + m.capturedLength(0));
        return end < 0 ? -1 : end + m.capturedLength(0) - i;
    }
    return 0;
}

// Statements that may write a password are never copied into the statement
// log: any statement naming a password, and any insert into APP_User, whose
// values may be given by position.
bool mayWritePassword(const QString& sql) {
    if (sql.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return true;
    static const QRegularExpression userTable(QStringLiteral("app_user\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writesRows(QStringLiteral("\\b(insert|replace|merge|copy)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    return sql.contains(userTable) && sql.contains(writesRows);
}

// A bound value as the quoting helper writes it into statement text.
QString sqlLiteral(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return SqlValue::Integer(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return SqlValue::Number(value.toDouble());
    case QMetaType::QDate:
        return SqlValue::Date(value.toDate());
    case QMetaType::QDateTime:
        return SqlValue::DateTime(value.toDateTime());
    case QMetaType::QByteArray:
        return SqlValue::Quoted(QStringLiteral("<二进制数据 %1 字节>").arg(value.toByteArray().size()));
    default:
        return SqlValue::Quoted(value.toString());
    }
}

// The statement with each "?" placeholder replaced by its bound value.
QString withBoundValues(const QString& sql, const QVariantList& params) {
    if (params.isEmpty())
        return sql;
    QString out;
    int next = 0;
    for (int i = 0; i < sql.size();) {
        const int skip = skippedLength(sql, i);
        if (skip != 0) {
            const int length = skip < 0 ? int(sql.size()) - i : skip;
            out += sql.mid(i, length);
            i += length;
            continue;
        }
        if (sql.at(i) == u'?' && next < params.size())
            out += sqlLiteral(params.at(next++));
        else
            out += sql.at(i);
        ++i;
    }
    return out;
}

// The statement log is on while the option file says so; every write
// outside a transaction asks, a transaction asks once.
bool statementLogOn() {
    return IniInfo::ReadStringCached(IniInfo::OptionListIni(), QStringLiteral("其他设置"),
                                     QStringLiteral("SQL_LOG"), "N") == "Y";
}

// How long a statement waits for another workstation's lock before it fails
// as busy: Config.ini [Database] LockWaitSeconds, 30 by default, at least 1.
int lockWaitMilliseconds() {
    const int seconds = IniInfo::ReadInteger(IniInfo::ConfigIni(), QStringLiteral("Database"),
                                             QStringLiteral("LockWaitSeconds"), 30);
    return std::max(seconds, 1) * 1000;
}

// A SQLite file the program must not open: missing or empty, where SQLite
// would silently start a new database. Empty when the file is fine.
QString sqliteFileProblem(const QString& file) {
    const QFileInfo info(file);
    const QString restore =
        QStringLiteral("请从备份恢复数据库文件，或用“vnadmin init”重新创建数据库后再启动程序。");
    if (!info.exists())
        return QStringLiteral("数据库文件“%1”不存在。").arg(QDir::toNativeSeparators(file)) + restore;
    if (info.size() == 0)
        return QStringLiteral("数据库文件“%1”是空文件（0 字节），其中没有任何数据。")
                   .arg(QDir::toNativeSeparators(file)) +
               restore;
    return QString();
}

} // namespace

TDBAction::TDBAction()
    : m_connectionName(QStringLiteral("vndesk_%1").arg(g_connectionSeq.fetchAndAddOrdered(1))) {}

TDBAction::~TDBAction() {
    Close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TDBAction::Database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

bool TDBAction::TestConnect(QString* error) {
    DbConnectionInfo info;
    if (!DbConnectionInfo::loadFromConfig(&info))
        return false;
    if (info.engine == SqlDialect::SQLite) {
        // Never start an empty database by accident.
        const QString problem = sqliteFileProblem(info.sqliteFile());
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return false;
        }
    }
    return Open(info, error);
}

bool TDBAction::Open(const DbConnectionInfo& info, QString* error) {
    Close();
    m_info = info;
    m_dialect = SqlDialect(info.engine);
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(m_dialect.driver(), m_connectionName);
    if (info.engine == SqlDialect::SQLite) {
        db.setDatabaseName(info.sqliteFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMilliseconds()));
    } else {
        db.setDatabaseName(info.database);
        db.setHostName(info.host);
        db.setPort(info.port);
        db.setUserName(info.user);
        db.setPassword(info.password);
        db.setConnectOptions(info.options);
    }
    if (!db.open()) {
        if (error)
            *error = TDbError::FromDriver(db.lastError().text()).message();
        return false;
    }
    if (!startSession(error)) {
        db.close();
        return false;
    }
    return true;
}

// A new session: its settings, what the session handlers keep in it
// (temporary views), then read-only mode when it is on.
bool TDBAction::startSession(QString* error) {
    QSqlQuery q(Database());
    if (m_info.engine == SqlDialect::SQLite) {
        // The first statement that reads the file: a file that is not a
        // database fails here, not in the middle of the user's work.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
            if (error)
                *error = TDbError::FromDriver(q.lastError().text()).message();
            return false;
        }
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // A large document's approval changes more pages in one transaction
        // than the default 2 MB page cache holds; spilled pages would be
        // written to the WAL and read back again and again.
        q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    } else {
        q.exec(QStringLiteral("set client_min_messages to warning"));
        // A kept statement gets a generic plan once it costs no more than
        // those made for its values: the ledger's statements are driven by
        // keys, and planning each run cost more than running them.
        q.exec(QStringLiteral("set plan_cache_mode to auto"));
    }
    // Without a limit a PostgreSQL row lock is waited for forever; with it a
    // waiting approval ends as busy, as on SQLite.
    q.exec(m_dialect.lockWaitSql(lockWaitMilliseconds()));
    ++m_generation;
    const auto handlers = m_sessionHandlers;
    for (const auto& handler : handlers) {
        try {
            handler.second();
        } catch (const std::exception&) {
            // What it re-creates fails again where it is used, with a message there.
        }
    }
    if (m_readOnly > 0 && !q.exec(m_dialect.readOnlySql(true))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

int TDBAction::AddSessionHandler(std::function<void()> handler) {
    m_sessionHandlers.append({++m_handlerSeq, std::move(handler)});
    return m_handlerSeq;
}

void TDBAction::RemoveSessionHandler(int id) {
    m_sessionHandlers.removeIf([id](const auto& h) { return h.first == id; });
}

void TDBAction::Close() {
    m_adoQrTool.Clear();
    m_statements.clear();
    m_depth = 0;
    m_unitDepth = 0;
    m_unitFailed = false;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
}

bool TDBAction::IsOpen() const {
    return Database().isOpen();
}

QString TDBAction::Prefix() {
    return SysInfo::Soft_Data();
}

QString TDBAction::ApplyPrefix(const QString& sql) {
    // Every statement passes here: the plain search for "$" keeps the
    // case-blind one off most of them.
    if (!sql.contains(u'$') || !sql.contains(QLatin1String("$SOFT_DATA."), Qt::CaseInsensitive))
        return sql;
    QString out = sql;
    out.replace(QLatin1String("$SOFT_DATA."), Prefix(), Qt::CaseInsensitive);
    return out;
}

bool TDBAction::ensureOpen() {
    if (IsOpen())
        return true;
    Msg::warn(kConnectFailed, QStringLiteral("错误"));
    return false;
}

// After a failed statement: broken when the connection says so, is closed,
// or no longer answers a trivial query. A statement error is not a break.
bool TDBAction::connectionBroken() {
    if (m_lastErrorType == QSqlError::ConnectionError || !IsOpen())
        return true;
    QSqlQuery probe(Database());
    return !probe.exec(QStringLiteral("select 1"));
}

bool TDBAction::reconnectIfBroken() {
    if (InTransaction())
        return false; // a reconnect would silently drop the open transaction
    if (!connectionBroken())
        return false; // the session, its temporary views and settings stay
    return reconnect();
}

bool TDBAction::reconnect() {
    if (m_info.engine == SqlDialect::SQLite && !sqliteFileProblem(m_info.sqliteFile()).isEmpty())
        return false; // reopening would create an empty database
    QSqlDatabase db = Database();
    m_statements.clear();
    db.close();
    if (!db.open())
        return false;
    // Temporary views and session settings are gone; read-only mode must
    // hold for the retry too.
    return startSession(nullptr);
}

std::shared_ptr<QSqlQuery> TDBAction::prepared(const QString& sql, const QVariantList& params, QString* error,
                                               bool keep) {
    if (params.isEmpty() && !keep) {
        auto q = std::make_shared<QSqlQuery>(Database());
        q->setForwardOnly(true);
        if (!q->exec(sql))
            noteError(q->lastError(), error);
        return q;
    }
    // Statements with parameters repeat (ledger rows, ids, logs), and so do
    // the transaction statements: each is prepared once per connection and
    // then only bound and run.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto q = std::make_shared<QSqlQuery>(Database());
        // PostgreSQL's driver reads a forward-only result one row per network
        // read and copy; these results are small and read whole at once.
        q->setForwardOnly(m_info.engine == SqlDialect::SQLite);
        if (!q->prepare(sql)) {
            noteError(q->lastError(), error);
            return q;
        }
        if (m_statements.size() >= kStatementCacheSize)
            m_statements.clear();
        it = m_statements.insert(sql, q);
    }
    std::shared_ptr<QSqlQuery> q = it.value();
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, params[i]);
    if (!q->exec()) {
        noteError(q->lastError(), error);
        m_statements.erase(it); // prepared again next time, e.g. after a schema change
    }
    return q;
}

void TDBAction::noteError(const QSqlError& sqlError, QString* error) {
    m_lastErrorType = sqlError.type();
    *error = sqlError.text();
    // The server's own code (PostgreSQL's SQLSTATE) is kept with the text:
    // a server that answers in another language still says 23505.
    const QString code = sqlError.nativeErrorCode();
    if (!code.isEmpty() && !error->contains(code))
        *error += QStringLiteral(" (") + code + QStringLiteral(")");
}

TDbError TDBAction::driverError(const QString& error, const QString& sql) const {
    TDbError e = TDbError::FromDriver(error, sql);
    // In read-only mode a write is refused as "readonly" by design, not by
    // the file's permissions.
    if (e.failure() == DbFailure::ReadOnly && m_readOnly > 0)
        return TDbError(error, sql);
    return e;
}

void TDBAction::runStatement(const QString& sql, const QVariantList& params, TVnQuery* out, int* affected,
                             bool write) {
    QString error;
    const std::shared_ptr<QSqlQuery> q = prepared(sql, params, &error);
    if (!error.isEmpty())
        throw driverError(error, sql);
    const bool rows = q->isSelect();
    if (out && rows)
        out->Load(*q);
    if (affected)
        *affected = q->numRowsAffected();
    q->finish(); // a kept statement must not hold its result (and SQLite's read lock)
    if (!rows || write)
        writeStatementLog(sql, params);
}

void TDBAction::runControl(const QString& sql) {
    QString error;
    prepared(sql, {}, &error, m_dialect.preparesTransactionStatements())->finish();
    if (!error.isEmpty())
        throw driverError(error, sql);
}

void TDBAction::readWithRetry(const QString& sql, const QVariantList& params, TVnQuery* out) {
    try {
        runStatement(sql, params, out, nullptr);
        return;
    } catch (const TDbError&) {
        if (out)
            out->Clear();
        if (!reconnectIfBroken())
            throw;
    }
    runStatement(sql, params, out, nullptr);
}

int TDBAction::ExecuteSQL(const QString& sql) {
    const QString statement = ApplyPrefix(sql);
    if (!IsOpen())
        throw TDbError(kConnectFailed, statement);
    int affected = 0;
    runStatement(statement, {}, nullptr, &affected);
    return affected;
}

int TDBAction::ExecuteSQL(const QString& sql, bool useTransaction) {
    if (!useTransaction)
        return ExecuteSQL(sql);
    const QString statement = ApplyPrefix(sql);
    try {
        TDbTransaction tx(this);
        const int n = ExecuteSQL(statement);
        tx.commit();
        return n;
    } catch (const TDbError& e) {
        if (e.failure() == DbFailure::Other)
            Msg::warn(QStringLiteral("对不起,数据保存失败!\\n") + statement, QStringLiteral("提示"));
        else
            Msg::errorDetail(QStringLiteral("对不起,数据保存失败!\n") + e.advice(),
                             e.detail() + "\n\n" + statement, QStringLiteral("提示"));
        return -1;
    }
}

void TDBAction::writeStatementLog(const QString& sql, const QVariantList& params) {
    if (!(InTransaction() ? m_transactionLogs : statementLogOn()) || mayWritePassword(sql))
        return;
    QString logged = withBoundValues(sql, params);
    logged.replace('\'', QChar(0x2019));
    const QString insert = "insert into " + Prefix() + "APP_SqlLog(LogTime,LogSql)values(?,?)";
    const QVariantList entry{QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                             logged};
    if (InTransaction()) {
        tryUnderSavepoint(insert, entry);
        return;
    }
    QString error;
    prepared(insert, entry, &error)->finish(); // a failed log entry never fails the statement
}

bool TDBAction::tryUnderSavepoint(const QString& sql, const QVariantList& params) {
    const QString sp = QStringLiteral("vn_try_%1").arg(++m_savepointSeq);
    QString error;
    prepared("savepoint " + sp, {}, &error);
    if (!error.isEmpty())
        return false;
    prepared(sql, params, &error)->finish();
    QString ignored;
    if (!error.isEmpty())
        prepared("rollback to savepoint " + sp, {}, &ignored);
    prepared("release savepoint " + sp, {}, &ignored);
    return error.isEmpty();
}

bool TDBAction::SelectTable(const QString& sql, TVnQuery* query) {
    const QString statement = ApplyPrefix(sql);
    if (!ensureOpen())
        return false;
    if (!query)
        return false;
    try {
        readWithRetry(statement, {}, query);
        return true;
    } catch (const TDbError& e) {
        query->Clear();
        if (e.failure() == DbFailure::Other)
            Msg::error(statement, QStringLiteral("SQL语句错误"));
        else
            ShowDbError(e);
        return false;
    }
}

void TDBAction::GetSerData(const QString& sql) {
    const QString statement = ApplyPrefix(sql);
    m_adoQrTool.Clear(); // a stale result must never be read as this one's
    if (!ensureOpen())
        return;
    try {
        readWithRetry(statement, {}, &m_adoQrTool);
    } catch (const TDbError&) {
        m_adoQrTool.Clear();
        throw;
    }
}

TVnField TDBAction::ExecScalar(const QString& sql, const QVariantList& params) {
    const QString statement = ApplyPrefix(sql);
    if (!IsOpen())
        throw TDbError(kConnectFailed, statement);
    TVnQuery q;
    runStatement(statement, params, &q, nullptr, true);
    q.First();
    return q.Field(0);
}

int TDBAction::Exec(const QString& sql, const QVariantList& params) {
    const QString statement = ApplyPrefix(sql);
    if (!IsOpen())
        throw TDbError(kConnectFailed, statement);
    int affected = 0;
    runStatement(statement, params, nullptr, &affected);
    return affected;
}

void TDBAction::Query(const QString& sql, const QVariantList& params, TVnQuery& out) {
    const QString statement = ApplyPrefix(sql);
    out.Clear();
    if (!IsOpen())
        throw TDbError(kConnectFailed, statement);
    readWithRetry(statement, params, &out);
}

int TDBAction::ExecuteTyped(const QString& sql, TVnQuery& out) {
    const QString statement = ApplyPrefix(sql);
    out.Clear();
    if (!IsOpen())
        throw TDbError(kConnectFailed, statement);
    int affected = 0;
    runStatement(statement, {}, &out, &affected);
    return affected;
}

TVnField TDBAction::ScalarQuery(const QString& sql, const QVariantList& params) {
    TVnQuery q;
    Query(sql, params, q);
    q.First();
    return q.Field(0);
}

QString TDBAction::GetTbId(const QString& table, const QString& idColumn) {
    const QString t = table.toUpper();
    const QString f = idColumn.toUpper();
    const QString sysId = Prefix() + "APP_SysId";
    const QVariantList key{t, f};
    // The counter row is locked by the update until commit, so two
    // workstations never draw the same id.
    TDbTransaction tx(this);
    const QString draw =
        "update " + sysId + " set IDValue=IDValue+1 where IDTable=? and IdName=? returning IDValue";
    qint64 id = 0;
    if (const TVnField drawn = ExecScalar(draw, key); !drawn.IsNull()) {
        id = drawn.AsLargeInt();
    } else {
        id = ScalarQuery("select max(" + f + ") as MaxId from " + ApplyPrefix(t)).AsLargeInt() + 1;
        const QString insert = "insert into " + sysId + "(IDTable,IdName,IDValue)values(?,?,?)";
        if (tryUnderSavepoint(insert, {t, f, id})) {
            writeStatementLog(insert, {t, f, id});
        } else {
            // Another workstation created the counter first: draw from it.
            id = ExecScalar(draw, key).AsLargeInt();
        }
    }
    tx.commit();
    return QString::number(id);
}

bool TDBAction::IsPlainIdentifier(const QString& name) {
    // Anchored as a whole: "$" alone would accept a trailing line break.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return plain.match(name).hasMatch();
}

void TDBAction::CheckAllIdData() {
    const QString sysId = Prefix() + "APP_SysId";
    TDbTransaction tx(this);
    // The counters are locked before any max() is read, so an id drawn
    // meanwhile can never be followed by a counter set back below it.
    TVnQuery counters;
    Query("select IDTable, IdName from " + sysId + m_dialect.forUpdate(), {}, counters);
    for (counters.First(); !counters.Eof(); counters.Next()) {
        const QString table = counters.Field(0).AsString();
        const QString column = counters.Field(1).AsString();
        // IDTable is used as stored: it already holds any prefix, which may
        // name a schema ("schema.table").
        const QStringList tableParts = table.split(u'.');
        const bool tableOk =
            tableParts.size() <= 2 && std::all_of(tableParts.begin(), tableParts.end(),
                                                  [](const QString& p) { return IsPlainIdentifier(p); });
        if (!tableOk || !IsPlainIdentifier(column))
            throw TDbError(QStringLiteral("编号表 %1 中有一行的表名或字段名不合规（“%2”，“%3”），"
                                          "编号没有重新计算。请在数据管理中改正或删除这一行后再试。")
                               .arg(sysId, table, column));
        const qint64 max = ScalarQuery("select max(" + column + ") as MaxId from " + table).AsLargeInt();
        Exec("update " + sysId + " set IDValue=? where IDTable=? and IdName=?", {max + 1, table, column});
    }
    tx.commit();
}

bool TDBAction::CheckSameValue(const QString& table, const QString& field, const QString& value) {
    const QString source =
        table.contains(QLatin1String("select"), Qt::CaseInsensitive) ? "(" + table + ") a" : table;
    TVnQuery q;
    Query("select " + field + " from " + source + " where " + m_dialect.equalsIgnoreCase(field, "?"), {value},
          q);
    return !q.IsEmpty();
}

bool TDBAction::CheckTbHaveData(const QString& table, const QString& field, const QString& value) {
    // Duplicate tests ignore letter case, as CheckSameValue does.
    GetSerData("select * from " + table + " where " +
               m_dialect.equalsIgnoreCase(field, SqlValue::Quoted(value)));
    return !m_adoQrTool.IsEmpty();
}

QString TDBAction::GetFileValue(const QString& table, const QString& field, const QString& condition) {
    QString sql = "select " + field + " from " + table;
    if (!condition.isEmpty())
        sql += " " + condition;
    GetSerData(sql);
    m_adoQrTool.First();
    // The first column: an expression or alias is named differently by each engine.
    return m_adoQrTool.Field(0).AsString();
}

QStringList TDBAction::GetDbFileValueToItems(const QString& table, const QString& field,
                                             const QString& condition) {
    const bool sub = table.contains(QLatin1String("select"), Qt::CaseInsensitive);
    QString sql = "select " + field + " from " + (sub ? "(" + table + ") a" : table);
    if (!condition.isEmpty())
        sql += " " + condition;
    GetSerData(sql);
    QStringList items;
    for (m_adoQrTool.First(); !m_adoQrTool.Eof(); m_adoQrTool.Next())
        items << m_adoQrTool.Field(0).AsString();
    return items;
}

QDateTime TDBAction::GetServerTime() {
    if (!IsOpen())
        return QDateTime::currentDateTime();
    const QDateTime t = ScalarQuery(m_dialect.serverTimeSql()).AsDateTime();
    return t.isValid() ? t : QDateTime::currentDateTime();
}

QString TDBAction::FormatDate(const QDateTime& value) const {
    return m_dialect.dateLiteral(value);
}

QString TDBAction::FormatDateTime(const QDateTime& value) const {
    return m_dialect.dateTimeLiteral(value);
}

bool TDBAction::SendFileToDatabase(const QString& fileName, const QString& blobColumn, const QString& table,
                                   const QString& keyColumn, const QVariant& keyValue) {
    if (fileName.isEmpty())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString ext =
        QFileInfo(fileName).suffix().isEmpty() ? QString() : "." + QFileInfo(fileName).suffix();
    return Exec("update " + ApplyPrefix(table) + " set Extension=?, " + blobColumn + "=? where " + keyColumn +
                    "=?",
                {ext, f.readAll(), keyValue}) > 0;
}

bool TDBAction::LoadFileFromDatabase(const TVnQuery& data, const QString& blobColumn,
                                     const QString& fileName) {
    const QByteArray bytes = data.FieldByName(blobColumn).AsBytes();
    if (bytes.isEmpty())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

void TDBAction::ExceptionHandle() {
    while (InTransaction())
        RollbackTransaction();
    Msg::plain(QStringLiteral("网络通讯故障，数据无法提交。"), QStringLiteral("错误"));
}

namespace {

using ShowPrnListFn = int (*)(QWidget*, TDBAction*, TVnQuery*, const QString*);
using ShowPrnNoFormFn = int (*)(QWidget*, TDBAction*, TVnQuery*, const QString*, bool);
using ShowTjbbListFn = int (*)(QWidget*, TDBAction*, const QString*);

// Program code comes from the program folder, never from a home another
// user may write to.
QString reportLibraryPath() {
    return IniInfo::ProgramPath() + QStringLiteral("libVnPrnReport.so");
}

} // namespace

int TDBAction::RunPrnDll(TVnQuery* data, const QString& reportName) {
    if (!data || data->IsEmpty())
        return -1;
    QLibrary lib(reportLibraryPath());
    int result = -1;
    if (auto fn = reinterpret_cast<ShowPrnListFn>(lib.resolve("ShowPrnList")))
        result = fn(MessageService::parentWindow(), this, data, &reportName);
    lib.unload();
    return result;
}

int TDBAction::RunPrnDll_NoForm(TVnQuery* data, const QString& reportName, bool preview) {
    if (!data || data->IsEmpty())
        return -1;
    QLibrary lib(reportLibraryPath());
    int result = -1;
    if (auto fn = reinterpret_cast<ShowPrnNoFormFn>(lib.resolve("ShowPrnWidthNoForm")))
        result = fn(MessageService::parentWindow(), this, data, &reportName, preview);
    lib.unload();
    return result;
}

int TDBAction::RunTjbbDll(const QString& reportName) {
    QLibrary lib(reportLibraryPath());
    int result = -1;
    if (auto fn = reinterpret_cast<ShowTjbbListFn>(lib.resolve("ShowTjbbList")))
        result = fn(MessageService::parentWindow(), this, &reportName);
    lib.unload();
    return result;
}

void TDBAction::BeginTransaction(bool oneUnit) {
    if (!IsOpen())
        throw TDbError(kConnectFailed);
    if (m_unitDepth > 0) {
        ++m_depth; // joins the unit: no savepoint
        return;
    }
    const QString sql =
        m_depth == 0 ? m_dialect.beginSql() : QStringLiteral("savepoint vn_level_%1").arg(m_depth);
    runControl(sql);
    if (m_depth == 0)
        m_transactionLogs = statementLogOn();
    ++m_depth;
    if (oneUnit) {
        m_unitDepth = m_depth;
        m_unitFailed = false;
    }
}

void TDBAction::CommitTransaction() {
    if (m_depth == 0)
        return;
    if (inUnit()) {
        --m_depth;
        return;
    }
    // A step of the unit was rolled back: the unit cannot be committed. The
    // level stays open, as after any failed commit, for its guard to roll back.
    if (m_depth == m_unitDepth && m_unitFailed)
        throw TDbError(QStringLiteral("对不起,数据保存失败!"));
    const QString sql = m_depth == 1 ? QStringLiteral("commit")
                                     : QStringLiteral("release savepoint vn_level_%1").arg(m_depth - 1);
    runControl(sql);
    endUnitAt(m_depth);
    --m_depth;
}

void TDBAction::RollbackTransaction() {
    if (m_depth == 0)
        return;
    if (inUnit()) {
        m_unitFailed = true;
        --m_depth;
        return;
    }
    QString error;
    if (m_depth == 1) {
        prepared(QStringLiteral("rollback"), {}, &error);
    } else {
        const QString sp = QStringLiteral("vn_level_%1").arg(m_depth - 1);
        prepared("rollback to savepoint " + sp, {}, &error);
        prepared("release savepoint " + sp, {}, &error);
    }
    endUnitAt(m_depth);
    --m_depth;
}

// Whether the open level joined a unit begun further out.
bool TDBAction::inUnit() const {
    return m_unitDepth > 0 && m_depth > m_unitDepth;
}

void TDBAction::endUnitAt(int depth) {
    if (depth == m_unitDepth) {
        m_unitDepth = 0;
        m_unitFailed = false;
    }
}

bool TDBAction::IsSingleSelect(const QString& sql, QString* reason) {
    const auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The statement as the engine parses it: literals and comments become blanks.
    QString code;
    for (int i = 0; i < sql.size();) {
        const int skip = skippedLength(sql, i);
        if (skip < 0)
            return refuse(QStringLiteral("引号或注释没有结束"));
        if (skip > 0) {
            code += u' ';
            i += skip;
            continue;
        }
        code += sql.at(i++);
    }
    code = code.trimmed();
    if (code.endsWith(u';'))
        code = code.chopped(1).trimmed();
    if (code.isEmpty())
        return refuse(QStringLiteral("语句为空"));
    if (code.contains(u';'))
        return refuse(QStringLiteral("只能是一条语句"));
    int start = 0;
    while (start < code.size() && (code.at(start) == u'(' || code.at(start).isSpace()))
        ++start;
    int end = start;
    while (end < code.size() && code.at(end).isLetter())
        ++end;
    const QString first = code.mid(start, end - start).toLower();
    if (first != QLatin1String("select") && first != QLatin1String("with"))
        return refuse(QStringLiteral("只能是查询语句（SELECT 或 WITH）"));
    return true;
}

void TDBAction::BeginReadOnly() {
    if (InTransaction())
        throw TDbError(QStringLiteral("只读查询不能在事务中运行"));
    if (m_readOnly == 0) {
        if (!IsOpen())
            throw TDbError(kConnectFailed);
        runControl(m_dialect.readOnlySql(true));
    }
    ++m_readOnly;
}

void TDBAction::EndReadOnly() {
    if (m_readOnly == 0)
        return;
    if (--m_readOnly == 0 && IsOpen()) {
        QString error;
        prepared(m_dialect.readOnlySql(false), {}, &error);
    }
}

TDbReadOnly::TDbReadOnly(TDBAction* db) : m_db(db) {
    m_db->BeginReadOnly();
}

TDbReadOnly::~TDbReadOnly() {
    m_db->EndReadOnly();
}

bool SaveInTransaction(const std::function<void(TDBAction*)>& change, TDBAction* db) {
    try {
        TDbTransaction transaction(db);
        change(db);
        transaction.commit();
        return true;
    } catch (const TDbError& e) {
        Msg::warn(QStringLiteral("对不起,数据保存失败!\n") + e.message());
        return false;
    }
}

TDbTransaction::TDbTransaction(TDBAction* db, Nesting nesting) : m_db(db) {
    m_db->BeginTransaction(nesting == Nesting::OneUnit);
}

TDbTransaction::~TDbTransaction() {
    if (!m_done)
        m_db->RollbackTransaction();
}

void TDbTransaction::commit() {
    m_db->CommitTransaction();
    m_done = true;
}

QString TDBAction::GetCommonWord(const QString& wordType) {
    return ShowCommonWord(wordType);
}
