#pragma once
#include "SqlDialect.h"
#include "VnDbExport.h"
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Statement building of the search bar and the multi-condition search, free
// of widgets so tests and tools run exactly what the dialogs run. Column
// expressions and FROM sources come only from the search definition file;
// every typed value reaches the text through SqlValue (quoted, checked as a
// number or a date, LIKE-escaped), so it can never change the statement.

namespace SearchOp {
inline const QString Equal = QStringLiteral("等于");
inline const QString NotEqual = QStringLiteral("不等于");
inline const QString Within = QStringLiteral("包含于");
inline const QString NotWithin = QStringLiteral("不包含于");
inline const QString Greater = QStringLiteral("大于");
inline const QString GreaterEqual = QStringLiteral("大于等于");
inline const QString Less = QStringLiteral("小于");
inline const QString LessEqual = QStringLiteral("小于等于");
// The value that stands for "every row" after the search-all question.
inline const QString AllRows = QStringLiteral("%");
} // namespace SearchOp

// One field of a field-list section: display name = column + "$" + type.
struct VNDB_EXPORT TSearchField {
    QString name;
    QString column; // empty when the definition gives none
    QString type;   // upper case: "STRING", "NUMBER", "DATE", "DATETIME" or what the file says

    // A value without "$" is taken whole as the type (and has no column).
    static TSearchField Parse(const QString& name, const QString& value);
    bool IsDefined() const { return !column.trimmed().isEmpty(); }
    bool IsNumber() const { return type == QLatin1String("NUMBER"); }
    bool IsDate() const { return type == QLatin1String("DATE") || type == QLatin1String("DATETIME"); }
};

// The settings of one condition row.
struct VNDB_EXPORT TSearchCondition {
    TSearchField field;
    QString op;    // one of SearchOp
    QString value; // typed value; dates of the multi-condition search as "start,end"
    bool partial = false;
};

// A statement or condition, or the reason it was refused (text empty then).
struct VNDB_EXPORT TSearchText {
    QString text;
    QString error;
    bool Refused() const { return !error.isEmpty(); }
};

class VNDB_EXPORT TSearchStatement {
public:
    explicit TSearchStatement(const SqlDialect& dialect = SqlDialect()) : m_dialect(dialect) {}

    // The operator list of a field type.
    static QStringList Operators(const TSearchField& field);

    // The search bar: "select * from FROM  where COND order by COL". Text
    // fields use c.value; date fields the start and end pickers (the start
    // day runs from 00:00:00 to 23:59:00, the end day ends at 23:59:00). An
    // empty value (or the search-all "%") on a number or date field gives no
    // condition; a field without a column is refused.
    TSearchText QuickSearch(const QString& from, const TSearchCondition& c, const QDateTime& start = {},
                            const QDateTime& end = {}) const;

    // One condition of the multi-condition search; empty for an empty value,
    // an undefined field or an operator the type does not take.
    TSearchText Condition(const TSearchCondition& c) const;

    // "select * from FROM where C1 and C2 or C3 …": joins[i] ("同时" or
    // "或者") stands before rows[i]; the first row's join is not used. Empty
    // text without error when no row gives a condition.
    TSearchText MultiSearch(const QString& from, const QList<TSearchCondition>& rows,
                            const QStringList& joins) const;

    // The value of a date row with a range: "yyyy-MM-dd 00:00:00,yyyy-MM-dd 23:59:00".
    static QString DateRangeValue(const QDate& start, const QDate& end);
    // End of a searched day.
    static QTime DayEnd() { return QTime(23, 59, 0); }

private:
    TSearchText textCondition(const TSearchCondition& c, bool quickForms) const;
    TSearchText numberCondition(const TSearchCondition& c) const;
    TSearchText dateCondition(const TSearchCondition& c) const;
    TSearchText quickDateCondition(const TSearchCondition& c, const QDateTime& start,
                                   const QDateTime& end) const;

    SqlDialect m_dialect;
};

// The "no condition" message of the multi-condition search.
inline const QString kSearchNoCondition = QStringLiteral("  您还没有输入查询条件! ");

// Date presets of the pickers' right-click menu, computed from `now`.
enum class TDatePreset { Today, Yesterday, CurMonth, LastMonth };
VNDB_EXPORT QPair<QDateTime, QDateTime> SearchDatePreset(TDatePreset preset, const QDateTime& now);

// The search definition file (Search.ini) for one table key: the field list
// (of its alias section when "查询转换" names one) and the FROM source
// ("数据库定义", always under the table key). Every call reads the file.
class VNDB_EXPORT TSearchDefinition {
public:
    explicit TSearchDefinition(const QString& tableName, const QString& iniFile = QString());

    QString TableName() const { return m_table; }
    QString IniFileName() const { return m_ini; }
    // The alias section of "查询转换", empty when there is none.
    QString Alias() const;
    // The section that lists the fields: the alias, else the table key.
    QString FieldSection() const;
    QString From() const;
    QStringList FieldNames() const;
    // A field missing from the file reads as an undefined "STRING" field.
    TSearchField Field(const QString& displayName) const;
    // Value suggestions: the option list named like the field (OptionList.ini).
    static QStringList Suggestions(const QString& displayName);

private:
    QString m_table;
    QString m_ini;
};
