/*
 * Implements the value rules in VnValueCheck and the column check built on them. Problem and Bound
 * both start from IsEmptyValue and ParseDateTime, so a value that passes the check is the one that
 * gets bound, while Normalised turns a stored value into text of the same shapes for comparison.
 * TVnDataSetCheckValue runs its Columns through Problem and stops at the first message.
 */
#include "VnDataSetCheckValue.h"
#include "MessageService.h"
#include "SqlValue.h"

namespace VnValueCheck {

bool IsEmptyValue(const QString& value) {
    const QString v = value.trimmed();
    return v.isEmpty() || v.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

bool ParseDateTime(const QString& value, bool dateOnly, QDateTime* out) {
    const QString v = value.trimmed();
    // The date-only form is tried first, and a bare date becomes midnight of that day.
    const QDate date = QDate::fromString(v, QStringLiteral("yyyy-M-d"));
    if (date.isValid()) {
        if (out)
            *out = QDateTime(date, QTime(0, 0));
        return true;
    }
    if (dateOnly)
        return false;
    QString text = v;
    // Turning "T" into a space lets ISO-style date-times match the same formats; the second format
    // makes the seconds optional.
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    for (const char* format : {"yyyy-M-d H:m:s", "yyyy-M-d H:m"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid()) {
            if (out)
                *out = dt;
            return true;
        }
    }
    return false;
}

QString Problem(const QString& value, TDataType type, bool allowNull, const QString& caption, bool dateOnly) {
    if (IsEmptyValue(value))
        return allowNull ? QString() : QStringLiteral("对不起，【%1】不能为空！").arg(caption);
    switch (type) {
    case dtNumber:
        return SqlValue::IsNumber(value) ? QString() : QStringLiteral("对不起，【%1】为数值！").arg(caption);
    case dtDate:
    case dtDateTime:
        // Only a dtDate column with dateOnly set refuses a time part; a dtDateTime column always
        // takes both forms.
        return ParseDateTime(value, type == dtDate && dateOnly)
                   ? QString()
                   : QStringLiteral("对不起，【%1】为日期！").arg(caption);
    case dtString:
        break;
    }
    return QString();
}

QVariant Bound(const QString& value, TDataType type) {
    switch (type) {
    case dtString:
        return value;
    case dtNumber: {
        if (IsEmptyValue(value))
            return QVariant(QMetaType::fromType<double>());
        const QString v = value.trimmed();
        bool whole = false;
        const qlonglong n = v.toLongLong(&whole);
        if (whole)
            return n;
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(v); // a non-number fails in the database, never silently
    }
    case dtDate:
    case dtDateTime: {
        if (IsEmptyValue(value))
            return QVariant(QMetaType::fromType<QString>());
        QDateTime dt;
        // Text that is not a date is passed on trimmed rather than dropped.
        if (!ParseDateTime(value, false, &dt))
            return value.trimmed();
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    }
    return value;
}

QString Normalised(const QVariant& value, TDataType type) {
    if (value.isNull() || !value.isValid())
        return QString();
    const QString text = value.toString();
    // Reading the text as a double before formatting is what makes different spellings of one
    // number produce the same string.
    if (type == dtNumber && SqlValue::IsNumber(text))
        return SqlValue::Number(text.trimmed().toDouble());
    if ((type == dtDate || type == dtDateTime) && !IsEmptyValue(text)) {
        QDateTime dt;
        if (ParseDateTime(text, false, &dt))
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (type != dtString && IsEmptyValue(text))
        return QString();
    return text;
}

} // namespace VnValueCheck

QString TVnDataSetCheckValue::FirstProblem() const {
    // Index 0 is skipped, so an empty Columns or one holding a single column always passes;
    // dateOnly is true, so a dtDate column with a time part fails.
    for (int i = 1; i < Columns.size(); ++i) {
        const TCheckColumnItem& c = Columns[i];
        const QString problem = VnValueCheck::Problem(c.Value, c.DataType, c.AllowNull, c.Msg, true);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

bool TVnDataSetCheckValue::CheckValue() {
    const QString problem = FirstProblem();
    if (problem.isEmpty())
        return true;
    Msg::warn(problem);
    return false;
}

TCheckColumnItem* TVnDataSetCheckValue::ColumnByName(const QString& name) {
    // Names match ignoring letter case and the first match wins; the pointer refers into Columns
    // and can be invalidated when that list is changed.
    for (TCheckColumnItem& c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}
