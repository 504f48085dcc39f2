/*
 * Turns arbitrary text into a file name by writing each unsafe character as uppercase %XX of its
 * UTF-8 bytes. It also builds a path from that name and checks that the path lies directly inside
 * a given folder.
 */
#include "SafeFileName.h"
#include <QDir>
#include <QFileInfo>

namespace {

bool unsafe(QChar c, bool first) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return true;
    if (first && c == QLatin1Char('.'))
        return true;
    return QStringLiteral("/\\:*?\"<>|%").contains(c);
}

QString escaped(QChar c) {
    QString out;
    for (const char byte : QString(c).toUtf8())
        out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

} // namespace

QString SafeFileName::Map(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isSurrogate()) {
            out += c; // part of a character outside the BMP: kept as text
            continue;
        }
        out += unsafe(c, i == 0) ? escaped(c) : QString(c);
    }
    // A trailing space is escaped as well, so "a " becomes "a%20".
    if (out.endsWith(QLatin1Char(' ')))
        out = out.left(out.size() - 1) + QStringLiteral("%20");
    return out;
}

QString SafeFileName::Inside(const QString& folder, const QString& name, const QString& extension) {
    if (name.isEmpty())
        return QString();
    const QString dir = QDir(folder).absolutePath();
    const QString path = dir + QLatin1Char('/') + Map(name) + extension;
    if (QFileInfo(path).absoluteDir().absolutePath() != dir)
        return QString();
    return path;
}
