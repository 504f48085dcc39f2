#pragma once
#include "VnVclExport.h"
#include <QChar>
#include <QString>
#include <array>

// MD5 (RFC 1321) and the reversible string cipher. The string digest and the
// cipher must reproduce the values already stored in existing databases and
// settings files byte for byte, odd rules included.

using MD5State = std::array<quint32, 4>;
using MD5Count = std::array<quint32, 2>;
using MD5Block = std::array<quint32, 16>;
using MD5CBits = std::array<quint8, 8>;
using MD5Buffer = std::array<quint8, 64>;
using MD5Digest = std::array<quint8, 16>;

struct MD5Context {
    MD5State State{};
    MD5Count Count{}; // bits fed, low word first
    MD5Buffer Buffer{};
};

VNVCL_EXPORT void MD5Init(MD5Context& Context);
// Feeds Length bytes taken from the UTF-16 text at Input: the count is in
// bytes but the text is stepped through in code units, as stored digests
// were made. Input must hold at least Length code units.
VNVCL_EXPORT void MD5Update(MD5Context& Context, const QChar* Input, quint32 Length);
// Pads, writes the digest and clears the context.
VNVCL_EXPORT void MD5Final(MD5Context& Context, MD5Digest& Digest);
VNVCL_EXPORT MD5Digest MD5String(const QString& S);
// Plain MD5 of the file's bytes; a file that cannot be read gives the digest
// of no bytes.
VNVCL_EXPORT MD5Digest MD5File(const QString& FileName);
VNVCL_EXPORT QString MD5Print(const MD5Digest& Digest);
VNVCL_EXPORT bool MD5Match(const MD5Digest& D1, const MD5Digest& D2);

VNVCL_EXPORT QString myStrtoHex(const QString& S);
// Pairs that are not hexadecimal give an empty text and *ok false.
VNVCL_EXPORT QString myHextoStr(const QString& S, bool* ok = nullptr);
VNVCL_EXPORT QString encryptstr(const QString& S, const QString& Key);
// A text of odd length or with non-hexadecimal digits shows "错误！" and
// gives an empty text.
VNVCL_EXPORT QString decryptstr(const QString& S, const QString& Key);

class VNVCL_EXPORT Md5 {
public:
    Md5() = delete;
    static QString GetMD5Str(const QString& sD);
    static QString GetEncryptStr(const QString& S, const QString& Key);
    static QString GetDecryptStr(const QString& S, const QString& Key);
    // The key of the connection settings (a setting, "QbTarn" by default).
    static QString GetMyKey();
};
