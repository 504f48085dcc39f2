#pragma once
#include "SqlDialect.h"
#include "VnDbAction.h"
#include <QString>

// A fresh, empty database for one test on the given engine: an SQLite file
// in the current test home, or a new PostgreSQL database on the cluster
// named by VNDESK_TEST_PG (dropped again at the end). It becomes CurDBAction
// and is written to Config.ini so TestConnect finds it.
class TestDatabase {
public:
    explicit TestDatabase(SqlDialect::Engine engine);
    ~TestDatabase();

    // Engines to run database tests on; PostgreSQL only when a cluster is given.
    static QList<SqlDialect::Engine> engines();
    // Adds one data row per engine to a data-driven test (column "engine").
    static void addEngineRows();
    static bool postgresAvailable();
    // Says once per run that PostgreSQL cases are skipped.
    static void notePostgresMissing();

    // Schema and installation data from the repository's schema/ folder.
    void install(bool demo = false);
    // A second, empty database on the same engine (a restore target): an
    // SQLite file `name` in the test home (not created), or a new PostgreSQL
    // database dropped with this object.
    DbConnectionInfo spareDatabase(const QString& name);
    TDBAction& db() { return m_db; }
    const DbConnectionInfo& info() const { return m_info; }
    bool ok() const { return m_ok; }

private:
    TDBAction m_db;
    DbConnectionInfo m_info;
    QString m_pgName;
    QStringList m_spares;
    bool m_ok = false;
};
