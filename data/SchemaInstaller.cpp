/*
 * Installs the database from SQL script files in a schema directory and inspects what an existing
 * database already holds. The constructor fixes the directory path, readScript loads files from
 * it, and schemaScript picks the PostgreSQL or SQLite table script from the connection's dialect.
 * Install reads and splits every script before it runs any statement, then runs them all in one
 * transaction. DatabaseContent compares the tables the database lists with the tables named in the
 * schema script, then looks for the administrator row. ApprovalsOf and DemoApprovals read only
 * marker comments and never touch the database.
 */
#include "SchemaInstaller.h"
#include "VnDbAction.h"
#include <QFile>
#include <QRegularExpression>

TSchemaInstaller::TSchemaInstaller(TDBAction* db, const QString& schemaDir) : m_db(db), m_dir(schemaDir) {
    // A trailing slash is added so that readScript can join the directory and a relative name
    // directly, e.g. "schema" and "indexes.sql" give "schema/indexes.sql".
    if (!m_dir.endsWith('/'))
        m_dir += '/';
}

QStringList TSchemaInstaller::SplitStatements(const QString& script) {
    QStringList statements;
    QString current;
    for (const QString& line : script.split('\n')) {
        const QString t = line.trimmed();
        // Comment lines are dropped anywhere. A blank line is skipped only while no statement has
        // started, so blank lines inside a statement are kept.
        if (t.startsWith(QLatin1String("--")) || (t.isEmpty() && current.isEmpty()))
            continue;
        current += line + '\n';
        // A statement ends only when a line, once trimmed, ends with ";". A semicolon in the
        // middle of a line does not split it, e.g. "create table a(\n x int\n);" gives one
        // statement, "create table a(\n x int\n)".
        if (t.endsWith(';')) {
            QString s = current.trimmed();
            // Removes the closing ";". A line holding only ";" leaves nothing and adds no
            // statement.
            s.chop(1);
            if (!s.trimmed().isEmpty())
                statements << s.trimmed();
            current.clear();
        }
    }
    // Text after the last ";" still counts as a final statement.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QList<TSchemaInstaller::Approval> TSchemaInstaller::ApprovalsOf(const QString& script) {
    // MultilineOption lets ^ and $ match at each line, so only whole lines of the form "--
    // approve: kind id" are taken. The kind is lower-cased and the id is read as a 64-bit number.
    static const QRegularExpression re(QStringLiteral("^--\\s*(approve|allocate):\\s*(\\w+)\\s+(\\d+)\\s*$"),
                                       QRegularExpression::MultilineOption);
    QList<Approval> list;
    auto it = re.globalMatch(script);
    while (it.hasNext()) {
        const auto m = it.next();
        list.append({m.captured(1), m.captured(2).toLower(), m.captured(3).toLongLong()});
    }
    return list;
}

// A file that cannot be opened gives an empty string and, when asked for, an error naming the
// file. Install also treats an empty file as a failure.
QString TSchemaInstaller::readScript(const QString& relative, QString* error) const {
    QFile f(m_dir + relative);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取数据库脚本：") + f.fileName();
        return QString();
    }
    return QString::fromUtf8(f.readAll());
}

bool TSchemaInstaller::DatabaseHasTables() const {
    TVnQuery q;
    m_db->Query(m_db->Dialect().listTablesSql(), {}, q);
    return !q.IsEmpty();
}

QString TSchemaInstaller::schemaScript() const {
    // Any engine other than PostgreSQL uses the SQLite script.
    return m_db->Dialect().engine() == SqlDialect::PostgreSQL ? "postgresql/schema.sql" : "sqlite/schema.sql";
}

QStringList TSchemaInstaller::SchemaTables() const {
    // Case-insensitive match on "create table NAME" at the start of a line. An unreadable script
    // gives an empty list.
    static const QRegularExpression re(QStringLiteral("^\\s*create\\s+table\\s+(\\w+)"),
                                       QRegularExpression::MultilineOption |
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    auto it = re.globalMatch(readScript(schemaScript(), nullptr));
    while (it.hasNext())
        tables << it.next().captured(1);
    return tables;
}

// Empty when the dialect's table listing returns no rows. Incomplete when the schema script names
// no tables or any of its tables is missing; names are compared in lower case. Complete also needs
// at least one APP_User row with a negative User_Id. The listing must return a column called
// "name".
TSchemaInstaller::Content TSchemaInstaller::DatabaseContent() const {
    TVnQuery q;
    m_db->Query(m_db->Dialect().listTablesSql(), {}, q);
    if (q.IsEmpty())
        return Content::Empty;
    QStringList present;
    for (q.First(); !q.Eof(); q.Next())
        present << q.FieldByName("name").AsString().toLower();
    const QStringList expected = SchemaTables();
    if (expected.isEmpty())
        return Content::Incomplete;
    for (const QString& table : expected)
        if (!present.contains(table.toLower()))
            return Content::Incomplete;
    const bool haveAdministrator =
        m_db->ScalarQuery("select count(*) from " + TDBAction::Prefix() + "APP_User where User_Id<0")
            .AsInteger() > 0;
    return haveAdministrator ? Content::Complete : Content::Incomplete;
}

bool TSchemaInstaller::Install(bool demo, QString* error) {
    // Scripts run in this fixed order, and the demo data always comes last.
    QStringList scripts{schemaScript(), "indexes.sql", "views.sql", "install.sql"};
    if (demo)
        scripts << "demo.sql";
    QStringList statements;
    // Every file is read and split before the transaction starts, so a missing file returns false
    // with no statement executed.
    for (const QString& s : scripts) {
        const QString text = readScript(s, error);
        if (text.isEmpty())
            return false;
        statements += SplitStatements(text);
    }
    // The first failing statement leaves the loop before commit. The error text carries the
    // database message and up to 300 characters of the failing SQL.
    try {
        TDbTransaction tx(m_db);
        for (const QString& s : statements)
            m_db->Exec(s);
        tx.commit();
    } catch (const TDbError& e) {
        if (error)
            *error = QStringLiteral("创建数据库失败：") + e.message() + "\n" + e.sql().left(300);
        return false;
    }
    return true;
}

QList<TSchemaInstaller::Approval> TSchemaInstaller::DemoApprovals() const {
    // Reads demo.sql whatever was passed to Install.
    return ApprovalsOf(readScript("demo.sql", nullptr));
}
