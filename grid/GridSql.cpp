/*
 * Builds the SQL text the grid runs by wrapping the stored base statement as a subquery and adding
 * filters, sort and paging, or counting, summing or finding around it. The setters only store
 * state; each *Sql method rebuilds the full text from it, so conditions and order set earlier
 * apply to every statement built afterwards.
 */
#include "GridSql.h"
#include "SqlValue.h"
#include <QRegularExpression>

void TGridSql::SetBase(const QString& sql) {
    QString s = sql.trimmed();
    // Semicolons are stripped one by one with trimming between, so "select 1 ; ;" becomes "select
    // 1"; one left inside the subquery would break the wrapping.
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    m_base = s;
}

void TGridSql::SetOrder(const QString& field, bool descending) {
    m_orderField = field;
    m_descending = descending;
}

QString TGridSql::Identifier(const QString& name) {
    QString n = name;
    // Embedded double quotes are doubled, so a"b becomes "a""b" and the name cannot close the
    // quoting early.
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString TGridSql::wrapped() const {
    QString sql = "select * from (" + m_base + ") vn_q";
    if (!m_conditions.isEmpty())
        sql += " where (" + m_conditions.join(") and (") + ")";
    return sql;
}

QString TGridSql::orderClause() const {
    if (m_orderField.isEmpty())
        return QString();
    return " order by " + Identifier(m_orderField) + (m_descending ? " desc" : " asc");
}

QString TGridSql::CountSql() const {
    return "select count(*) as vn_count from (" + wrapped() + ") vn_c";
}

QString TGridSql::PageSql(int limit, qint64 offset) const {
    return wrapped() + orderClause() + " limit " + QString::number(limit) + " offset " +
           QString::number(offset);
}

QString TGridSql::SumSql(const QStringList& fields) const {
    QStringList parts;
    for (int i = 0; i < fields.size(); ++i)
        parts << "sum(" + Identifier(fields[i]) + ") as s" + QString::number(i);
    return "select " + parts.join(",") + " from (" + wrapped() + ") vn_s";
}

QString TGridSql::FindSql(const QString& condition, qint64 afterRow) const {
    // With no sort the window becomes "over ()", numbering rows in whatever order the database
    // returns them.
    return "select vn_rn from (select row_number() over (" + orderClause().trimmed() +
           ") as vn_rn, vn_w.* from (" + wrapped() + ") vn_w) vn_f where vn_rn > " +
           QString::number(afterRow) + " and (" + condition + ") order by vn_rn limit 1";
}

QString TGridSql::FilterCondition(const QString& field, const QString& text, bool numeric,
                                  bool* valid) const {
    *valid = true;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    if (!numeric)
        return m_dialect.likeIgnoreCase(Identifier(field),
                                        SqlValue::Quoted("%" + SqlValue::LikeEscaped(t) + "%"));
    // ">=" and "<=" come before ">" and "<", so ">=5" reads as ">=" and 5 rather than ">" and
    // "=5"; no operator means "=".
    static const QRegularExpression re(QStringLiteral("^(>=|<=|<>|=|>|<)?\\s*(.+)$"));
    const QRegularExpressionMatch m = re.match(t);
    const QString number = SqlValue::NumberFromText(m.captured(2).trimmed());
    if (number.isEmpty()) {
        *valid = false;
        return QString();
    }
    const QString op = m.captured(1).isEmpty() ? QStringLiteral("=") : m.captured(1);
    return Identifier(field) + op + number;
}

QString TGridSql::MatchCondition(const QStringList& fields, const QString& text, bool prefixOnly) const {
    const QString pattern =
        SqlValue::Quoted((prefixOnly ? QString() : QStringLiteral("%")) + SqlValue::LikeEscaped(text) + "%");
    QStringList parts;
    for (const QString& f : fields)
        parts << m_dialect.likeIgnoreCase(Identifier(f), pattern);
    // With no fields the condition is "1=0", which matches no row.
    return parts.isEmpty() ? QStringLiteral("1=0") : parts.join(" or ");
}
