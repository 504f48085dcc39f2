/*
 * Turns a search field, an operator and a typed value into SQL text for the search bar
 * (QuickSearch) and the multi-condition search (MultiSearch, built from Condition). Each field
 * type has its own builder: text, number, date, and the picker-driven date of the search bar. Each
 * builder returns a TSearchText that holds a condition, nothing (no condition), or a refusal
 * message. Values reach the SQL only through SqlValue helpers and the dialect's literals and
 * case-insensitive comparisons. TSearchDefinition reads the search ini file on every call and
 * turns each "column$type" entry into a TSearchField.
 */
#include "SearchStatement.h"
#include "IniInfo.h"
#include "SqlValue.h"

namespace {

const QString kNotNumber = QStringLiteral("“%1”不是有效的数字，请重新输入！");
const QString kSingleNumber =
    QStringLiteral("“%1”只能输入一个数字。要查询一个范围，请选择“包含于”或“不包含于”，"
                   "并用逗号分开两个数字，如 5,9。");
const QString kNotDate = QStringLiteral("“%1”不是有效的日期，请重新输入！");
const QString kUndefinedField = QStringLiteral("查询项“%1”没有定义，请检查查询设置！");
const QString kNoFrom = QStringLiteral("没有定义查询的数据来源，请检查查询设置！");

TSearchText refused(const QString& message) {
    return {QString(), message};
}

TSearchText condition(const QString& text) {
    return {text, QString()};
}

// "%" stands for every row, so number and date fields give no condition for it.
bool isNoValue(const QString& v) {
    return v.isEmpty() || v == SearchOp::AllRows;
}

// Splits "low,high" at the first comma (an ideographic one too); without a
// comma both are the whole value.
void splitRange(const QString& v, QString* low, QString* high) {
    // The earlier of an ASCII comma and a full-width comma wins, e.g. "5，9,3" gives low "5" and
    // high "9,3".
    int at = v.indexOf(u',');
    const int wide = v.indexOf(QChar(0xFF0C));
    if (at < 0 || (wide >= 0 && wide < at))
        at = wide;
    // Without a comma both bounds are the whole value, e.g. "7" gives "between 7 and 7".
    if (at < 0) {
        *low = *high = v;
        return;
    }
    *low = v.left(at).trimmed();
    *high = v.mid(at + 1).trimmed();
}

bool hasComma(const QString& v) {
    return v.contains(u',') || v.contains(QChar(0xFF0C));
}

// "大于" … "小于等于" and "等于" as SQL operators; empty for the others.
QString comparison(const QString& op) {
    // NotEqual, Within and NotWithin give an empty string, and the callers read that as "no
    // condition".
    if (op == SearchOp::Equal)
        return QStringLiteral("=");
    if (op == SearchOp::Greater)
        return QStringLiteral(">");
    if (op == SearchOp::GreaterEqual)
        return QStringLiteral(">=");
    if (op == SearchOp::Less)
        return QStringLiteral("<");
    if (op == SearchOp::LessEqual)
        return QStringLiteral("<=");
    return QString();
}

bool isRange(const QString& op) {
    return op == SearchOp::Within || op == SearchOp::NotWithin;
}

// Both bounds are inserted as given; callers pass them already turned into number or date
// literals.
QString between(const QString& col, const QString& op, const QString& low, const QString& high) {
    return col + (op == SearchOp::NotWithin ? " not between " : " between ") + low + " and " + high;
}

// The start of a day compared with `op`. Where a row stored at exactly
// midnight sits on the boundary ("=", ">", "<=") the full time is written, so
// SQLite's text comparison agrees with PostgreSQL; elsewhere the dialect's
// date form, which also covers rows stored as a date alone.
QString dayStart(const SqlDialect& dialect, const QString& op, const QDate& day) {
    // For "=", ">" and "<=" a row stored at exactly D 00:00:00 sits on the boundary, so the full
    // date-time text is used there. For ">=" and "<" the dialect literal is used.
    const QDateTime midnight(day, QTime(0, 0));
    if (op == SearchOp::Equal || op == SearchOp::Greater || op == SearchOp::LessEqual)
        return SqlValue::DateTime(midnight);
    return dialect.dateTimeLiteral(midnight);
}

QDateTime parseDateTime(const QString& text) {
    // Formats are tried in order and the first valid parse wins. One-digit months, days and hours
    // are accepted, with "-" or "/" between the date parts.
    static const QStringList formats{"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy-M-d",
                                     "yyyy/M/d H:m:s", "yyyy/M/d H:m", "yyyy/M/d"};
    const QString t = text.trimmed();
    for (const QString& f : formats) {
        const QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

} // namespace

// "ORDER_DATE$date" gives column ORDER_DATE and type DATE. "number" gives type NUMBER and no
// column, so IsDefined is false.
TSearchField TSearchField::Parse(const QString& name, const QString& value) {
    TSearchField f;
    f.name = name;
    const int at = value.indexOf(u'$');
    if (at < 0) {
        f.type = value.trimmed().toUpper();
    } else {
        f.column = value.left(at).trimmed();
        f.type = value.mid(at + 1).trimmed().toUpper();
    }
    return f;
}

QStringList TSearchStatement::Operators(const TSearchField& field) {
    // Number and date fields get all seven comparison and range operators; every other type gets
    // only equal and not equal.
    if (field.IsNumber() || field.IsDate())
        return {SearchOp::Equal,        SearchOp::Within, SearchOp::NotWithin, SearchOp::Greater,
                SearchOp::GreaterEqual, SearchOp::Less,   SearchOp::LessEqual};
    return {SearchOp::Equal, SearchOp::NotEqual};
}

TSearchText TSearchStatement::QuickSearch(const QString& from, const TSearchCondition& c,
                                          const QDateTime& start, const QDateTime& end) const {
    // The FROM source is checked before the field. A date field takes its values from start and
    // end, not from c.value.
    if (from.trimmed().isEmpty())
        return refused(kNoFrom);
    if (!c.field.IsDefined())
        return refused(kUndefinedField.arg(c.field.name));
    TSearchText cond;
    if (c.field.IsDate())
        cond = quickDateCondition(c, start, end);
    else if (c.field.IsNumber())
        cond = numberCondition(c);
    else
        cond = textCondition(c, true);
    if (cond.Refused())
        return cond;
    // The double space before "where" matches the form given in the header.
    QString sql = "select * from " + from.trimmed();
    if (!cond.text.isEmpty())
        sql += "  where " + cond.text;
    // The ORDER BY on the field's column is added even when no condition was built.
    return condition(sql + " order by " + c.field.column);
}

TSearchText TSearchStatement::Condition(const TSearchCondition& c) const {
    // Unlike QuickSearch, an undefined field gives no condition rather than a refusal.
    if (!c.field.IsDefined())
        return {};
    if (c.field.IsDate())
        return dateCondition(c);
    if (c.field.IsNumber())
        return numberCondition(c);
    return textCondition(c, false);
}

TSearchText TSearchStatement::MultiSearch(const QString& from, const QList<TSearchCondition>& rows,
                                          const QStringList& joins) const {
    QString joined;
    // A join is looked up by row index, even when earlier rows gave nothing. The join of the first
    // row that does give a condition is dropped. A missing join, or one other than "或者", reads as
    // "and". No parentheses are added, so SQL's precedence of and over or applies.
    for (int i = 0; i < rows.size(); ++i) {
        const TSearchText c = Condition(rows[i]);
        if (c.Refused())
            return c;
        if (c.text.isEmpty())
            continue;
        if (joined.isEmpty())
            joined = c.text;
        else
            joined += (joins.value(i) == QStringLiteral("或者") ? " or " : " and ") + c.text;
    }
    // No condition gives empty text without error, and the FROM source is not checked then.
    if (joined.isEmpty())
        return {};
    if (from.trimmed().isEmpty())
        return refused(kNoFrom);
    return condition("select * from " + from.trimmed() + " where " + joined);
}

QString TSearchStatement::DateRangeValue(const QDate& start, const QDate& end) {
    // The comma in the result makes dateCondition treat the value as a range, from 00:00:00 on
    // start to 23:59:00 on end.
    return QDateTime(start, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + "," +
           QDateTime(end, DayEnd()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Text matching ignores letter case on both engines; a LIKE pattern escapes
// % and _ so they match themselves, except the search-all value "%".
TSearchText TSearchStatement::textCondition(const TSearchCondition& c, bool quickForms) const {
    // "NULL" in any letter case matches a null or empty column. quickForms changes only the
    // parentheses, and whether NotEqual uses partial matching.
    const QString v = c.value.trimmed();
    if (v.isEmpty())
        return {};
    const QString& col = c.field.column;
    const bool isNull = v.toUpper() == QLatin1String("NULL");
    // A lone "%" is passed unwrapped, so it matches every non-null value. Any other value, e.g.
    // "a_b", is escaped and wrapped as "%…%".
    const QString pattern =
        v == SearchOp::AllRows ? SqlValue::Quoted(v) : SqlValue::Quoted('%' + SqlValue::LikeEscaped(v) + '%');
    const QString like = m_dialect.likeIgnoreCase(col, pattern);
    const QString equal = m_dialect.equalsIgnoreCase(col, SqlValue::Quoted(v));
    if (c.op == SearchOp::Equal) {
        if (isNull)
            return condition(quickForms ? "(" + col + " is null) or(" + col + "='')"
                                        : "(" + col + " is null or " + col + "='') ");
        return condition(c.partial ? like : equal);
    }
    if (c.op == SearchOp::NotEqual) {
        if (isNull)
            return condition(quickForms ? col + " is not null" : "(" + col + " is not null) ");
        // Only the search bar lets "partial" turn not-equal into "not like"; the multi-condition
        // search always uses not-equal.
        return condition("not (" + (quickForms && c.partial ? like : equal) + ")");
    }
    // Range and comparison operators give no condition on text fields.
    return {};
}

TSearchText TSearchStatement::numberCondition(const TSearchCondition& c) const {
    const QString v = c.value.trimmed();
    if (isNoValue(v))
        return {};
    const QString& col = c.field.column;
    // "5,9" with Within gives "col between 5 and 9". "5," has an empty high bound, so the refusal
    // names the whole value "5,".
    if (isRange(c.op)) {
        QString low, high;
        splitRange(v, &low, &high);
        const QString lowNumber = SqlValue::NumberFromText(low);
        if (lowNumber.isEmpty())
            return refused(kNotNumber.arg(low.isEmpty() ? v : low));
        const QString highNumber = SqlValue::NumberFromText(high);
        if (highNumber.isEmpty())
            return refused(kNotNumber.arg(high.isEmpty() ? v : high));
        return condition(between(col, c.op, lowNumber, highNumber));
    }
    const QString symbol = comparison(c.op);
    if (symbol.isEmpty())
        return {};
    // A comma with a single comparison is refused with a hint that names the operator.
    if (hasComma(v))
        return refused(kSingleNumber.arg(c.op));
    // An empty result from NumberFromText means the text is not a number.
    const QString number = SqlValue::NumberFromText(v);
    if (number.isEmpty())
        return refused(kNotNumber.arg(v));
    return condition(col + symbol + number);
}

TSearchText TSearchStatement::dateCondition(const TSearchCondition& c) const {
    const QString v = c.value.trimmed();
    if (isNoValue(v))
        return {};
    const QString& col = c.field.column;
    // A comma with an operator that is not a range gives no condition rather than a refusal,
    // unlike numbers. Range bounds keep their full time.
    if (hasComma(v)) {
        if (!isRange(c.op))
            return {};
        QString low, high;
        splitRange(v, &low, &high);
        const QDateTime from = parseDateTime(low);
        if (!from.isValid())
            return refused(kNotDate.arg(low.isEmpty() ? v : low));
        const QDateTime to = parseDateTime(high);
        if (!to.isValid())
            return refused(kNotDate.arg(high.isEmpty() ? v : high));
        return condition(between(col, c.op, m_dialect.dateTimeLiteral(from), m_dialect.dateTimeLiteral(to)));
    }
    const QString symbol = comparison(c.op);
    if (symbol.isEmpty())
        return {};
    // Only the day of a single date is used, e.g. "大于" with "D 15:30" compares the column with D
    // 00:00:00.
    const QDateTime date = parseDateTime(v);
    if (!date.isValid())
        return refused(kNotDate.arg(v));
    return condition(col + symbol + dayStart(m_dialect, c.op, date.date()));
}

TSearchText TSearchStatement::quickDateCondition(const TSearchCondition& c, const QDateTime& start,
                                                 const QDateTime& end) const {
    // An invalid start gives no condition.
    if (!start.isValid())
        return {};
    const QString& col = c.field.column;
    const QString d1 = m_dialect.dateTimeLiteral(QDateTime(start.date(), QTime(0, 0)));
    const QString d1e = m_dialect.dateTimeLiteral(QDateTime(start.date(), DayEnd()));
    // Without a valid end, the range ends at the start day's 23:59:00.
    const QString d2 =
        m_dialect.dateTimeLiteral(QDateTime(end.isValid() ? end.date() : start.date(), DayEnd()));
    // Equal covers the start day from 00:00:00 to 23:59:00.
    if (c.op == SearchOp::Equal)
        return condition(col + " between " + d1 + " and " + d1e);
    if (isRange(c.op))
        return condition(between(col, c.op, d1, d2));
    const QString symbol = comparison(c.op);
    if (symbol.isEmpty())
        return {};
    // Comparisons use only the start day, through dayStart.
    return condition(col + symbol + dayStart(m_dialect, c.op, start.date()));
}

QPair<QDateTime, QDateTime> SearchDatePreset(TDatePreset preset, const QDateTime& now) {
    const QDate today = now.date();
    const QDate monthStart(today.year(), today.month(), 1);
    const auto day = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
    switch (preset) {
    // Today keeps the current time in both values. The other presets run from midnight to
    // midnight: yesterday twice, month start to the month's last day, and so on.
    case TDatePreset::Today:
        return {now, now};
    case TDatePreset::Yesterday:
        return {day(today.addDays(-1)), day(today.addDays(-1))};
    case TDatePreset::CurMonth:
        // Adding a month to the month start and then taking one day away gives the month's last
        // day, whatever its length.
        return {day(monthStart), day(monthStart.addMonths(1).addDays(-1))};
    case TDatePreset::LastMonth:
        return {day(monthStart.addMonths(-1)), day(monthStart.addDays(-1))};
    }
    // Reached only by a value outside the enum.
    return {now, now};
}

TSearchDefinition::TSearchDefinition(const QString& tableName, const QString& iniFile)
    : m_table(tableName), m_ini(iniFile.isEmpty() ? IniInfo::SearchIni() : iniFile) {}

QString TSearchDefinition::Alias() const {
    return IniInfo::ReadString(m_ini, QStringLiteral("查询转换"), m_table).trimmed();
}

QString TSearchDefinition::FieldSection() const {
    const QString alias = Alias();
    // The alias section replaces the table key for the field list only; From always reads under
    // the table key.
    return alias.isEmpty() ? m_table : alias;
}

QString TSearchDefinition::From() const {
    return IniInfo::ReadString(m_ini, QStringLiteral("数据库定义"), m_table).trimmed();
}

QStringList TSearchDefinition::FieldNames() const {
    return IniInfo::ReadSection(m_ini, FieldSection());
}

TSearchField TSearchDefinition::Field(const QString& displayName) const {
    // The default "string" has no "$", so a missing field parses as type STRING with no column.
    return TSearchField::Parse(
        displayName, IniInfo::ReadString(m_ini, FieldSection(), displayName, QStringLiteral("string")));
}

QStringList TSearchDefinition::Suggestions(const QString& displayName) {
    if (displayName.isEmpty())
        return {};
    // The suggestions are the section named after the field in the option list file.
    return IniInfo::ReadSection(IniInfo::OptionListIni(), displayName);
}
