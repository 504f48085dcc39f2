/*
 * Creates and removes throwaway databases for tests on SQLite or PostgreSQL. The PostgreSQL server
 * comes from the VNDESK_TEST_PG variable. `pgServer` turns that variable into connection settings,
 * and `adminExec` runs create and drop statements through a short-lived admin connection. A
 * TestDatabase opens its database, writes it to the config and makes it CurDBAction. Its
 * destructor clears that pointer and drops every PostgreSQL database it created.
 */
#include "TestDatabase.h"
#include "IniInfo.h"
#include "SchemaInstaller.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

DbConnectionInfo pgServer() {
    DbConnectionInfo info;
    info.engine = SqlDialect::PostgreSQL;
    info.host = "127.0.0.1";
    info.user = "postgres";
    info.database = "postgres";
    // The variable holds space-separated key=value pairs, and unknown keys are ignored. For
    // "host=db port=5433 password=a=b" this gives host "db", port 5433 and password "a=b", because
    // `section('=', 1)` keeps everything after the first '='.
    for (const QString& part : qEnvironmentVariable("VNDESK_TEST_PG").split(' ', Qt::SkipEmptyParts)) {
        const QString k = part.section('=', 0, 0), v = part.section('=', 1);
        if (k == "host")
            info.host = v;
        else if (k == "port")
            info.port = v.toInt();
        else if (k == "user")
            info.user = v;
        else if (k == "password")
            info.password = v;
    }
    return info;
}

bool adminExec(const QString& sql) {
    const DbConnectionInfo s = pgServer();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "vn_test_admin");
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setDatabaseName("postgres");
        // If the connection cannot be opened the function returns false without a warning. Only a
        // failing statement is logged.
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                qWarning() << q.lastError().text();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("vn_test_admin");
    return ok;
}

} // namespace

bool TestDatabase::postgresAvailable() {
    return !qEnvironmentVariable("VNDESK_TEST_PG").isEmpty();
}

QList<SqlDialect::Engine> TestDatabase::engines() {
    if (postgresAvailable())
        return {SqlDialect::SQLite, SqlDialect::PostgreSQL};
    return {SqlDialect::SQLite};
}

void TestDatabase::notePostgresMissing() {
    if (!postgresAvailable())
        qInfo("VNDESK_TEST_PG is not set: the PostgreSQL cases of this test are skipped.");
}

void TestDatabase::addEngineRows() {
    QTest::addColumn<int>("engine");
    for (auto e : engines())
        QTest::newRow(qPrintable(SqlDialect(e).name())) << int(e);
}

TestDatabase::TestDatabase(SqlDialect::Engine engine) {
    if (engine == SqlDialect::SQLite) {
        m_info.engine = SqlDialect::SQLite;
        m_info.database = "vndesk_test.db";
        // Deletes the file left by an earlier test, so each test starts empty.
        QFile::remove(m_info.sqliteFile());
    } else {
        m_info = pgServer();
        // The name is "vntest_" followed by the first 16 of the UUID's 32 hex digits, which gives
        // each test its own database on a shared server.
        m_pgName = "vntest_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
        // If creation fails, the constructor leaves `m_ok` false, sets no CurDBAction and writes
        // no config. `m_pgName` is already set, so the destructor still issues its "if exists"
        // drop.
        if (!adminExec("create database " + m_pgName))
            return;
        m_info.database = m_pgName;
    }
    QString error;
    m_ok = m_db.Open(m_info, &error);
    if (!m_ok)
        qWarning() << "cannot open test database:" << error;
    // The config is written even when opening failed, so code that reads Config.ini sees the same
    // settings the test tried.
    m_info.saveToConfig();
    CurDBAction = &m_db;
}

TestDatabase::~TestDatabase() {
    // Clears the global only if it still points here, so another database installed later stays
    // untouched.
    if (CurDBAction == &m_db)
        CurDBAction = nullptr;
    m_db.Close();
    if (!m_pgName.isEmpty())
        adminExec("drop database if exists " + m_pgName + " with (force)");
    for (const QString& spare : m_spares)
        adminExec("drop database if exists " + spare + " with (force)");
}

DbConnectionInfo TestDatabase::spareDatabase(const QString& name) {
    DbConnectionInfo info = m_info;
    if (m_info.engine == SqlDialect::SQLite) {
        info.database = name;
        // For SQLite the returned file is only removed, never created. The restore step that uses
        // it creates it.
        QFile::remove(info.sqliteFile());
        return info;
    }
    info.database = "vntest_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    // A name is remembered for dropping only when its creation succeeded. The info is returned
    // either way.
    if (adminExec("create database " + info.database))
        m_spares << info.database;
    return info;
}

void TestDatabase::install(bool demo) {
    TSchemaInstaller installer(&m_db, qEnvironmentVariable("VNDESK_SOURCE_DIR") + "/schema");
    QString error;
    // `qFatal` ends the whole test process, because no case can run on a half-installed schema.
    if (!installer.Install(demo, &error))
        qFatal("schema install failed: %s", qPrintable(error));
}
