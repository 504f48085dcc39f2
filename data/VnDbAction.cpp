#include "VnDbAction.h"
#include "IniInfo.h"
#include "MessageService.h"
#include "SqlValue.h"
#include "frm_VnCommonWord.h"
#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

TDBAction* CurDBAction = nullptr;

namespace {

QAtomicInt g_connectionSeq;

const QString kConnectFailed = QStringLiteral("数据库连接失败，请检查网络设置！");

// Statements that carry a password are never copied into the statement log.
bool carriesPassword(const QString& sql) {
    return sql.contains(QLatin1String("password"), Qt::CaseInsensitive);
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

bool TDBAction::TestConnect() {
    DbConnectionInfo info;
    if (!DbConnectionInfo::loadFromConfig(&info))
        return false;
    if (info.engine == SqlDialect::SQLite && !QFileInfo::exists(info.sqliteFile()))
        return false; // never create an empty database by accident
    return Open(info);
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
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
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
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    if (info.engine == SqlDialect::SQLite) {
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } else {
        q.exec(QStringLiteral("set client_min_messages to warning"));
    }
    if (m_readOnly > 0 && !q.exec(m_dialect.readOnlySql(true))) {
        if (error)
            *error = q.lastError().text();
        db.close();
        return false;
    }
    return true;
}

void TDBAction::Close() {
    m_adoQrTool.Clear();
    m_statements.clear();
    m_depth = 0;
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
    if (!sql.contains(QLatin1String("$SOFT_DATA."), Qt::CaseInsensitive))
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

bool TDBAction::reconnect() {
    if (InTransaction())
        return false; // a reconnect would silently drop the open transaction
    QSqlDatabase db = Database();
    m_statements.clear();
    db.close();
    if (!db.open())
        return false;
    // A new session starts writable: read-only mode must hold for the retry too.
    QString error;
    if (m_readOnly > 0)
        prepared(m_dialect.readOnlySql(true), {}, &error);
    return error.isEmpty();
}

std::shared_ptr<QSqlQuery> TDBAction::prepared(const QString& sql, const QVariantList& params,
                                               QString* error) {
    if (params.isEmpty()) {
        auto q = std::make_shared<QSqlQuery>(Database());
        q->setForwardOnly(true);
        if (!q->exec(sql))
            *error = q->lastError().text();
        return q;
    }
    // Statements with parameters repeat (ledger rows, ids, logs): each is
    // prepared once per connection and then only bound and run.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto q = std::make_shared<QSqlQuery>(Database());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            *error = q->lastError().text();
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
        *error = q->lastError().text();
        m_statements.erase(it); // prepared again next time, e.g. after a schema change
    }
    return q;
}

void TDBAction::runStatement(const QString& sql, const QVariantList& params, TVnQuery* out, int* affected) {
    QString error;
    const std::shared_ptr<QSqlQuery> q = prepared(sql, params, &error);
    if (!error.isEmpty())
        throw TDbError(error, sql);
    if (out && q->isSelect())
        out->Load(*q);
    if (affected)
        *affected = q->numRowsAffected();
    q->finish(); // a kept statement must not hold its result (and SQLite's read lock)
}

int TDBAction::ExecuteSQL(const QString& sql) {
    const QString statement = ApplyPrefix(sql);
    if (!IsOpen())
        throw TDbError(kConnectFailed, statement);
    int affected = 0;
    runStatement(statement, {}, nullptr, &affected);
    writeStatementLog(statement);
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
    } catch (const TDbError&) {
        Msg::warn(QStringLiteral("对不起,数据保存失败!\\n") + statement, QStringLiteral("提示"));
        return -1;
    }
}

void TDBAction::writeStatementLog(const QString& sql) {
    if (IniInfo::ReadString(IniInfo::OptionListIni(), QStringLiteral("其他设置"), QStringLiteral("SQL_LOG"),
                            "N") != "Y")
        return;
    if (carriesPassword(sql))
        return;
    QString logged = sql;
    logged.replace('\'', QChar(0x2019));
    const QString insert = "insert into " + Prefix() + "APP_SqlLog(LogTime,LogSql)values(?,?)";
    const QVariantList params{QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                              logged};
    if (InTransaction()) {
        tryUnderSavepoint(insert, params);
        return;
    }
    QString error;
    prepared(insert, params, &error)->finish(); // a failed log entry never fails the statement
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
        runStatement(statement, {}, query, nullptr);
        return true;
    } catch (const TDbError&) {
    }
    try {
        if (!reconnect())
            throw TDbError(QString(), statement);
        runStatement(statement, {}, query, nullptr);
        return true;
    } catch (const TDbError&) {
        query->Clear();
        Msg::error(statement, QStringLiteral("SQL语句错误"));
        return false;
    }
}

void TDBAction::GetSerData(const QString& sql) {
    const QString statement = ApplyPrefix(sql);
    m_adoQrTool.Clear(); // a stale result must never be read as this one's
    if (!ensureOpen())
        return;
    try {
        runStatement(statement, {}, &m_adoQrTool, nullptr);
        return;
    } catch (const TDbError&) {
        m_adoQrTool.Clear();
        if (!reconnect())
            throw;
    }
    runStatement(statement, {}, &m_adoQrTool, nullptr);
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
    try {
        runStatement(statement, params, &out, nullptr);
    } catch (const TDbError&) {
        if (!reconnect())
            throw;
        runStatement(statement, params, &out, nullptr);
    }
}

int TDBAction::ExecuteTyped(const QString& sql, TVnQuery& out) {
    const QString statement = ApplyPrefix(sql);
    out.Clear();
    if (!IsOpen())
        throw TDbError(kConnectFailed, statement);
    int affected = 0;
    runStatement(statement, {}, &out, &affected);
    if (!out.Active())
        writeStatementLog(statement);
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
    qint64 id = 0;
    if (Exec("update " + sysId + " set IDValue=IDValue+1 where IDTable=? and IdName=?", key) > 0) {
        id = ScalarQuery("select IDValue from " + sysId + " where IDTable=? and IdName=?", key).AsLargeInt();
    } else {
        id = ScalarQuery("select max(" + f + ") as MaxId from " + ApplyPrefix(t)).AsLargeInt() + 1;
        const QString insert = "insert into " + sysId + "(IDTable,IdName,IDValue)values(?,?,?)";
        if (!tryUnderSavepoint(insert, {t, f, id})) {
            // Another workstation created the counter first: draw from it.
            Exec("update " + sysId + " set IDValue=IDValue+1 where IDTable=? and IdName=?", key);
            id = ScalarQuery("select IDValue from " + sysId + " where IDTable=? and IdName=?", key)
                     .AsLargeInt();
        }
    }
    tx.commit();
    return QString::number(id);
}

void TDBAction::CheckAllIdData() {
    TVnQuery counters;
    Query("select * from " + Prefix() + "APP_SysId", {}, counters);
    TDbTransaction tx(this);
    for (counters.First(); !counters.Eof(); counters.Next()) {
        const QString table = counters.FieldByName("IDTable").AsString();
        const QString column = counters.FieldByName("IdName").AsString();
        // IDTable is used as stored: it already holds any prefix.
        const qint64 max = ScalarQuery("select max(" + column + ") as MaxId from " + table).AsLargeInt();
        Exec("update " + Prefix() + "APP_SysId set IDValue=? where IDTable=? and IdName=?",
             {max + 1, table, column});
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
    GetSerData("select * from " + table + " where " + field + "=" + SqlValue::Quoted(value));
    return !m_adoQrTool.IsEmpty();
}

QString TDBAction::GetFileValue(const QString& table, const QString& field, const QString& condition) {
    QString sql = "select " + field + " from " + table;
    if (!condition.isEmpty())
        sql += " " + condition;
    GetSerData(sql);
    m_adoQrTool.First();
    return m_adoQrTool.FieldByName(field).AsString();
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

QString reportLibraryPath() {
    return IniInfo::AppPath() + QStringLiteral("libVnPrnReport.so");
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

void TDBAction::BeginTransaction() {
    if (!IsOpen())
        throw TDbError(kConnectFailed);
    const QString sql =
        m_depth == 0 ? m_dialect.beginSql() : QStringLiteral("savepoint vn_level_%1").arg(m_depth);
    runStatement(sql, {}, nullptr, nullptr);
    ++m_depth;
}

void TDBAction::CommitTransaction() {
    if (m_depth == 0)
        return;
    const QString sql = m_depth == 1 ? QStringLiteral("commit")
                                     : QStringLiteral("release savepoint vn_level_%1").arg(m_depth - 1);
    runStatement(sql, {}, nullptr, nullptr);
    --m_depth;
}

void TDBAction::RollbackTransaction() {
    if (m_depth == 0)
        return;
    QString error;
    if (m_depth == 1) {
        prepared(QStringLiteral("rollback"), {}, &error);
    } else {
        const QString sp = QStringLiteral("vn_level_%1").arg(m_depth - 1);
        prepared("rollback to savepoint " + sp, {}, &error);
        prepared("release savepoint " + sp, {}, &error);
    }
    --m_depth;
}

namespace {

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

} // namespace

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
        runStatement(m_dialect.readOnlySql(true), {}, nullptr, nullptr);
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

TDbTransaction::TDbTransaction(TDBAction* db) : m_db(db) {
    m_db->BeginTransaction();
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
