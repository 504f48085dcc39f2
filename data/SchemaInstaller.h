#pragma once
#include "VnDbExport.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TDBAction;

// Creates the schema and the installation data in an empty database from
// the SQL files shipped in schema/ (tables per engine; indexes, views and
// data shared by both engines).
class VNDB_EXPORT TSchemaInstaller {
public:
    struct Approval {
        QString action; // approve, or allocate (sales lines to batches only)
        QString kind;   // purchase, production, transfer, sales
        qint64 headId = 0;
    };

    // What a database holds: nothing, a whole installation (every table of
    // the schema and the built-in administrator), or only part of one (an
    // initialisation that did not finish, or tables of something else).
    enum class Content { Empty, Complete, Incomplete };

    explicit TSchemaInstaller(TDBAction* db, const QString& schemaDir);

    // Splits a script into statements: each ends with ";" at a line end;
    // lines starting with "--" are comments.
    static QStringList SplitStatements(const QString& script);
    // "-- approve: KIND ID" and "-- allocate: KIND ID" lines of the demo script, in order.
    static QList<Approval> ApprovalsOf(const QString& script);

    bool DatabaseHasTables() const;
    // Database errors (TDbError) reach the caller.
    Content DatabaseContent() const;
    // The tables the engine's schema script creates, in script order.
    QStringList SchemaTables() const;
    // Schema and installation data (and the demo data) in one transaction.
    bool Install(bool demo, QString* error);
    QList<Approval> DemoApprovals() const;

private:
    QString readScript(const QString& relative, QString* error) const;
    QString schemaScript() const;

    TDBAction* m_db;
    QString m_dir;
};
