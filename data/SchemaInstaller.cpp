#include "SchemaInstaller.h"
#include "VnDbAction.h"
#include <QFile>
#include <QRegularExpression>

TSchemaInstaller::TSchemaInstaller(TDBAction* db, const QString& schemaDir) : m_db(db), m_dir(schemaDir) {
    if (!m_dir.endsWith('/'))
        m_dir += '/';
}

QStringList TSchemaInstaller::SplitStatements(const QString& script) {
    QStringList statements;
    QString current;
    for (const QString& line : script.split('\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("--")) || (t.isEmpty() && current.isEmpty()))
            continue;
        current += line + '\n';
        if (t.endsWith(';')) {
            QString s = current.trimmed();
            s.chop(1);
            if (!s.trimmed().isEmpty())
                statements << s.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QList<TSchemaInstaller::Approval> TSchemaInstaller::ApprovalsOf(const QString& script) {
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

bool TSchemaInstaller::Install(bool demo, QString* error) {
    const QString engineDir = m_db->Dialect().engine() == SqlDialect::PostgreSQL ? "postgresql/" : "sqlite/";
    QStringList scripts{engineDir + "schema.sql", "indexes.sql", "views.sql", "install.sql"};
    if (demo)
        scripts << "demo.sql";
    QStringList statements;
    for (const QString& s : scripts) {
        const QString text = readScript(s, error);
        if (text.isEmpty())
            return false;
        statements += SplitStatements(text);
    }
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
    return ApprovalsOf(readScript("demo.sql", nullptr));
}
