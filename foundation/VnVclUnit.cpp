/*
 * Helpers for forms and printed reports. They cover input checks that show a message, folder and
 * file listings, numbers, amounts and dates in Chinese numerals, currency formatting, and letters
 * from GB18030 codes. Others fill or set many child widgets of a form at once. The numeral
 * functions build on NTOP, which walks a digit string from the left adding place units from the
 * tables below, and on rpl1 and rpl2 for single digits. Letter lookups encode text to GB18030 and
 * match its first two bytes against a range table.
 */
#include "VnVclUnit.h"
#include "IniInfo.h"
#include "MessageService.h"
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTextEdit>
#include <array>
#include <cmath>

namespace {

// Indexed by digit value; digitFrom picks the character at that index.
const QString kCapitalDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kPlainDigits = QStringLiteral("零一二三四五六七八九");

// Place units by position from the right (index 1 = ones); positions of 11
// and more have none.
const std::array<QString, 11> kCapitalUnits = {QString(),
                                               QString(),
                                               QStringLiteral("拾"),
                                               QStringLiteral("佰"),
                                               QStringLiteral("仟"),
                                               QStringLiteral("万"),
                                               QStringLiteral("拾"),
                                               QStringLiteral("佰"),
                                               QStringLiteral("仟"),
                                               QStringLiteral("亿"),
                                               QStringLiteral("拾")};
// Index 0 is unused so that the position from the right indexes directly; this table differs from
// the capital one only at index 2.
const std::array<QString, 11> kPlainUnits = {QString(),
                                             QString(),
                                             QStringLiteral("十"),
                                             QStringLiteral("佰"),
                                             QStringLiteral("仟"),
                                             QStringLiteral("万"),
                                             QStringLiteral("拾"),
                                             QStringLiteral("佰"),
                                             QStringLiteral("仟"),
                                             QStringLiteral("亿"),
                                             QStringLiteral("拾")};

QString placeUnit(qsizetype position, bool plain) {
    if (position < 1 || position > 10)
        return QString();
    return plain ? kPlainUnits[position] : kCapitalUnits[position];
}

// Anything but one ASCII digit gives empty text, including a sign, a space or two characters.
QString digitFrom(const QString& table, const QString& s) {
    if (s.size() != 1 || s[0] < u'0' || s[0] > u'9')
        return QString();
    return table.at(s[0].unicode() - u'0');
}

// A '.' gives 点 through rpl1; other non-digits give empty text.
QString capitalDigit(QChar c) {
    return VnFunction::rpl1(QString(c));
}

struct PinyinRange {
    int first;
    int last;
    char initial;
};

const PinyinRange kPinyinRanges[] = {
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'}, {46826, 47009, 'E'},
    {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'}, {48119, 49061, 'J'}, {49062, 49323, 'K'},
    {49324, 49895, 'L'}, {49896, 50370, 'M'}, {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'},
    {50906, 51386, 'Q'}, {51387, 51445, 'R'}, {51446, 52217, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53640, 'X'}, {53689, 54480, 'Y'}, {54481, 55289, 'Z'},
};

// A code outside every range, such as one in the gap between 53640 and 53689, gives a space.
QChar initialOfCode(int code) {
    for (const auto& r : kPinyinRanges)
        if (code >= r.first && code <= r.last)
            return QLatin1Char(r.initial);
    return u' ';
}

QChar initialOfBytes(const QByteArray& bytes) {
    if (bytes.size() < 2)
        return u' ';
    // The code is the first byte times 256 plus the second.
    return initialOfCode(uchar(bytes[0]) * 256 + uchar(bytes[1]));
}

QByteArray toGb18030(const QString& s) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(s);
}

// "10".."19" read 一十.. in plain numerals; dates say 十..
QString chineseMonthOrDay(QString digits) {
    // Example: "07" becomes "7" and then 七. For "12", NTOP gives 一十二 and the leading 一 is removed,
    // leaving 十二.
    if (digits.startsWith(u'0'))
        digits.remove(0, 1);
    QString text = VnFunction::NTOP(digits, 1);
    if (text.startsWith(QStringLiteral("一十")))
        text.remove(0, 1);
    return text;
}

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

// Amount in ten-thousandths, the resolution of a currency value; 0 when the
// text is no number or out of range.
qint64 currencyUnits(QString text) {
    // 9.2e14 times 10000 still fits in qint64. Example: "12.34567" becomes 123456.7, which rounds
    // to 123457.
    text.remove(u',');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 9.2e14)
        return 0;
    return std::llround(value * 10000.0);
}

QString groupThousands(const QString& digits) {
    // Example: "1234567" gets a comma before index 4, then before index 1, giving "1,234,567".
    QString out = digits;
    for (qsizetype i = out.size() - 3; i > 0; i -= 3)
        out.insert(i, u',');
    return out;
}

bool listEntryMatches(const QFileInfo& info, int fileType) {
    // Attributes are rebuilt from what QFileInfo offers: a leading dot counts as hidden and a
    // non-writable entry as read-only.
    const bool hidden = info.fileName().startsWith(u'.');
    const bool readOnly = !info.isWritable();
    int attributes = 0;
    if (hidden)
        attributes |= VnFunction::FtHidden;
    if (readOnly)
        attributes |= VnFunction::FtReadOnly;
    if (info.isDir()) {
        attributes |= VnFunction::FtDirectory;
    } else if (info.isFile()) {
        attributes |= VnFunction::FtArchive;
        if (!hidden && !readOnly)
            attributes |= VnFunction::FtNormal;
    }
    // An entry is kept when it shares any bit with fileType, so several flags list their union.
    return (attributes & fileType) != 0;
}

} // namespace

// A text that parses to infinity or NaN is refused like one that does not parse.
bool VnFunction::IsNotNumber(const QString& strTxt, const QString& strShow) {
    bool ok = false;
    const double value = strTxt.toDouble(&ok);
    if (ok && std::isfinite(value))
        return false;
    Msg::info(strShow, QStringLiteral("提示"));
    return true;
}

// Text of only whitespace counts as empty.
bool VnFunction::IsNullString(const QString& strTxt, const QString& strShow) {
    if (!isBlank(strTxt))
        return false;
    Msg::info(strShow, QStringLiteral("提示"));
    return true;
}

bool VnFunction::IsNotDate(const QString& strTxt, const QString& strShow) {
    // Only the yyyy-M-d form, after trimming, passes.
    if (QDate::fromString(strTxt.trimmed(), QStringLiteral("yyyy-M-d")).isValid())
        return false;
    Msg::info(strShow, QStringLiteral("提示"));
    return true;
}

QString VnFunction::DelSlash(const QString& Path) {
    // Only one trailing separator is removed, so "a//" keeps one slash.
    if (Path.endsWith(u'/') || Path.endsWith(u'\\'))
        return Path.left(Path.size() - 1);
    return Path;
}

bool VnFunction::GetDirList(const QString& Path, QStringList& DirList) {
    // Cleared first, so a failed call leaves DirList empty.
    DirList.clear();
    const QFileInfo folder(Path);
    if (!folder.isDir() || !folder.isReadable())
        return false;
    DirList = QDir(Path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return true;
}

bool VnFunction::GetFileList(const QString& Directory, const QString& Mask, QStringList& FileList,
                             int FileType) {
    // An empty Directory means the current working folder. FileList is appended to, never cleared
    // here.
    const QString folderPath = Directory.isEmpty() ? QDir::currentPath() : Directory;
    const QFileInfo folder(folderPath);
    if (!folder.isDir() || !folder.isReadable())
        return false;

    QStringList masks;
    // Several patterns may be joined by semicolons; blank parts are dropped, and a mask with none
    // left lists everything.
    for (const QString& part : Mask.split(u';', Qt::SkipEmptyParts)) {
        const QString mask = part.trimmed();
        // "*.*" also matches names without a dot, as on Windows.
        if (!mask.isEmpty())
            masks << (mask == QStringLiteral("*.*") ? QStringLiteral("*") : mask);
    }
    if (masks.isEmpty())
        masks << QStringLiteral("*");

    const QDir dir(folderPath);
    const auto entries =
        dir.entryInfoList(masks, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : entries)
        if (listEntryMatches(info, FileType))
            FileList << info.fileName();
    return true;
}

QString VnFunction::rpl1(const QString& s) {
    if (s == QStringLiteral("."))
        return QStringLiteral("点");
    return digitFrom(kCapitalDigits, s);
}

QString VnFunction::rpl2(const QString& s) {
    return digitFrom(kPlainDigits, s);
}

// p1 = 1 picks plain digits and units, any other value capital ones. Zeros are held back by
// zeroPending, so trailing zeros write nothing: "50000" gives 伍万.
QString VnFunction::NTOP(const QString& s, int p1, int /*p2*/) {
    const bool plain = p1 == 1;
    const QString digits = s.trimmed();
    QString result;
    bool zeroPending = false;
    bool hundredMillionWritten = false;
    QString lastUnit;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QString d(digits[i]);
        const QString unit = placeUnit(digits.size() - i, plain);
        if (d == QStringLiteral("0")) {
            zeroPending = true;
            // A zero on the ten-thousands place still writes 万, so "100000" gives 壹拾万. After a
            // written 亿 with only zeros since, as in "100000000", the 万 is left out, giving 壹亿.
            if (unit == QStringLiteral("万") && !hundredMillionWritten)
                result += unit;
            if (unit == QStringLiteral("亿")) {
                result += unit;
                hundredMillionWritten = true;
            }
            lastUnit = unit;
            continue;
        }
        if (zeroPending) {
            // Example: "10005" gives 壹万零伍. After a zero on 万 or 亿, that unit already separates the
            // groups, so "1001000" gives 壹佰万壹仟 with no 零.
            if (lastUnit != QStringLiteral("万") && lastUnit != QStringLiteral("亿"))
                result += QStringLiteral("零");
            zeroPending = false;
        }
        // Marks whether this non-zero digit sits on the 亿 place, for the 万 rule above.
        hundredMillionWritten = unit == QStringLiteral("亿");
        lastUnit = unit;
        result += (plain ? rpl2(d) : rpl1(d)) + unit;
    }
    return result;
}

QString VnFunction::RMBTOP(const QString& s, int /*p1*/, int /*p2*/) {
    QString amount = s;
    amount.remove(u',');
    // Commas are dropped first, and only the first two decimals are read, without rounding.
    const qsizetype point = amount.indexOf(u'.');
    const QString integerText = NTOP(point < 0 ? amount : amount.left(point));
    const QString decimals = point < 0 ? QString() : amount.mid(point + 1, 2);

    // With no decimals, 元正 follows a non-empty integer, and an empty integer gives empty text.
    if (decimals.isEmpty())
        return integerText.isEmpty() ? QString() : integerText + QStringLiteral("元正");
    if (decimals == QStringLiteral("00"))
        return integerText + QStringLiteral("元正");

    // Decimals "05" give 零伍分, "5" gives 伍角, and "50" gives 伍角 with no 分.
    QString jiaoFen =
        decimals[0] == u'0' ? QStringLiteral("零") : capitalDigit(decimals[0]) + QStringLiteral("角");
    if (decimals.size() == 2 && decimals[1] != u'0')
        jiaoFen += capitalDigit(decimals[1]) + QStringLiteral("分");
    return integerText + QStringLiteral("元") + jiaoFen;
}

QString VnFunction::MJTOP(const QString& mj, int /*p1*/, int p2) {
    // An empty text counts as "0". NTOP writes nothing for "0", so with p2 = 0 the result is
    // empty.
    const QString number = mj.isEmpty() ? QStringLiteral("0") : mj;
    const qsizetype point = number.indexOf(u'.');
    const QString integerText = NTOP(point < 0 ? number : number.left(point));
    const QString decimals = point < 0 ? QString() : number.mid(point + 1);

    QString fraction;
    // p2 fixes the number of decimal places written: missing ones read 零 and extra ones are
    // dropped, so "3.5" with p2 = 2 ends in 点伍零.
    for (int i = 0; i < p2; ++i)
        fraction += i < decimals.size() ? capitalDigit(decimals[i]) : QStringLiteral("零");

    if (fraction.isEmpty())
        return integerText;
    // An empty integer part, as in ".5" or "0.5", is written as 零 before 点.
    return (integerText.isEmpty() ? QStringLiteral("零") : integerText) + QStringLiteral("点") + fraction;
}

QString VnFunction::RPLNUMBER(const QString& s, int p1, int p2) {
    const qsizetype point = s.indexOf(u'.');
    const QString integerPart = point < 0 ? s : s.left(point);
    const QString decimalPart = point < 0 ? QString() : s.mid(point + 1);
    qsizetype index = -1; // 0-based
    const QString* part = nullptr;
    // p1 = 0 counts p2 places from the right of the integer part, with 0 the ones; p1 = 1 counts
    // decimals from 1. Example: "1234.56" gives '3' for p1 0, p2 1 and '6' for p1 1, p2 2.
    if (p1 == 0) {
        index = integerPart.size() - p2 - 1;
        part = &integerPart;
    } else if (p1 == 1) {
        index = p2 - 1;
        part = &decimalPart;
    }
    // Any other p1, or a place the number lacks, gives empty text.
    if (!part || index < 0 || index >= part->size())
        return QString();
    return capitalDigit(part->at(index));
}

QString VnFunction::GETYEAR(const QString& strdate, int p1, int /*p2*/) {
    if (isBlank(strdate))
        return QString();
    // Year, month and day are cut at fixed offsets 0, 5 and 8, so the text must be a zero-padded
    // yyyy-MM-dd. p1 = 0 keeps the digits; otherwise the year is spelled digit by digit without
    // place units.
    const QString year = strdate.mid(0, 4);
    if (p1 == 0)
        return year;
    QString text;
    for (QChar c : year)
        text += rpl2(QString(c));
    return text;
}

QString VnFunction::GETMONTH(const QString& strdate, int p1, int /*p2*/) {
    if (isBlank(strdate))
        return QString();
    const QString month = strdate.mid(5, 2);
    return p1 == 0 ? month : chineseMonthOrDay(month);
}

QString VnFunction::GETDAY(const QString& strdate, int p1, int /*p2*/) {
    if (isBlank(strdate))
        return QString();
    const QString day = strdate.mid(8, 2);
    return p1 == 0 ? day : chineseMonthOrDay(day);
}

QString VnFunction::NTOPDAY(const QString& strdate, int p1, int p2) {
    // A blank date would otherwise print a bare "年月日".
    if (isBlank(strdate))
        return QString();
    return GETYEAR(strdate, p1, p2) + QStringLiteral("年") + GETMONTH(strdate, p1, p2) +
           QStringLiteral("月") + GETDAY(strdate, p1, p2) + QStringLiteral("日");
}

QString VnFunction::GetCurWeek() {
    return GetCurWeek(QDate::currentDate());
}

QString VnFunction::GetCurWeek(const QDate& date) {
    static const QString names[] = {QStringLiteral("星期一"), QStringLiteral("星期二"),
                                    QStringLiteral("星期三"), QStringLiteral("星期四"),
                                    QStringLiteral("星期五"), QStringLiteral("星期六"),
                                    QStringLiteral("星期天")};
    const int day = date.dayOfWeek(); // 1 = Monday .. 7 = Sunday
    return day >= 1 && day <= 7 ? names[day - 1] : QString();
}

QString VnFunction::ReportFormatCurrency(const QString& ACurStr, int ADigits, int ASign) {
    if (ACurStr.isEmpty())
        return QString();
    QString sign;
    // ASign 0 means no symbol, 1 the yuan sign and 2 the dollar sign; any other value gives empty
    // text.
    switch (ASign) {
    case 0:
        break;
    case 1:
        sign = QStringLiteral("￥");
        break;
    case 2:
        sign = QStringLiteral("$");
        break;
    default:
        return QString();
    }
    // ADigits outside 1..4 falls back to 2.
    const int digits = ADigits >= 1 && ADigits <= 4 ? ADigits : 2;

    // Round the absolute amount half away from zero to the wanted decimals.
    qint64 scale = 1;
    for (int i = 0; i < digits; ++i)
        scale *= 10;
    // Example: two digits give scale 100 and step 100. "1234.567" is 12345670 units, and (12345670
    // + 50) / 100 = 123457, printed as "1,234.57".
    const qint64 step = 10000 / scale;
    const qint64 rounded = (std::llabs(currencyUnits(ACurStr)) + step / 2) / step;

    const QString whole = groupThousands(QString::number(rounded / scale));
    // rightJustified pads the fraction, so 5 with two digits prints as 05.
    const QString fraction = QString::number(rounded % scale).rightJustified(digits, u'0');
    return sign + whole + u'.' + fraction;
}

QChar VnFunction::GetPYIndexChar(const QString& hzchar) {
    // Only the first two bytes count; text that encodes to fewer than two bytes gives a space.
    return initialOfBytes(toGb18030(hzchar));
}

QString VnFunction::GetPYText(const QString& sHz) {
    // Encoded character by character, so a symbol whose first byte is below
    // 0xA9 is kept whole instead of its second byte starting a false pair.
    QString result;
    for (qsizetype i = 0; i < sHz.size(); ++i) {
        // A surrogate pair is taken whole, so it encodes as one GB18030 sequence.
        const qsizetype length = sHz[i].isHighSurrogate() && i + 1 < sHz.size() ? 2 : 1;
        const QString character = sHz.mid(i, length);
        i += length - 1;
        const QByteArray bytes = toGb18030(character);
        // Characters below the 0xA9 lead byte, ASCII included, are copied as they are. The rest
        // become a letter, or a space when no range matches.
        if (!bytes.isEmpty() && uchar(bytes[0]) >= 0xA9)
            result += initialOfBytes(bytes);
        else
            result += character;
    }
    return result;
}

namespace {

bool hasProperty(const QObject* o, const char* name) {
    // Covers properties declared through the meta-object as well as dynamic ones set with
    // setProperty.
    return o->metaObject()->indexOfProperty(name) >= 0 || o->dynamicPropertyNames().contains(name);
}

} // namespace

void VnFunction::SetComboboxItems(QObject* AOwner) {
    if (!AOwner)
        return;
    const QString file = IniInfo::OptionListIni();
    for (QComboBox* combo : AOwner->findChildren<QComboBox*>()) {
        const QString hint = combo->property("hint").toString();
        // Only combo boxes with a non-empty "hint" property are filled; the hint names the
        // OptionList.ini section whose entry names replace all existing items.
        if (hint.isEmpty())
            continue;
        // The hint becomes the tooltip only when none is set.
        if (combo->toolTip().isEmpty())
            combo->setToolTip(hint);
        const auto items = IniInfo::ReadSectionValues(file, hint);
        combo->clear();
        for (const auto& item : items)
            combo->addItem(item.first);
        // A filled list starts without a choice unless the tag or a default
        // item picks one (Qt would otherwise select the first item itself).
        combo->setCurrentIndex(-1);
        // Tag 8 preselects the first item. An item marked 默认 in the section wins over it, and
        // among several marked items the last one is chosen because the search runs backwards.
        if (combo->property("tag").toInt() == 8 && combo->count() > 0)
            combo->setCurrentIndex(0);
        for (int i = int(items.size()) - 1; i >= 0; --i) {
            if (items[i].second == QStringLiteral("默认")) {
                combo->setCurrentIndex(i);
                break;
            }
        }
    }
}

void VnFunction::SetImeName(bool bSetFlag, const QString& Value, QObject* Ctrl) {
    if (!bSetFlag || !Ctrl)
        return;
    // Only widgets with an ImeName property, declared or dynamic, receive Value.
    for (QWidget* w : Ctrl->findChildren<QWidget*>())
        if (hasProperty(w, "ImeName"))
            w->setProperty("ImeName", Value);
}

void VnFunction::SetWinControlText(bool bSetFlag, const QString& sValue, QObject* Ctrl) {
    if (!bSetFlag || !Ctrl)
        return;
    for (QWidget* w : Ctrl->findChildren<QWidget*>()) {
        // Non-editable combo boxes are left alone; every other matched control gets the same text.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable())
                combo->setEditText(sValue);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The line edits inside combo and spin boxes belong to them.
            const QWidget* p = edit->parentWidget();
            if (!qobject_cast<const QComboBox*>(p) && !qobject_cast<const QAbstractSpinBox*>(p))
                edit->setText(sValue);
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            text->setPlainText(sValue);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            plain->setPlainText(sValue);
        }
    }
}

QStringList VnFunction::InstalledImeNames() {
    return {};
}
