/*
 * Lets tests look inside a zip without an archive library. The whole file is read into memory, the
 * end record is found by its signature, and the central records are walked to the named member,
 * whose bytes are returned as stored or inflated.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <zlib.h>

// Reads one member of a zip file (stored or deflated) through its central
// directory, so tests can look inside .xlsx files.
inline QByteArray zipEntry(const QString& zipPath, const QString& name) {
    QFile f(zipPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    // The u16 and u32 lambdas read little-endian integers at a byte offset. Casting through uchar
    // keeps bytes above 127 from sign-extending.
    const auto u16 = [&](qsizetype at) { return quint32(uchar(zip[at])) | quint32(uchar(zip[at + 1])) << 8; };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    qsizetype at = u32(end + 16);
    for (quint32 i = 0, n = u16(end + 10); i < n && at + 46 <= zip.size(); ++i) {
        const quint32 method = u16(at + 10), packed = u32(at + 20), size = u32(at + 24);
        const quint32 nameLen = u16(at + 28), extraLen = u16(at + 30), commentLen = u16(at + 32);
        const qsizetype local = u32(at + 42);
        if (zip.mid(at + 46, nameLen) == name.toUtf8()) {
            // The local header has 30 fixed bytes plus its own name and extra lengths, read at
            // offsets 26 and 28. These lengths can differ from the ones in the central record.
            const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
            const QByteArray raw = zip.mid(data, packed);
            if (method == 0)
                return raw;
            QByteArray out(size, '\0');
            z_stream z{};
            // A negative window size makes zlib read raw deflate data, which is how zip stores it.
            // out is sized from the central record, so Z_FINISH must end the stream in one call,
            // or an empty array is returned.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
            z.avail_in = uInt(raw.size());
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            const int rc = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return rc == Z_STREAM_END ? out : QByteArray();
        }
        at += 46 + nameLen + extraLen + commentLen;
    }
    return {};
}
