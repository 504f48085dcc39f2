/*
 * Turns raw pieces of older .fr3 templates into text and bytes. DecodeText picks an encoding from
 * a byte-order mark or the XML declaration; failing those it tries UTF-8, then GB18030 limited to
 * Chinese characters, then Windows-1252. FromHex reads hex text broken by whitespace.
 * PropertyStrings walks a Delphi property stream with PropertyStreamReader, whose single-byte
 * strings go back through DecodeText. ImageInPictureData cuts picture data down to the embedded
 * image file.
 */
#include "Fr3Legacy.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace VnReport::Fr3Legacy {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80–0x9F.
const char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Yields one character per byte, so the text is as long as the input. Only bytes 0x80–0x9F go
// through the table, by offset: 0x85 reads entry 5.
QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const uchar c = uchar(byte);
        text += (c >= 0x80 && c < 0xA0) ? QChar(kWindows1252High[c - 0x80]) : QChar(c);
    }
    return text;
}

// Covers CJK ideographs and Extension A, CJK symbols and punctuation, fullwidth and halfwidth
// forms, and general punctuation.
bool isChineseCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x3000 && u <= 0x303F) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x2000 && u <= 0x206F);
}

// GB18030 bytes, when they decode without error to Chinese text only.
bool decodeAsChinese(const QByteArray& bytes, QString* text) {
    // When this Qt build has no GB18030 codec, the caller falls through to Windows-1252.
    QStringDecoder gb("GB18030");
    if (!gb.isValid())
        return false;
    *text = gb(bytes);
    if (gb.hasError())
        return false;
    // ASCII passes. Any other character outside the Chinese ranges rejects the decode, so other
    // 8-bit text that happens to be valid GB18030 is not read as Chinese.
    for (QChar c : *text)
        if (c.unicode() >= 0x80 && !isChineseCharacter(c))
            return false;
    return true;
}

QString declaredEncoding(const QByteArray& bytes) {
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)"));
    // Only the first 200 bytes are searched, read as Latin-1 so any byte maps. The name is
    // lowercased, so encoding="GBK" gives "gbk".
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(200)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Reads the Delphi TWriter value at `pos`, adding its strings to `strings`.
class PropertyStreamReader {
public:
    explicit PropertyStreamReader(const QByteArray& data) : m_data(data) {}

    // A name is a length byte followed by that many Latin-1 bytes: 04 'L' 'e' 'f' 't' gives "Left"
    // and advances five bytes. A zero length or a name running past the end ends the walk.
    bool ReadProperty(QString* name) {
        if (m_pos >= m_data.size())
            return false;
        const int length = uchar(m_data[m_pos++]);
        if (length == 0 || m_pos + length > m_data.size())
            return false;
        *name = QString::fromLatin1(m_data.mid(m_pos, length));
        m_pos += length;
        return true;
    }

    // Reads a kind byte, then its payload. Fixed-size payloads are skipped, and strings are
    // appended in stream order, with list items recursing into the same list. It returns false on
    // an unknown kind, on truncation or on nesting deeper than 16.
    bool ReadValue(QStringList* strings, int depth = 0) {
        if (depth > 16 || m_pos >= m_data.size())
            return false;
        const int kind = uchar(m_data[m_pos++]);
        switch (kind) {
        case 0:  // null
        case 8:  // false
        case 9:  // true
        case 13: // nil
            return true;
        case 1: // list: values up to a null
            while (m_pos < m_data.size() && m_data[m_pos] != 0)
                if (!ReadValue(strings, depth + 1))
                    return false;
            // Consumes the zero that ends the list; this fails if the data ran out first.
            return skip(1);
        case 2:
            return skip(1);
        case 3:
            return skip(2);
        case 4:
        case 15:
            return skip(4);
        case 5:
            return skip(10);
        case 16:
        case 17:
        case 19:
            return skip(8);
        case 6:
        case 7:
            // The length is one byte; at the end of the data it reads as zero, which gives an
            // empty string.
            return readString(uchar(lengthByte()), 1, strings);
        case 12:
        case 20:
            // The length is four bytes; kind 20 is read as UTF-8 and kind 12 through DecodeText.
            return readString(length32(), 1, strings, kind == 20);
        case 18:
            // This length counts two-byte units.
            return readString(length32(), 2, strings);
        case 10:
            return skip(length32());
        case 11: // set: names up to an empty one
            while (m_pos < m_data.size() && m_data[m_pos] != 0) {
                const int length = uchar(m_data[m_pos++]);
                if (!skip(length))
                    return false;
            }
            return skip(1);
        default:
            return false;
        }
    }

private:
    bool skip(qint64 count) {
        if (count < 0 || m_pos + count > m_data.size())
            return false;
        m_pos += count;
        return true;
    }
    char lengthByte() { return m_pos < m_data.size() ? m_data[m_pos++] : char(0); }
    // The bytes are little-endian, so 10 00 00 00 gives 16. It returns -1 without advancing when
    // fewer than four bytes remain.
    qint64 length32() {
        if (m_pos + 4 > m_data.size())
            return -1;
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + m_pos);
        m_pos += 4;
        return qint64(p[0]) | qint64(p[1]) << 8 | qint64(p[2]) << 16 | qint64(p[3]) << 24;
    }
    bool readString(qint64 length, int unit, QStringList* strings, bool utf8 = false) {
        if (length < 0 || m_pos + length * unit > m_data.size())
            return false;
        const QByteArray raw = m_data.mid(m_pos, length * unit);
        m_pos += length * unit;
        if (unit == 2)
            strings->append(QString(reinterpret_cast<const QChar*>(raw.constData()), length));
        else
            strings->append(utf8 ? QString::fromUtf8(raw) : DecodeText(raw));
        return true;
    }

    // The reader keeps a reference, not a copy, so the stream must outlive the reader.
    const QByteArray& m_data;
    qint64 m_pos = 0;
};

} // namespace

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(bytes);
    }
    const QString declared = declaredEncoding(bytes);
    // Labels such as gb2312, gbk and gb18030 all decode as GB18030. If that codec is missing, the
    // later checks still run.
    if (declared.startsWith(QStringLiteral("gb")) || declared == QStringLiteral("cp936")) {
        QStringDecoder gb("GB18030");
        if (gb.isValid())
            return gb(bytes);
    }
    if (declared == QStringLiteral("windows-1252") || declared.startsWith(QStringLiteral("iso-8859-1")) ||
        declared == QStringLiteral("latin1"))
        return fromWindows1252(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QString chinese;
    if (decodeAsChinese(bytes, &chinese))
        return chinese;
    // The Windows-1252 mapping accepts every byte, so DecodeText has no failure result.
    return fromWindows1252(bytes);
}

// Any character other than a hex digit or whitespace gives an empty array. Otherwise whitespace is
// dropped first, so "0A 1b\n2C" gives the bytes 0A 1B 2C.
QByteArray FromHex(const QString& hex) {
    static const QRegularExpression hexText(QStringLiteral("^[0-9A-Fa-f\\s]*$"));
    if (!hexText.match(hex).hasMatch())
        return QByteArray();
    QString digits = hex;
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    return QByteArray::fromHex(digits.toLatin1());
}

QStringList PropertyStrings(const QByteArray& stream, const QString& property) {
    PropertyStreamReader reader(stream);
    QString name;
    while (reader.ReadProperty(&name)) {
        QStringList strings;
        // After an unreadable value the next name's position is unknown, so the whole search gives
        // up.
        if (!reader.ReadValue(&strings))
            return QStringList();
        // Names compare case-insensitively, and the first match wins even if its value held no
        // strings.
        if (name.compare(property, Qt::CaseInsensitive) == 0)
            return strings;
    }
    return QStringList();
}

QByteArray ImageInPictureData(const QByteArray& data) {
    // The stream names the graphic class, may give a length, then holds the
    // image file itself; its signature marks where it starts.
    const QByteArray signatures[] = {QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF", 3),
                                     QByteArray("GIF8"), QByteArray("BM")};
    // The earliest signature wins: PNG at offset 12 and "BM" at offset 40 cut the data at 12. No
    // signature gives an empty array.
    qsizetype best = -1;
    for (const QByteArray& signature : signatures) {
        const qsizetype at = data.indexOf(signature);
        if (at >= 0 && (best < 0 || at < best))
            best = at;
    }
    return best < 0 ? QByteArray() : data.mid(best);
}

} // namespace VnReport::Fr3Legacy
