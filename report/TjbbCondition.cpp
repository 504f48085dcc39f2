/*
 * Turns the statistics dialog's choices into data with no widgets. A period choice becomes a start
 * and end day, and those days become bound D_B and D_E fragments plus a caption. Condition fields
 * come from an ini section whose entries read "column$TYPE". Each condition row is matched to a
 * field by caption, checked against its type, and turned by stringPart, numberPart or datePart
 * into a TPart whose SQL holds one "?" per value. BuildCondition joins those parts in row order
 * and appends their parameters in the same order, so each "?" meets its own value.
 */
#include "TjbbCondition.h"
#include "IniInfo.h"
#include "SqlValue.h"
#include <QLocale>

namespace VnReport::TjbbCondition {

namespace {

// Days are written as ISO text; dayStart yields the bare day and dayEnd appends its last second,
// so bounds compare as whole days.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
// Operators are compared by exact text with what the combo boxes show, so Operators and the
// comparisons below must use these same strings.
const QString kEqual = QStringLiteral("等于");
const QString kBetween = QStringLiteral("包含于");
const QString kNotBetween = QStringLiteral("不包含于");
const QString kGreater = QStringLiteral("大于");
const QString kGreaterEqual = QStringLiteral("大于等于");
const QString kLess = QStringLiteral("小于");
const QString kLessEqual = QStringLiteral("小于等于");

// Returns the Sunday that starts the week of `day`: a Wednesday (3) goes back 3 days, and a Sunday
// (7 % 7 = 0) stays put.
QDate sundayOf(const QDate& day) {
    // Qt counts Monday as 1 and Sunday as 7.
    return day.addDays(-(day.dayOfWeek() % 7));
}

QDate firstOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

QDate lastOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), day.daysInMonth());
}

QString dayStart(const QDate& day) {
    return day.toString(kDayFormat);
}

QString dayEnd(const QDate& day) {
    return day.toString(kDayFormat) + QStringLiteral(" 23:59:59");
}

// A value and its bounds: "a,b" split at the first comma, else both the value.
QPair<QString, QString> boundsOf(const QString& value) {
    // Only the first comma splits, so "1,2,3" gives "1" and "2,3", and "2,3" then fails the number
    // or date check. A value without a comma is returned untrimmed.
    const int comma = value.indexOf(u',');
    if (comma < 0)
        return {value, value};
    return {value.left(comma).trimmed(), value.mid(comma + 1).trimmed()};
}

// One comparison: its SQL with a "?" for each value, and the values in the order of those marks.
struct TPart {
    QString sql;
    QVariantList params;
};

QString notNumberMessage(const QString& field, const QString& value) {
    return QStringLiteral("附加条件“%1”的值“%2”不是数字，请重新输入。").arg(field, value);
}

QString notDateMessage(const QString& field, const QString& value) {
    return QStringLiteral("附加条件“%1”的值“%2”不是日期，请按 2026-01-31 的格式输入。").arg(field, value);
}

// With `exact` the text must match whole. Otherwise it is searched as a substring: "ab" becomes
// "%ab%" after LikeEscaped, and the escape clause names backslash. Any operator other than 等于
// gives the negated form, so 不等于 yields "<>?" or "not like".
TPart stringPart(const QString& column, const QString& op, const QString& value, bool exact) {
    const bool equal = op == kEqual;
    if (exact)
        return {column + (equal ? QStringLiteral("=?") : QStringLiteral("<>?")), {value}};
    const QString pattern = QStringLiteral("%") + SqlValue::LikeEscaped(value) + QStringLiteral("%");
    const QString like =
        equal ? QStringLiteral(" like ? escape '\\'") : QStringLiteral(" not like ? escape '\\'");
    return {column + like, {pattern}};
}

// Comparison of `column` with bound values; `low` and `high` are the two
// bounds of 包含于, `single` the value of the other operators.
TPart comparisonPart(const QString& column, const QString& op, const QVariant& low, const QVariant& high,
                     const QVariant& single) {
    // Operators are matched by caption; anything else, 等于 included, falls through to equality with
    // `single`.
    if (op == kBetween)
        return {column + QStringLiteral(" between ? and ?"), {low, high}};
    if (op == kNotBetween)
        return {column + QStringLiteral(" not between ? and ?"), {low, high}};
    if (op == kGreater)
        return {column + QStringLiteral(">?"), {single}};
    if (op == kGreaterEqual)
        return {column + QStringLiteral(">=?"), {single}};
    if (op == kLess)
        return {column + QStringLiteral("<?"), {single}};
    if (op == kLessEqual)
        return {column + QStringLiteral("<=?"), {single}};
    return {column + QStringLiteral("=?"), {single}};
}

bool numberPart(const TConditionField& field, const QString& op, const QString& value, TPart* part,
                QString* error) {
    // For a single value, a and b are that whole value and go unused. For a range both halves must
    // be numbers: "10,abc" is refused, naming "abc".
    const auto [a, b] = boundsOf(value);
    const bool ranged = op == kBetween || op == kNotBetween;
    for (const QString& text : ranged ? QStringList{a, b} : QStringList{value}) {
        if (!SqlValue::IsNumber(text)) {
            *error = notNumberMessage(field.caption, text);
            return false;
        }
    }
    // The C locale parses with a point as decimal separator, whatever the user's locale is.
    const QLocale c = QLocale::c();
    // A range binds only a and b, so no single value is parsed for it.
    const double single = ranged ? 0 : c.toDouble(value);
    *part = comparisonPart(field.column, op, c.toDouble(a), c.toDouble(b), single);
    return true;
}

// Only yyyy-MM-dd is accepted; anything else gives an invalid date, which datePart refuses.
QDate isoDate(const QString& text) {
    return QDate::fromString(text, kDayFormat);
}

// A day counts whole: "等于" a day takes any time of it, "大于" starts after
// it and "小于等于" ends with it, as the period's end day does.
bool datePart(const TConditionField& field, const QString& op, const QString& value, TPart* part,
              QString* error) {
    const auto [a, b] = boundsOf(value);
    const bool ranged = op == kBetween || op == kNotBetween;
    for (const QString& text : ranged ? QStringList{a, b} : QStringList{value}) {
        if (!isoDate(text).isValid()) {
            *error = notDateMessage(field.caption, text);
            return false;
        }
    }
    // A range runs from the start of its first day to the last second of its second day: between
    // 'd1' and 'd2 23:59:59'.
    if (ranged) {
        *part = comparisonPart(field.column, op, dayStart(isoDate(a)), dayEnd(isoDate(b)), {});
        return true;
    }
    const QDate day = isoDate(value);
    // 大于 and 小于等于 compare with the day's last second, while 大于等于 and 小于 compare with its start. 等于
    // becomes a between over the whole day. The bound values are strings, not dates.
    if (op == kGreater || op == kLessEqual)
        *part = comparisonPart(field.column, op, {}, {}, dayEnd(day));
    else if (op == kGreaterEqual || op == kLess)
        *part = comparisonPart(field.column, op, {}, {}, dayStart(day));
    else
        *part = comparisonPart(field.column, kBetween, dayStart(day), dayEnd(day), {});
    return true;
}

// Returns the first field whose caption matches. The pointer points into `fields` and stays valid
// only while that list is unchanged.
const TConditionField* fieldNamed(const QList<TConditionField>& fields, const QString& caption) {
    for (const TConditionField& field : fields)
        if (field.caption == caption)
            return &field;
    return nullptr;
}

} // namespace

QList<QPair<TPeriod, QString>> PeriodMenu() {
    return {
        {TPeriod::Today, QStringLiteral("今    天")},     {TPeriod::ThisWeek, QStringLiteral("本    周")},
        {TPeriod::LastWeek, QStringLiteral("上    周")},  {TPeriod::ThisMonth, QStringLiteral("本 月 份")},
        {TPeriod::LastMonth, QStringLiteral("上 月 份")}, {TPeriod::ThisQuarter, QStringLiteral("本 季 度")},
        {TPeriod::ThisYear, QStringLiteral("本 年 度")}};
}

// For ThisQuarter, month 8 gives (8 - 1) / 3 * 3 + 1 = 7, so the range is the first of month 7 to
// the last day of month 9. LastMonth steps back from the first of the month, so any day of March
// gives all of February, leap day included.
TDateRange PeriodRange(TPeriod period, const QDate& today) {
    switch (period) {
    case TPeriod::Today:
        return {today, today};
    case TPeriod::ThisWeek:
        return {sundayOf(today), sundayOf(today).addDays(6)};
    case TPeriod::LastWeek:
        return {sundayOf(today).addDays(-7), sundayOf(today).addDays(-1)};
    case TPeriod::ThisMonth:
        return {firstOfMonth(today), lastOfMonth(today)};
    case TPeriod::LastMonth: {
        const QDate previous = firstOfMonth(today).addMonths(-1);
        return {previous, lastOfMonth(previous)};
    }
    case TPeriod::ThisQuarter: {
        const int firstMonth = (today.month() - 1) / 3 * 3 + 1;
        const QDate start(today.year(), firstMonth, 1);
        return {start, lastOfMonth(start.addMonths(2))};
    }
    case TPeriod::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    // Reached only if `period` holds a value outside the enum; it then gives today alone.
    return {today, today};
}

// Both fragments are a "?" bound to day text: D_B to the start day, D_E to the end day's last
// second.
QList<ReportRunner::TSqlFragment> PeriodFragments(const QDate& start, const QDate& end) {
    return {{QStringLiteral("D_B"), QStringLiteral("?"), {dayStart(start)}},
            {QStringLiteral("D_E"), QStringLiteral("?"), {dayEnd(end)}}};
}

QString PeriodText(const QDate& start, const QDate& end) {
    return start.toString(kDayFormat) + QStringLiteral(" 至 ") + end.toString(kDayFormat);
}

// A blank mapping, whitespace included, falls back to the report name itself.
QString ConditionSection(const QString& tjSearchIni, const QString& report) {
    const QString mapped = IniInfo::ReadString(tjSearchIni, QStringLiteral("附加条件转换"), report).trimmed();
    return mapped.isEmpty() ? report : mapped;
}

QList<TConditionField> ConditionFields(const QString& tjSearchIni, const QString& report) {
    QList<TConditionField> fields;
    const QString section = ConditionSection(tjSearchIni, report);
    // Each entry is split at the last '$', so "a$b$number" gives column "a$b" and type "NUMBER".
    // With no '$', the whole value is the column and the type is STRING. The type is not checked
    // against the three known ones.
    for (const auto& [caption, value] : IniInfo::ReadSectionValues(tjSearchIni, section)) {
        const int dollar = value.lastIndexOf(u'$');
        const QString column = (dollar < 0 ? value : value.left(dollar)).trimmed();
        const QString type =
            dollar < 0 ? QStringLiteral("STRING") : value.mid(dollar + 1).trimmed().toUpper();
        fields.append({caption, column, type});
    }
    return fields;
}

QStringList Operators(const QString& type) {
    // The type is compared case-insensitively; any other type, unknown ones included, gets only 等于
    // and 不等于.
    const QString upper = type.toUpper();
    if (upper == QLatin1String("NUMBER") || upper == QLatin1String("DATE"))
        return {kEqual, kBetween, kNotBetween, kGreater, kGreaterEqual, kLess, kLessEqual};
    return {kEqual, QStringLiteral("不等于")};
}

TBuildResult BuildCondition(const QList<TConditionField>& fields, const QList<TConditionRow>& rows,
                            bool exact, ReportRunner::TSqlFragment* condition, QString* error) {
    // The fragment is reset before any row is read, so on Empty or Refused the caller holds QT_TJ
    // with empty SQL and no parameters.
    condition->token = QStringLiteral("QT_TJ");
    condition->sql.clear();
    condition->params.clear();
    QString joined;
    QVariantList params;
    for (const TConditionRow& row : rows) {
        const QString value = row.value.trimmed();
        const TConditionField* field = fieldNamed(fields, row.field);
        // A row is skipped if it has no value, a caption not in `fields`, or a field without a
        // column. A field whose type is none of the three below is skipped too.
        if (value.isEmpty() || !field || field->column.isEmpty())
            continue;
        TPart part;
        if (field->type == QLatin1String("STRING"))
            part = stringPart(field->column, row.op, value, exact);
        else if (field->type == QLatin1String("NUMBER")) {
            // The first bad value stops the build: *error names its field and value, and nothing
            // from earlier rows is kept.
            if (!numberPart(*field, row.op, value, &part, error))
                return TBuildResult::Refused;
        } else if (field->type == QLatin1String("DATE")) {
            if (!datePart(*field, row.op, value, &part, error))
                return TBuildResult::Refused;
        } else
            continue;
        // The connector of the first row that yields SQL is ignored, and a skipped row's connector
        // is lost with it. Rows are joined without inner brackets, so SQL's precedence of and over
        // or applies: A or B and C means A or (B and C).
        if (!joined.isEmpty())
            joined += row.orWithPrevious ? QStringLiteral(" or ") : QStringLiteral(" and ");
        joined += part.sql;
        params += part.params;
    }
    if (joined.isEmpty())
        return TBuildResult::Empty;
    // The leading " and " means the token must follow other where terms. The brackets keep the
    // or-joined rows together against those terms.
    condition->sql = QStringLiteral(" and (") + joined + QStringLiteral(")");
    condition->params = params;
    return TBuildResult::Built;
}

} // namespace VnReport::TjbbCondition
