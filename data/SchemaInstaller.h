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

    explicit TSchemaInstaller(TDBAction* db, const QString& schemaDir);

    // Splits a script into statements: each ends with ";" at a line end;
    // lines starting with "--" are comments.
    static QStringList SplitStatements(const QString& script);
    // "-- approve: KIND ID" and "-- allocate: KIND ID" lines of the demo script, in order.
    static QList<Approval> ApprovalsOf(const QString& script);

    bool DatabaseHasTables() const;
    // Schema and installation data (and the demo data) in one transaction.
    bool Install(bool demo, QString* error);
    QList<Approval> DemoApprovals() const;

private:
    QString readScript(const QString& relative, QString* error) const;

    TDBAction* m_db;
    QString m_dir;
};
