/*
 * Stores a grid's column layout as JSON and turns cell values into the texts the grid and its
 * exports show. Load and FromJson start by emptying the layout and fill it only once every column
 * has been read, so a failed read leaves no half layout; Save writes what ToJson builds. Display
 * routes a value by type: numbers are cut into prefix, digit pattern and suffix of the format, and
 * other values go through date parsing only when the format is a date format. KindOfValues,
 * KindOfName and FormatOfKind feed AutoFormat, which picks a format for a column whose layout
 * gives none.
 */
#include "GridLayout.h"
#include "IniInfo.h"
#include "SafeFileName.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Written into every file and required by FromJson, so JSON of another kind is rejected rather
// than read as an empty layout.
const QString kKind = QStringLiteral("VnGridLayout");

} // namespace

// Field names match ignoring letter case, so "Name" finds a column stored as "NAME"; the first
// match wins and -1 means none.
int TGridLayout::indexOf(const QString& field) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray TGridLayout::ToJson() const {
    QJsonArray cols;
    for (const TGridColumn& c : columns) {
        QJsonObject o;
        o["field"] = c.field;
        o["title"] = c.title;
        o["visible"] = c.visible;
        o["width"] = c.width;
        o["format"] = c.format;
        o["footerSum"] = c.footerSum;
        cols.append(o);
    }
    QJsonObject root;
    root["kind"] = kKind;
    // FromJson reads only kind and columns; the version is written but not checked on reading.
    root["version"] = 1;
    root["columns"] = cols;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TGridLayout::FromJson(const QByteArray& json) {
    // Emptied first so every false return below leaves the layout empty.
    columns.clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    if (root["kind"].toString() != kKind || !root["columns"].isArray())
        return false;
    // Columns collect in a local list and replace the layout only after all were read, so one bad
    // entry rejects the whole file.
    QList<TGridColumn> read;
    for (const QJsonValue& v : root["columns"].toArray()) {
        const QJsonObject o = v.toObject();
        TGridColumn c;
        c.field = o["field"].toString().trimmed();
        // A column without a field name, or an entry that is not an object, fails the whole read;
        // spaces around the name are dropped.
        if (c.field.isEmpty() || !v.isObject())
            return false;
        c.title = o["title"].toString();
        // Missing keys fall back to defaults: visible true, width 0 (sized from the contents),
        // footerSum false.
        c.visible = o["visible"].toBool(true);
        // Widths outside 0..2000 are clamped, so 5000 becomes 2000 and -3 becomes 0.
        c.width = qBound(0, o["width"].toInt(0), 2000);
        c.format = o["format"].toString();
        c.footerSum = o["footerSum"].toBool(false);
        read << c;
    }
    columns = read;
    return true;
}

// The layout is cleared before the path and open checks, so an empty or missing path also leaves
// it empty.
bool TGridLayout::Load(const QString& path) {
    columns.clear();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    return FromJson(f.readAll());
}

bool TGridLayout::Save(const QString& path) const {
    if (path.isEmpty())
        return false;
    // The folder is created first so QSaveFile can open the file; QSaveFile writes a temporary
    // file and replaces the target only on commit, so a failed write keeps the old layout.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(ToJson());
    return f.commit();
}

QString TGridLayout::FilePath(const QString& name, const QString& roleId) {
    if (name.isEmpty())
        return QString();
    // Name and role id are joined before the file name is made safe, so each role gets its own
    // layout file for the same grid.
    return SafeFileName::Inside(IniInfo::SysPath(), name + roleId, QStringLiteral(".vn"));
}

bool GridFormat::IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool GridFormat::IsFloating(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

namespace {

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as "0.3", not
// "0.30000000000000004".
QString plainNumber(const QVariant& value) {
    if (GridFormat::IsFloating(value))
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// The number of `count` ASCII digits at `from`, or -1.
int digitsAt(QStringView text, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Date text as both engines hand it back: "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss".
// Read digit by digit: the grid looks at every value of its first block, and
// QDateTime::fromString with a format costs microseconds a value.
bool dateTextParts(QStringView text, QDate* date, QTime* time) {
    // Only the exact lengths 10 and 19 are read, which also keeps every index below inside the
    // text; anything longer, such as fractional seconds, is not a date.
    const bool withTime = text.size() == 19;
    if (text.size() != 10 && !withTime)
        return false;
    if (text[4] != u'-' || text[7] != u'-')
        return false;
    if (withTime && (text[10] != u' ' || text[13] != u':' || text[16] != u':'))
        return false;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return false;
    *date = QDate(year, month, day);
    *time = QTime(0, 0);
    if (withTime) {
        const int h = digitsAt(text, 11, 2), m = digitsAt(text, 14, 2), s = digitsAt(text, 17, 2);
        if (h < 0 || m < 0 || s < 0)
            return false;
        *time = QTime(h, m, s);
    }
    // Parts out of range make QDate or QTime invalid, so a month of 13 or an hour of 25 passes the
    // digit checks but fails here.
    return date->isValid() && time->isValid();
}

// The date and time of a date value or date text; false for anything else.
bool dateParts(const QVariant& value, QDate* date, QTime* time) {
    // Only QDateTime, QDate and string values can be dates; a number never is, which keeps
    // KindOfValues from calling a numeric column a date column.
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        *date = when.date();
        *time = when.time();
        return when.isValid();
    }
    case QMetaType::QDate:
        *date = value.toDate();
        *time = QTime(0, 0);
        return date->isValid();
    case QMetaType::QString:
        return dateTextParts(value.toString(), date, time);
    default:
        return false;
    }
}

QDateTime dateOf(const QVariant& value) {
    QDate date;
    QTime time;
    return dateParts(value, &date, &time) ? QDateTime(date, time) : QDateTime();
}

// "yyyy-MM-dd" qualifies, while "0.00" or "#,##0" does not, so number formats never send text
// through date parsing.
bool isDateFormat(const QString& format) {
    static const QRegularExpression dateLetters(QStringLiteral("yy|MM|dd|HH|mm"));
    static const QRegularExpression digits(QStringLiteral("[#0]"));
    return format.contains(dateLetters) && !format.contains(digits);
}

// Decimals of "0.00#": fixed ones ("0") and optional ones ("#").
void decimalsOf(const QString& pattern, int* fixed, int* most) {
    const int dot = int(pattern.indexOf(QLatin1Char('.')));
    *fixed = 0;
    *most = 0;
    if (dot < 0)
        return;
    for (int i = dot + 1; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('0'))
            ++*fixed;
        if (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#'))
            ++*most;
    }
}

QString withoutOptionalZeros(QString text, int fixed, int most) {
    // Trailing zeros are chopped only down to the fixed count: with fixed 0 and most 4, "3.0000"
    // becomes "3." and then "3"; with fixed 2, "1.50" stays.
    for (int i = most; i > fixed && text.endsWith(QLatin1Char('0')); --i)
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString formatDate(const QVariant& value, const QString& format) {
    const QDateTime when = dateOf(value);
    // A value that is not a date, such as free text in a column with a date format, shows as its
    // plain text.
    return when.isValid() ? when.toString(format) : value.toString();
}

} // namespace

QString GridFormat::Display(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.isValid())
        return QString();
    // Non-numbers reach the date formatter only under a date format; otherwise their plain text is
    // shown.
    if (!IsNumber(value))
        return isDateFormat(format) ? formatDate(value, format) : value.toString();
    if (format.isEmpty())
        return plainNumber(value);
    static const QRegularExpression digits(QStringLiteral("[#0]"));
    // The digit pattern starts at the first "#" or "0" and runs while characters are "#", "0", ","
    // or "."; text before is the prefix and after is the suffix, so "$#,##0.00 ea" gives prefix
    // "$", pattern "#,##0.00" and suffix " ea".
    const int first = int(format.indexOf(digits));
    if (first < 0)
        return plainNumber(value);
    int last = first;
    while (last + 1 < format.size() && QStringLiteral("#0,.").contains(format.at(last + 1)))
        ++last;
    const QString pattern = format.mid(first, last - first + 1);
    const QString prefix = format.left(first);
    const QString suffix = format.mid(last + 1);
    int fixed = 0, most = 0;
    decimalsOf(pattern, &fixed, &most);
    double v = value.toDouble();
    // A "%" anywhere after the digits scales the value: 0.125 with "0.0%" becomes 12.5 and shows
    // "12.5%".
    if (suffix.contains(QLatin1Char('%')))
        v *= 100;
    // The C locale fixes "." as decimal point and "," as group separator whatever the system
    // locale; groups appear only when the pattern has ",".
    QLocale c = QLocale::c();
    if (!pattern.contains(QLatin1Char(',')))
        c.setNumberOptions(QLocale::OmitGroupSeparator);
    else
        c.setNumberOptions(QLocale::DefaultNumberOptions);
    // 1234.5 with "#,##0.00" prints "1,234.50" and nothing is trimmed; 2.5 with "0.####" prints
    // "2.5000" and trims to "2.5".
    return prefix + withoutOptionalZeros(c.toString(v, 'f', most), fixed, most) + suffix;
}

GridFormat::NumberKind GridFormat::KindOfName(const QString& name) {
    using RE = QRegularExpression;
    // Chinese captions and the schema's own names (pinyin abbreviations:
    // Je 金额, Gz 工资, Dj 单价, Sl 数量; TPrice and TYsPrice are totals).
    static const RE amount(QStringLiteral("金额|工资|总价|货款|余额|费用|税额|money|amount|^t[a-z]*_?price$|"
                                          "je(_|$)|gz(_|$)|(^|_)gz"),
                           RE::CaseInsensitiveOption);
    static const RE unitPrice(QStringLiteral("价|price|dj(_|$)"), RE::CaseInsensitiveOption);
    // "num(?!ber)" skips "number", so a column named "number" is not taken as a quantity.
    static const RE quantity(QStringLiteral("数量|库存|件数|工时|num(?!ber)|qty|quantity|sl(_|$)"),
                             RE::CaseInsensitiveOption);
    // Amount is tried first, so "总价" and a field such as "TPrice" are amounts though they also
    // hold a price word; "单价" falls through to the unit-price test.
    if (name.contains(amount))
        return NumberKind::Amount;
    if (name.contains(unitPrice))
        return NumberKind::UnitPrice;
    if (name.contains(quantity))
        return NumberKind::Quantity;
    return NumberKind::Other;
}

QString GridFormat::FormatOfKind(NumberKind kind) {
    switch (kind) {
    case NumberKind::Amount:
        return QStringLiteral("#,##0.00");
    case NumberKind::UnitPrice:
        return QStringLiteral("0.####");
    case NumberKind::Quantity:
        return QStringLiteral("0.###");
    case NumberKind::Other:
        break;
    }
    return QString();
}

GridFormat::ValueKind GridFormat::KindOfValues(const QList<QVariant>& values) {
    // Over the non-null values: numbers and dates start true and turn false at the first value
    // that does not fit; floating and times start false and turn true at the first value that
    // does.
    bool seen = false, numbers = true, floating = false, dates = true, times = false;
    for (const QVariant& v : values) {
        if (v.isNull() || !v.isValid())
            continue;
        seen = true;
        numbers = numbers && IsNumber(v);
        floating = floating || IsFloating(v);
        QDate date;
        QTime time;
        // Once one value is not a date, dateParts is no longer called for the rest.
        const bool isDate = dates && dateParts(v, &date, &time);
        dates = dates && isDate;
        times = times || (isDate && time != QTime(0, 0));
    }
    // A column of only null values is Other, not Integer, even though numbers is still true.
    if (!seen)
        return ValueKind::Other;
    if (numbers)
        return floating ? ValueKind::Floating : ValueKind::Integer;
    if (dates)
        return times ? ValueKind::DateTime : ValueKind::Date;
    return ValueKind::Other;
}

// Only Date and Floating get a format; Integer, DateTime and Other return empty, which Display
// shows as plain text. Floating asks the field name first and the title only when the name tells
// nothing.
QString GridFormat::AutoFormat(ValueKind values, const QString& field, const QString& title) {
    switch (values) {
    case ValueKind::Date:
        return QStringLiteral("yyyy-MM-dd");
    case ValueKind::Floating: {
        const NumberKind kind = KindOfName(field);
        return FormatOfKind(kind != NumberKind::Other ? kind : KindOfName(title));
    }
    default:
        return QString();
    }
}

QString GridFormat::TitleLines(const QString& title) {
    QString t = title;
    return t.replace(QLatin1Char('|'), QLatin1Char('\n'));
}
