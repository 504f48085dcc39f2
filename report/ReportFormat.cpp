/*
 * Value conversions and Delphi-style formatting of numbers and dates. FormatFloat splits a pattern
 * into ';' sections, parses one into a FloatPattern (prefix, placeholder counts, suffix) and
 * applies it through fixedDigits, which rounds with RoundHalfAway. FormatNumber finds % specifiers
 * with a regular expression and hands each to formatSpecifier, which reuses FormatFloat for n and
 * m. FormatDateTime walks its pattern, takes the first matching entry of kDelphiDateTokens at each
 * position and writes it with dateToken.
 */
#include "ReportFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace VnReport::ReportFormat {
namespace {

// Upper bound on decimals everywhere; pattern counts, specifier precisions and RoundHalfAway are
// clamped to it.
constexpr int kMaxDecimals = 15;

// A comma goes before each digit whose count of remaining digits is a multiple of three: "1234567"
// gets commas at i=1 and i=4, giving "1,234,567".
QString grouped(const QString& integerDigits) {
    QString text;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            text += u',';
        text += integerDigits[i];
    }
    return text;
}

// Digits of |number| rounded to `decimals` places, split at the point.
void fixedDigits(double number, int decimals, QString* integerDigits, QString* fractionDigits) {
    // The sign is dropped here and written by the caller; with zero decimals 'f' writes no point,
    // so the fraction comes back empty.
    const QString text = QString::number(std::fabs(RoundHalfAway(number, decimals)), 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    *integerDigits = point < 0 ? text : text.left(point);
    *fractionDigits = point < 0 ? QString() : text.mid(point + 1);
}

// True when the value rounds to zero at that precision, e.g. -0.004 at 2 decimals, which keeps a
// lone minus sign off "0.00".
bool isZeroAt(double number, int decimals) {
    return RoundHalfAway(number, decimals) == 0;
}

// Separates a FormatFloat section into what precedes the digit placeholders,
// the placeholders themselves and what follows; quoted text is literal.
struct FloatPattern {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasPlaceholder = false;
};

// Quoted text is literal and goes to the prefix before the first placeholder, to the suffix after
// it; an unclosed quote takes the rest of the section. For "#,##0.0#" the result is
// minIntegerDigits 1, grouping, maxDecimals 2, minDecimals 1.
FloatPattern parseFloatPattern(const QString& section) {
    FloatPattern pattern;
    bool afterPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            const QString literal = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (pattern.hasPlaceholder ? pattern.suffix : pattern.prefix) += literal;
            if (end < 0)
                break;
            i = end;
        } else if (c == u'0' || c == u'#') {
            pattern.hasPlaceholder = true;
            if (!pattern.suffix.isEmpty()) // digits after a literal: keep it in place
                continue;
            // Each placeholder after the point adds a possible decimal; a '0' makes every decimal
            // up to it compulsory, so "0.#0" has minDecimals 2.
            if (afterPoint) {
                ++pattern.maxDecimals;
                if (c == u'0')
                    pattern.minDecimals = pattern.maxDecimals;
            } else if (c == u'0') {
                ++pattern.minIntegerDigits;
            }
        } else if (c == u'.' && !afterPoint && pattern.suffix.isEmpty()) {
            afterPoint = true;
            pattern.hasPlaceholder = true;
        } else if (c == u',' && !afterPoint && pattern.hasPlaceholder) {
            pattern.grouping = true;
        } else {
            (pattern.hasPlaceholder ? pattern.suffix : pattern.prefix) += c;
        }
    }
    pattern.maxDecimals = qMin(pattern.maxDecimals, kMaxDecimals);
    pattern.minDecimals = qMin(pattern.minDecimals, kMaxDecimals);
    return pattern;
}

// Without placeholders the section prints only its literal text. Trailing zeros are trimmed down
// to minDecimals, and a lone "0" integer part is dropped when no '0' stands before the point, so
// "#.##" on 0.5 gives ".5". Example "#,##0.0#" on 1234.5: digits "1234" and "50", trimmed to "5",
// grouped to "1,234.5".
QString applyFloatPattern(const FloatPattern& pattern, double number, bool writeSign) {
    if (!pattern.hasPlaceholder)
        return pattern.prefix + pattern.suffix;
    QString integerDigits;
    QString fractionDigits;
    fixedDigits(number, pattern.maxDecimals, &integerDigits, &fractionDigits);
    while (fractionDigits.size() > pattern.minDecimals && fractionDigits.endsWith(u'0'))
        fractionDigits.chop(1);
    if (integerDigits == QStringLiteral("0") && pattern.minIntegerDigits == 0)
        integerDigits.clear();
    while (integerDigits.size() < pattern.minIntegerDigits)
        integerDigits.prepend(u'0');
    QString text = pattern.grouping ? grouped(integerDigits) : integerDigits;
    if (!fractionDigits.isEmpty())
        text += u'.' + fractionDigits;
    // The minus goes before the prefix, only for the sign-writing positive section, and not when
    // the value rounds to zero.
    const bool negative = writeSign && number < 0 && !isZeroAt(number, pattern.maxDecimals);
    return (negative ? QStringLiteral("-") : QString()) + pattern.prefix + text + pattern.suffix;
}

// Splits on ';' outside quotes; quote characters stay in the sections for parseFloatPattern, and
// there is always at least one section.
QStringList floatSections(const QString& format) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Pads with spaces to the width and never shortens a longer text.
QString padded(const QString& text, int width, bool leftJustify) {
    if (text.size() >= width)
        return text;
    const QString fill(width - text.size(), u' ');
    return leftJustify ? text + fill : fill + text;
}

// The type letter is case-insensitive and precision -1 means none given. d rounds to a whole
// number; f defaults to 2 decimals; n groups thousands with 2 decimals by default and none at
// precision 0; m writes the absolute value with ¥ and puts any minus before ¥; e defaults to 15
// digits, g to 15 when precision is 0 or absent.
QString formatSpecifier(QChar type, int precision, double number) {
    switch (type.toLower().unicode()) {
    case 'd':
        return QString::number(qint64(RoundHalfAway(number, 0)));
    case 'f':
        return QString::number(RoundHalfAway(number, precision < 0 ? 2 : precision), 'f',
                               precision < 0 ? 2 : precision);
    case 'n':
        return FormatFloat(precision == 0
                               ? QStringLiteral("#,##0")
                               : QStringLiteral("#,##0.") + QString(precision < 0 ? 2 : precision, u'0'),
                           number);
    case 'm': {
        const QString digits = FormatFloat(QStringLiteral("#,##0.00"), std::fabs(number));
        return (number < 0 && !isZeroAt(number, 2) ? QStringLiteral("-¥") : QStringLiteral("¥")) + digits;
    }
    case 'e':
        return QString::number(number, 'E', precision < 0 ? 15 : precision);
    case 'g':
        return QString::number(number, 'g', precision <= 0 ? 15 : precision);
    default:
        return QString();
    }
}

// The first match wins, so each longer token precedes the shorter ones it starts with ("yyyy"
// before "yy", "mmmm" before "mm" before "m").
const QString kDelphiDateTokens[] = {QStringLiteral("yyyy"), QStringLiteral("yy"),  QStringLiteral("mmmm"),
                                     QStringLiteral("mmm"),  QStringLiteral("mm"),  QStringLiteral("m"),
                                     QStringLiteral("dddd"), QStringLiteral("ddd"), QStringLiteral("dd"),
                                     QStringLiteral("d"),    QStringLiteral("hh"),  QStringLiteral("h"),
                                     QStringLiteral("nn"),   QStringLiteral("n"),   QStringLiteral("ss"),
                                     QStringLiteral("s"),    QStringLiteral("zzz"), QStringLiteral("am/pm")};

// In twelve-hour mode hours 0 and 12 both show as 12 and 13 shows as 1. Month names are the month
// number followed by 月, weekday names are the Chinese long names.
QString dateToken(const QString& token, const QDateTime& dt, bool minutes, bool twelveHour) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    const int hour = twelveHour ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    if (token == QStringLiteral("yyyy"))
        return QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
    if (token == QStringLiteral("yy"))
        return two(d.year() % 100);
    if (token == QStringLiteral("mmmm") || token == QStringLiteral("mmm"))
        return QString::number(d.month()) + QStringLiteral("月");
    if (token == QStringLiteral("mm"))
        return minutes ? two(t.minute()) : two(d.month());
    if (token == QStringLiteral("m"))
        return QString::number(minutes ? t.minute() : d.month());
    if (token == QStringLiteral("dddd") || token == QStringLiteral("ddd"))
        return QLocale(QLocale::Chinese, QLocale::China).dayName(d.dayOfWeek(), QLocale::LongFormat);
    if (token == QStringLiteral("dd"))
        return two(d.day());
    if (token == QStringLiteral("d"))
        return QString::number(d.day());
    if (token == QStringLiteral("hh"))
        return two(hour);
    if (token == QStringLiteral("h"))
        return QString::number(hour);
    if (token == QStringLiteral("nn"))
        return two(t.minute());
    if (token == QStringLiteral("n"))
        return QString::number(t.minute());
    if (token == QStringLiteral("ss"))
        return two(t.second());
    if (token == QStringLiteral("s"))
        return QString::number(t.second());
    if (token == QStringLiteral("zzz"))
        return QStringLiteral("%1").arg(t.msec(), 3, 10, QChar(u'0'));
    // Every other token returns above, so only "am/pm" reaches here; it always writes lower-case
    // am or pm.
    return t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
}

} // namespace

// Non-finite values come back unchanged. Example 2.675 at 2 decimals: scaled to about 267.4999…,
// written with 15 digits as 267.5, std::round gives 268, so the result is 2.68.
double RoundHalfAway(double number, int decimals) {
    if (!qIsFinite(number))
        return number;
    decimals = qBound(0, decimals, kMaxDecimals);
    // Decimal text of 15 significant digits first, so 2.675 rounds up as a
    // person reading it expects, not as its binary neighbour 2.67499… would.
    const double cleaned = QString::number(number, 'g', 15).toDouble();
    const double scale = std::pow(10.0, decimals);
    const double scaled = cleaned * scale;
    // Past 1e17 a double has no fractional part left to round, so the cleaned value is returned as
    // is.
    if (!qIsFinite(scaled) || std::fabs(scaled) > 1e17)
        return cleaned;
    const double shifted = QString::number(scaled, 'g', 15).toDouble();
    return std::round(shifted) / scale;
}

bool IsNumber(const QVariant& value) {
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

// On false the value is not usable; a text such as "abc" or one that parses to infinity fails,
// while null, invalid and blank values count as 0.
bool ToNumber(const QVariant& value, double* number) {
    if (!value.isValid() || value.isNull()) {
        *number = 0;
        return true;
    }
    if (IsNumber(value)) {
        *number = value.toDouble();
        return true;
    }
    if (value.typeId() == QMetaType::Bool) {
        *number = value.toBool() ? 1 : 0;
        return true;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
        *number = 0;
        return true;
    }
    bool ok = false;
    *number = QLocale::c().toDouble(text, &ok);
    return ok && qIsFinite(*number);
}

// QDate values become midnight; types other than QDateTime, QDate and QString are refused.
bool ToDateTime(const QVariant& value, QDateTime* dateTime) {
    if (value.typeId() == QMetaType::QDateTime) {
        *dateTime = value.toDateTime();
        return dateTime->isValid();
    }
    if (value.typeId() == QMetaType::QDate) {
        *dateTime = QDateTime(value.toDate(), QTime(0, 0));
        return dateTime->isValid();
    }
    if (value.typeId() != QMetaType::QString)
        return false;
    static const QRegularExpression dateText(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?$"));
    const QRegularExpressionMatch match = dateText.match(value.toString().trimmed());
    if (!match.hasMatch())
        return false;
    // Missing time parts capture as empty text and read as 0; the milliseconds are padded on the
    // right, so ".5" means 500 ms.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     match.captured(7).leftJustified(3, u'0').toInt());
    *dateTime = QDateTime(date, time);
    // A text such as "2024-13-01" matches the pattern but fails here because the date is invalid.
    return date.isValid() && time.isValid();
}

// Zero is special-cased so that -0 prints as "0"; large or tiny magnitudes may come out in
// exponent form from 'g'.
QString NumberText(double number) {
    if (number == 0)
        return QStringLiteral("0");
    return QString::number(number, 'g', 15);
}

// Integer types are written by QVariant itself, floating types by NumberText. A QDateTime with a
// time prints as "yyyy-MM-dd HH:mm:ss", while a date text with a time is returned as its original
// text.
QString ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (IsNumber(value))
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
                   ? NumberText(value.toDouble())
                   : value.toString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    QDateTime dateTime;
    const bool isDateValue = value.typeId() == QMetaType::QDateTime;
    if (isDateValue || (value.typeId() == QMetaType::QString && ToDateTime(value, &dateTime))) {
        if (isDateValue)
            dateTime = value.toDateTime();
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(QStringLiteral("yyyy-MM-dd"));
        if (isDateValue)
            return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return value.toString();
}

// The zero section is checked first, using the positive section's decimals: "0.00;(0.00);nil" on
// 0.001 gives "nil". A negative section receives the absolute value and no minus; without one the
// positive section writes the minus itself.
QString FormatFloat(const QString& format, double number) {
    if (format.trimmed().isEmpty() || !qIsFinite(number))
        return NumberText(number);
    const QStringList sections = floatSections(format);
    const FloatPattern positive = parseFloatPattern(sections[0]);
    if (sections.size() > 2 && !sections[2].isEmpty() && isZeroAt(number, positive.maxDecimals))
        return applyFloatPattern(parseFloatPattern(sections[2]), 0, false);
    if (number < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        const FloatPattern negative = parseFloatPattern(sections[1]);
        return applyFloatPattern(negative, -number, false);
    }
    return applyFloatPattern(positive, number, true);
}

// Every specifier formats the same number and "%%" writes a percent sign. Width is capped at 64
// and precision at 15, and '-' left-justifies: "%8.2f" on 3.14159 gives "    3.14". Text the
// pattern does not match, such as "%x", is copied unchanged.
QString FormatNumber(const QString& format, double number) {
    static const QRegularExpression specifier(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d*))?([dDfFnNmMgGeE%])"));
    QString text;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = specifier.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        text += format.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        if (match.captured(4) == QStringLiteral("%")) {
            text += u'%';
            continue;
        }
        const int width = qMin(match.captured(2).toInt(), 64);
        const int precision = match.captured(3).isNull() ? -1 : qMin(match.captured(3).toInt(), kMaxDecimals);
        text += padded(formatSpecifier(match.captured(4).at(0), precision, number), width,
                       match.captured(1) == QStringLiteral("-"));
    }
    text += format.mid(from);
    return text;
}

// An empty pattern falls back to ValueText. The twelve-hour choice applies to the whole pattern
// once it contains am/pm, and tokens match case-insensitively, so "YYYY" works like "yyyy".
QString FormatDateTime(const QString& format, const QDateTime& dateTime) {
    if (format.isEmpty())
        return ValueText(dateTime);
    const bool twelveHour = format.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive);
    QString text;
    bool afterHour = false; // Delphi: "mm" right after "hh" means minutes
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            text += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        QString token;
        for (const QString& candidate : kDelphiDateTokens)
            if (format.mid(i, candidate.size()).compare(candidate, Qt::CaseInsensitive) == 0) {
                token = candidate;
                break;
            }
        if (token.isEmpty()) {
            text += c;
            ++i;
            continue;
        }
        // "mm" or "m" means minutes only when the token just before was an hour token; literal
        // characters and quoted text in between do not reset this, so "yyyy-mm-dd hh:mm" gives the
        // month and then the minutes.
        const bool isMinute = afterHour && (token == QStringLiteral("mm") || token == QStringLiteral("m"));
        text += dateToken(token, dateTime, isMinute, twelveHour);
        afterHour = token.startsWith(u'h');
        i += token.size();
    }
    return text;
}

} // namespace VnReport::ReportFormat
