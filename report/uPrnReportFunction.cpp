/*
 * Turns amount text into Chinese financial capitals, and digit strings into capitals one character
 * at a time. MoneyCn splits the text into sign, integer digits and fraction digits as strings,
 * rounds to cents on those strings, then writes the integer through integerCapitals, which cuts it
 * at 亿 and 万 into four-digit groups for belowTenThousand, and ends with 元, 角, 分 or 整. NumCn maps
 * characters directly without parsing.
 */
#include "uPrnReportFunction.h"

#include <QLocale>
#include <QRegularExpression>

namespace VnReport {
namespace {

const QString kCapitalDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Checked after rounding; 13 digits at most fit qint64 and leave at most 99999 above 亿.
constexpr int kMaxIntegerDigits = 13; // up to 万亿

QString capital(int digit) {
    return kCapitalDigits.at(digit);
}

// A plain decimal text ("-1234.567", "1,234.5", ".5"); numbers written with
// an exponent are rewritten as plain decimals first.
bool splitDecimal(const QString& amount, bool* negative, QString* integerDigits, QString* fractionDigits) {
    QString text = amount.trimmed();
    text.remove(u',');
    text.replace(QChar(0x2212), u'-'); // typographic minus
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    QRegularExpressionMatch match = plain.match(text);
    // The pattern also matches "", "+" or "-" with no digits, and these fail in the fallback;
    // "1e3" fails the pattern, converts to 1000 and matches as "1000.000000".
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty())) {
        bool ok = false;
        const double value = QLocale::c().toDouble(text, &ok);
        if (!ok || !qIsFinite(value))
            return false;
        match = plain.match(QString::number(value, 'f', 6));
        if (!match.hasMatch())
            return false;
    }
    *negative = match.captured(1) == QStringLiteral("-");
    *integerDigits = match.captured(2);
    *fractionDigits = match.captured(3);
    // One digit is always kept, and an empty integer part as in ".5" becomes "0".
    while (integerDigits->size() > 1 && integerDigits->startsWith(u'0'))
        integerDigits->remove(0, 1);
    if (integerDigits->isEmpty())
        *integerDigits = QStringLiteral("0");
    return true;
}

// Adds one to a text of decimal digits.
QString incremented(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return QStringLiteral("1") + digits;
}

// Cents are rounded half away from zero on the decimal text itself, so 3.455
// becomes 3.46 (a binary double would give 3.45).
void roundToCents(QString* integerDigits, QString* fractionDigits) {
    // Padding makes sure the third fraction digit exists, and only that digit decides, so "3.4549"
    // keeps 3.45. For "9.995" the third digit is 5, the cents text "999" carries to "1000", and
    // the result is integer "10" and fraction "00". The sign is applied later, so negative amounts
    // also round away from zero.
    QString fraction = (*fractionDigits + QStringLiteral("000"));
    const bool roundUp = fraction[2] >= u'5';
    QString cents = *integerDigits + fraction.left(2);
    if (roundUp)
        cents = incremented(cents);
    *integerDigits = cents.left(cents.size() - 2);
    *fractionDigits = cents.right(2);
    while (integerDigits->size() > 1 && integerDigits->startsWith(u'0'))
        integerDigits->remove(0, 1);
    if (integerDigits->isEmpty())
        *integerDigits = QStringLiteral("0");
}

// 1 … 9999 with 仟佰拾; a run of inner zeros is one 零, trailing zeros none.
QString belowTenThousand(int value) {
    static const QString units[] = {QStringLiteral("仟"), QStringLiteral("佰"), QStringLiteral("拾"),
                                    QString()};
    const int digits[] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    QString text;
    bool zeroPending = false;
    for (int i = 0; i < 4; ++i) {
        if (digits[i] == 0) {
            // A zero becomes pending only after a digit has been written, so leading zeros add
            // nothing. 105 gives 壹佰零伍, and 1050 ends with 伍拾 because no digit follows its pending
            // zero.
            zeroPending = !text.isEmpty();
            continue;
        }
        if (zeroPending)
            text += capital(0);
        zeroPending = false;
        text += capital(digits[i]) + units[i];
    }
    return text;
}

// 1 … 99999999 with 万; `higherWritten` asks for the 零 that marks a gap
// below a part already written (亿).
QString belowHundredMillion(qint64 value, bool higherWritten) {
    const int upper = int(value / 10000);
    const int lower = int(value % 10000);
    QString text;
    if (upper > 0) {
        // An upper group below 1000 has a leading zero within the eight digits, so after 亿 it gets
        // 零: 100050000 gives 壹亿零伍万.
        if (higherWritten && upper < 1000)
            text += capital(0);
        text += belowTenThousand(upper) + QStringLiteral("万");
    }
    if (lower > 0) {
        // For 10005, upper is 1 and lower is 5, which gives 壹万零伍. With upper 0 after a written 亿,
        // 100000005 gives 壹亿零伍.
        const bool gap = (upper > 0 && lower < 1000) || (upper == 0 && higherWritten);
        if (gap)
            text += capital(0);
        text += belowTenThousand(lower);
    }
    return text;
}

QString integerCapitals(qint64 value) {
    const qint64 hundredMillions = value / 100000000;
    const qint64 rest = value % 100000000;
    QString text;
    if (hundredMillions > 0)
        text = belowHundredMillion(hundredMillions, false) + QStringLiteral("亿");
    if (rest > 0)
        text += belowHundredMillion(rest, hundredMillions > 0);
    return text;
}

} // namespace

QString MoneyCn(const QString& amount, bool* ok) {
    if (ok)
        *ok = false;
    bool negative = false;
    QString integerDigits;
    QString fractionDigits;
    if (!splitDecimal(amount, &negative, &integerDigits, &fractionDigits))
        return QString();
    roundToCents(&integerDigits, &fractionDigits);
    // A carry can add a digit, so "9999999999999.995" gives 14 digits here, an empty result and ok
    // still false.
    if (integerDigits.size() > kMaxIntegerDigits)
        return QString();

    const qint64 integer = integerDigits.toLongLong();
    const int tenths = fractionDigits[0].digitValue();
    const int hundredths = fractionDigits[1].digitValue();

    QString text;
    if (integer > 0)
        text = integerCapitals(integer) + QStringLiteral("元");
    if (tenths != 0)
        text += capital(tenths) + QStringLiteral("角");
    if (hundredths != 0) {
        // A zero tenths digit between 元 and 分 is written, so 1.05 gives 壹元零伍分, while 0.05 gives
        // only 伍分.
        if (integer > 0 && tenths == 0)
            text += capital(0);
        text += capital(hundredths) + QStringLiteral("分");
    } else {
        // Without 分 the text closes with 整. A zero amount has no other text and becomes 零元整;
        // "-0.001" rounds to zero and gets no 负.
        if (text.isEmpty())
            text = QStringLiteral("零元");
        text += QStringLiteral("整");
    }
    const bool zero = integer == 0 && tenths == 0 && hundredths == 0;
    if (negative && !zero)
        text.prepend(QStringLiteral("负"));
    if (ok)
        *ok = true;
    return text;
}

QString NumCn(const QString& number) {
    QString text;
    // Characters other than minus signs, the point and ASCII digits are skipped, so "+12.5" gives
    // 壹贰点伍.
    for (QChar c : number) {
        if (c == u'-' || c == QChar(0x2212))
            text += QStringLiteral("负");
        else if (c == u'.')
            text += QStringLiteral("点");
        else if (c >= u'0' && c <= u'9')
            text += capital(c.digitValue());
    }
    return text;
}

} // namespace VnReport
