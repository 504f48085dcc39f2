#pragma once
#include "SqlDialect.h"
#include "VnGridExport.h"
#include <QString>
#include <QStringList>

// Every statement the grid runs, built around the module's own statement:
//   select * from (<sql>) vn_q where <filters> order by <sort> limit .. offset ..
// so paging, sorting, filtering, finding and the footer sums all happen in
// the database. Column names come from the result's own field names.
class VNGRID_EXPORT TGridSql {
public:
    explicit TGridSql(const SqlDialect& dialect = SqlDialect()) : m_dialect(dialect) {}

    // The module's statement; a trailing ";" is dropped so it can be wrapped.
    void SetBase(const QString& sql);
    QString Base() const { return m_base; }
    void SetConditions(const QStringList& conditions) { m_conditions = conditions; }
    void SetOrder(const QString& field, bool descending);
    void ClearOrder() { m_orderField.clear(); }

    QString CountSql() const;
    QString PageSql(int limit, qint64 offset) const;
    // One row: the sum of each field as s0, s1, ...
    QString SumSql(const QStringList& fields) const;
    // One row, column vn_rn (1-based position in the current order) of the
    // first row after `afterRow` rows that meets `condition`.
    QString FindSql(const QString& condition, qint64 afterRow) const;

    // Filter-row text of one column as a condition; empty when the text is
    // empty or (with *valid = false) not usable: text columns match when
    // they contain the text (letter case ignored); number columns take an
    // optional =, <>, >, <, >=, <= before a number.
    QString FilterCondition(const QString& field, const QString& text, bool numeric, bool* valid) const;
    // Any of the fields contains (or starts with) the text, letter case ignored.
    QString MatchCondition(const QStringList& fields, const QString& text, bool prefixOnly) const;

    static QString Identifier(const QString& name);

private:
    QString wrapped() const;
    QString orderClause() const;

    SqlDialect m_dialect;
    QString m_base;
    QStringList m_conditions;
    QString m_orderField;
    bool m_descending = false;
};
