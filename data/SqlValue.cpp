/*
 * Turns C++ values into SQL literal text. Strings are single-quoted, numbers become C-locale
 * decimals, dates become quoted fixed formats, and LIKE wildcards are escaped. NumberFromText
 * chains IsNumber and Number, and Date and DateTime go through Quoted.
 */
#include "SqlValue.h"
#include <QRegularExpression>
#include <cmath>

namespace SqlValue {

QString Quoted(const QString& text) {
    QString t = text;
    t.replace('\'', QLatin1String("''"));
    return '\'' + t + '\'';
}

// NaN and infinities have no SQL literal, so they become 0. Fifteen significant digits print
// 0.1+0.2 as 0.3, but very large or very small values come out in exponent form.
QString Number(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0"); // also turns -0 into 0
    return QString::number(value, 'g', 15);
}

QString Integer(qint64 value) {
    return QString::number(value);
}

bool IsNumber(const QString& text) {
    // A sign and surrounding blanks are allowed, and "5." passes. Exponents, commas and an empty
    // string do not.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return re.match(text).hasMatch();
}

QString NumberFromText(const QString& text) {
    if (!IsNumber(text))
        return QString();
    return Number(text.trimmed().toDouble());
}

QString Date(const QDate& date) {
    return Quoted(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString DateTime(const QDateTime& dateTime) {
    return Quoted(dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The backslash must be doubled first. Done later, it would also double the escapes added for %
// and _.
QString LikeEscaped(const QString& text) {
    QString t = text;
    t.replace('\\', QLatin1String("\\\\"))
        .replace('%', QLatin1String("\\%"))
        .replace('_', QLatin1String("\\_"));
    return t;
}

} // namespace SqlValue
