/*
 * Computes MD5 digests and a reversible hex cipher for strings. MD5Init, MD5Update and MD5Final
 * share one MD5Context. Updates go through feedBytes, which buffers partial 64-byte blocks and
 * passes whole ones to transform; Final pads and then clears the context. MD5String reads its text
 * through MD5Update's code-unit indexing, while MD5File feeds raw file bytes straight to
 * feedBytes. encryptstr turns text into uppercase hex and exclusive-ors every pair once for each
 * hex pair of the key, and decryptstr undoes the rounds and then the hex step.
 */
#include "Md5.h"
#include "MessageService.h"
#include "SecuritySettings.h"
#include <QByteArray>
#include <QFile>

namespace {

// Rotation amounts passed to step. All of them lie between 4 and 23, so rotl never shifts by 32.
constexpr quint32 S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr quint32 S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr quint32 S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr quint32 S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// n must be between 1 and 31, since shifting a 32-bit value by 32 is undefined.
quint32 rotl(quint32 x, quint32 n) {
    return (x << n) | (x >> (32 - n));
}
quint32 F(quint32 x, quint32 y, quint32 z) {
    return (x & y) | (~x & z);
}
quint32 G(quint32 x, quint32 y, quint32 z) {
    return (x & z) | (y & ~z);
}
quint32 H(quint32 x, quint32 y, quint32 z) {
    return x ^ y ^ z;
}
quint32 I(quint32 x, quint32 y, quint32 z) {
    return y ^ (x | ~z);
}

// a becomes b plus (a + f(b, c, d) + x + ac) rotated left by s. Callers pass the four state words
// in rotated order, so each step updates a different one.
template <typename Fn>
void step(Fn f, quint32& a, quint32 b, quint32 c, quint32 d, quint32 x, quint32 s, quint32 ac) {
    a = rotl(a + f(b, c, d) + x + ac, s) + b;
}

// Reads the 64 bytes four at a time, low byte first, into 16 words. Four rounds of 16 steps then
// work on copies of the state, and the results are added back into state modulo 2^32.
void transform(MD5State& state, const quint8* block) {
    MD5Block x;
    for (int i = 0; i < 16; ++i)
        x[i] = quint32(block[4 * i]) | quint32(block[4 * i + 1]) << 8 | quint32(block[4 * i + 2]) << 16 |
               quint32(block[4 * i + 3]) << 24;
    quint32 a = state[0], b = state[1], c = state[2], d = state[3];

    step(F, a, b, c, d, x[0], S11, 0xd76aa478);
    step(F, d, a, b, c, x[1], S12, 0xe8c7b756);
    step(F, c, d, a, b, x[2], S13, 0x242070db);
    step(F, b, c, d, a, x[3], S14, 0xc1bdceee);
    step(F, a, b, c, d, x[4], S11, 0xf57c0faf);
    step(F, d, a, b, c, x[5], S12, 0x4787c62a);
    step(F, c, d, a, b, x[6], S13, 0xa8304613);
    step(F, b, c, d, a, x[7], S14, 0xfd469501);
    step(F, a, b, c, d, x[8], S11, 0x698098d8);
    step(F, d, a, b, c, x[9], S12, 0x8b44f7af);
    step(F, c, d, a, b, x[10], S13, 0xffff5bb1);
    step(F, b, c, d, a, x[11], S14, 0x895cd7be);
    step(F, a, b, c, d, x[12], S11, 0x6b901122);
    step(F, d, a, b, c, x[13], S12, 0xfd987193);
    step(F, c, d, a, b, x[14], S13, 0xa679438e);
    step(F, b, c, d, a, x[15], S14, 0x49b40821);

    step(G, a, b, c, d, x[1], S21, 0xf61e2562);
    step(G, d, a, b, c, x[6], S22, 0xc040b340);
    step(G, c, d, a, b, x[11], S23, 0x265e5a51);
    step(G, b, c, d, a, x[0], S24, 0xe9b6c7aa);
    step(G, a, b, c, d, x[5], S21, 0xd62f105d);
    step(G, d, a, b, c, x[10], S22, 0x02441453);
    step(G, c, d, a, b, x[15], S23, 0xd8a1e681);
    step(G, b, c, d, a, x[4], S24, 0xe7d3fbc8);
    step(G, a, b, c, d, x[9], S21, 0x21e1cde6);
    step(G, d, a, b, c, x[14], S22, 0xc33707d6);
    step(G, c, d, a, b, x[3], S23, 0xf4d50d87);
    step(G, b, c, d, a, x[8], S24, 0x455a14ed);
    step(G, a, b, c, d, x[13], S21, 0xa9e3e905);
    step(G, d, a, b, c, x[2], S22, 0xfcefa3f8);
    step(G, c, d, a, b, x[7], S23, 0x676f02d9);
    step(G, b, c, d, a, x[12], S24, 0x8d2a4c8a);

    step(H, a, b, c, d, x[5], S31, 0xfffa3942);
    step(H, d, a, b, c, x[8], S32, 0x8771f681);
    step(H, c, d, a, b, x[11], S33, 0x6d9d6122);
    step(H, b, c, d, a, x[14], S34, 0xfde5380c);
    step(H, a, b, c, d, x[1], S31, 0xa4beea44);
    step(H, d, a, b, c, x[4], S32, 0x4bdecfa9);
    step(H, c, d, a, b, x[7], S33, 0xf6bb4b60);
    step(H, b, c, d, a, x[10], S34, 0xbebfbc70);
    step(H, a, b, c, d, x[13], S31, 0x289b7ec6);
    step(H, d, a, b, c, x[0], S32, 0xeaa127fa);
    step(H, c, d, a, b, x[3], S33, 0xd4ef3085);
    step(H, b, c, d, a, x[6], S34, 0x04881d05);
    step(H, a, b, c, d, x[9], S31, 0xd9d4d039);
    step(H, d, a, b, c, x[12], S32, 0xe6db99e5);
    step(H, c, d, a, b, x[15], S33, 0x1fa27cf8);
    step(H, b, c, d, a, x[2], S34, 0xc4ac5665);

    step(I, a, b, c, d, x[0], S41, 0xf4292244);
    step(I, d, a, b, c, x[7], S42, 0x432aff97);
    step(I, c, d, a, b, x[14], S43, 0xab9423a7);
    step(I, b, c, d, a, x[5], S44, 0xfc93a039);
    step(I, a, b, c, d, x[12], S41, 0x655b59c3);
    step(I, d, a, b, c, x[3], S42, 0x8f0ccc92);
    step(I, c, d, a, b, x[10], S43, 0xffeff47d);
    step(I, b, c, d, a, x[1], S44, 0x85845dd1);
    step(I, a, b, c, d, x[8], S41, 0x6fa87e4f);
    step(I, d, a, b, c, x[15], S42, 0xfe2ce6e0);
    step(I, c, d, a, b, x[6], S43, 0xa3014314);
    step(I, b, c, d, a, x[13], S44, 0x4e0811a1);
    step(I, a, b, c, d, x[4], S41, 0xf7537e82);
    step(I, d, a, b, c, x[11], S42, 0xbd3af235);
    step(I, c, d, a, b, x[2], S43, 0x2ad7d2bb);
    step(I, b, c, d, a, x[9], S44, 0xeb86d391);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// The plain RFC 1321 update over bytes.
void feedBytes(MD5Context& ctx, const quint8* input, quint32 length) {
    // The byte position inside the buffer is the bits fed so far divided by 8, modulo 64. Count is
    // a 64-bit bit count held in two words: the carry into the high word, plus the top three bits
    // of length, keep it exact.
    quint32 index = (ctx.Count[0] >> 3) & 0x3F;
    const quint32 bitsLow = length << 3;
    ctx.Count[0] += bitsLow;
    if (ctx.Count[0] < bitsLow)
        ++ctx.Count[1];
    ctx.Count[1] += length >> 29;

    const quint32 partLen = 64 - index;
    quint32 i = 0;
    // Example from an empty buffer with 100 bytes: partLen is 64, so the first 64 bytes fill the
    // buffer and are transformed. The loop stops because 64 + 63 is not below 100, and the last 36
    // bytes wait at the start of the buffer.
    if (length >= partLen) {
        std::copy(input, input + partLen, ctx.Buffer.begin() + index);
        transform(ctx.State, ctx.Buffer.data());
        for (i = partLen; i + 63 < length; i += 64)
            transform(ctx.State, input + i);
        index = 0;
    }
    std::copy(input + i, input + length, ctx.Buffer.begin() + index);
}

// Byte `offset` of the UTF-16LE form of the text at `text`.
quint8 utf16leByte(const QChar* text, quint32 offset) {
    // Offset 2k is the low byte of code unit k and 2k + 1 is its high byte, so 'A' (0x0041) gives
    // 0x41 and then 0x00.
    const char16_t unit = text[offset / 2].unicode();
    return quint8(offset % 2 == 0 ? unit & 0xFF : unit >> 8);
}

void appendUtf16leBytes(QByteArray& out, const QChar* text, quint32 from, quint32 count) {
    for (quint32 b = from; b < from + count; ++b)
        out.append(char(utf16leByte(text, b)));
}

int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

bool isHexText(const QString& s) {
    for (const QChar c : s)
        if (hexDigitValue(c) < 0)
            return false;
    return true;
}

int hexPairAt(const QString& s, qsizetype pos) {
    return hexDigitValue(s[pos]) * 16 + hexDigitValue(s[pos + 1]);
}

void appendHexByte(QString& out, int value) {
    static const char digits[] = "0123456789ABCDEF";
    out.append(QChar(digits[(value >> 4) & 0xF]));
    out.append(QChar(digits[value & 0xF]));
}

// One cipher round: every whole hex pair exclusive-or the key byte; a
// trailing single digit is dropped.
QString xorRound(const QString& current, int keyByte) {
    QString out;
    out.reserve(current.size());
    for (qsizetype p = 0; p + 1 < current.size(); p += 2)
        appendHexByte(out, hexPairAt(current, p) ^ keyByte);
    return out;
}

} // namespace

void MD5Init(MD5Context& Context) {
    Context.State = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    Context.Count = {0, 0};
    Context.Buffer.fill(0);
}

void MD5Update(MD5Context& Context, const QChar* Input, quint32 Length) {
    // The stored digests come from an update that counted bytes but indexed
    // the text in code units: the first part fills the buffer from the start
    // of the text, every later block and the rest start at byte 2 * i.
    const quint32 partLen = 64 - ((Context.Count[0] >> 3) & 0x3F);
    // The bytes are gathered in the same pieces that feedBytes will cut them into, so each piece
    // lands where the old update put it. Example from a fresh context with Length 100: bytes 0..63
    // (code units 0..31) fill the first part. No whole block follows, because 64 + 63 is not below
    // 100. The last 36 bytes then come from byte 128 onward, which is code units 64..81. A short
    // text takes only its first Length bytes, so "abcde" gives a, 0, b, 0, c.
    QByteArray bytes;
    bytes.reserve(Length);
    quint32 i = 0;
    if (Length >= partLen) {
        appendUtf16leBytes(bytes, Input, 0, partLen);
        for (i = partLen; i + 63 < Length; i += 64)
            appendUtf16leBytes(bytes, Input, 2 * i, 64);
    }
    appendUtf16leBytes(bytes, Input, 2 * i, Length - i);
    feedBytes(Context, reinterpret_cast<const quint8*>(bytes.constData()), Length);
}

void MD5Final(MD5Context& Context, MD5Digest& Digest) {
    // The bit count is taken before padding, because feeding the padding changes Count. It is
    // stored low byte first.
    MD5CBits bits;
    for (int i = 0; i < 8; ++i)
        bits[i] = quint8(Context.Count[i / 4] >> (8 * (i % 4)));
    const quint32 index = (Context.Count[0] >> 3) & 0x3F;
    // The padding brings the buffer to byte 56, so the 8-byte count ends a block. At index 10 it
    // is 46 bytes; at index 60 it is 60 bytes, which reaches 120 and so byte 56 of the next block.
    const quint32 padLen = index < 56 ? 56 - index : 120 - index;
    MD5Buffer padding{};
    padding[0] = 0x80;
    feedBytes(Context, padding.data(), padLen);
    feedBytes(Context, bits.data(), 8);
    for (int i = 0; i < 16; ++i)
        Digest[i] = quint8(Context.State[i / 4] >> (8 * (i % 4)));
    Context = MD5Context{};
}

MD5Digest MD5String(const QString& S) {
    MD5Context ctx;
    MD5Init(ctx);
    // The size in code units is what MD5Update takes as its byte count, so the digest covers
    // S.size() bytes, not the 2 * S.size() bytes of the text's UTF-16 form.
    MD5Update(ctx, S.constData(), quint32(S.size()));
    MD5Digest digest;
    MD5Final(ctx, digest);
    return digest;
}

// Reads the file in pieces of up to 64 KiB and gives them straight to feedBytes, skipping
// MD5Update's indexing, so the result is the ordinary MD5 of the file's bytes.
MD5Digest MD5File(const QString& FileName) {
    MD5Context ctx;
    MD5Init(ctx);
    QFile file(FileName);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray chunk;
        while (!(chunk = file.read(64 * 1024)).isEmpty())
            feedBytes(ctx, reinterpret_cast<const quint8*>(chunk.constData()), quint32(chunk.size()));
    }
    MD5Digest digest;
    MD5Final(ctx, digest);
    return digest;
}

QString MD5Print(const MD5Digest& Digest) {
    // toHex writes lowercase digits, 32 characters for the 16 bytes.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(Digest.data()), 16).toHex());
}

bool MD5Match(const MD5Digest& D1, const MD5Digest& D2) {
    return D1 == D2;
}

QString myStrtoHex(const QString& S) {
    QString out;
    out.reserve(S.size() * 2);
    // Each code unit becomes its uppercase hex value, padded to at least two digits. 'A' gives
    // "41", but a unit above 0xFF gives three or four digits.
    for (const QChar c : S)
        out += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    return out;
}

QString myHextoStr(const QString& S, bool* ok) {
    // A text of odd length gets a trailing '0', so "4" reads as 0x40. An empty text gives an empty
    // result with *ok true.
    QString hex = S;
    if (hex.size() % 2 != 0)
        hex += u'0';
    if (ok)
        *ok = isHexText(hex);
    if (!isHexText(hex))
        return {};
    QString out;
    out.reserve(hex.size() / 2);
    for (qsizetype p = 0; p < hex.size(); p += 2)
        out += QChar(char16_t(hexPairAt(hex, p) % 256));
    return out;
}

QString encryptstr(const QString& S, const QString& Key) {
    // There is one round for each hex pair of the key, and each round uses that pair's value.
    // Example with S "A" and Key "B": k is "42", and the single round turns "41" into 0x41 ^ 0x42,
    // written "03". An empty key gives an empty result.
    const QString k = myStrtoHex(Key);
    const qsizetype rounds = k.size() / 2;
    if (rounds == 0)
        return {};
    QString current = myStrtoHex(S);
    for (qsizetype r = 0; r < rounds; ++r)
        current = xorRound(current, hexPairAt(k, 2 * r));
    return current;
}

QString decryptstr(const QString& S, const QString& Key) {
    // Only cipher texts are valid input: odd lengths and stray characters are
    // refused rather than turned into garbage.
    if (S.size() % 2 != 0 || !isHexText(S)) {
        Msg::plain(QStringLiteral("错误！"));
        return {};
    }
    // The key's pairs are applied in reverse order. Each round only exclusive-ors, so decrypting
    // with the same key gives back the hex of the original, which myHextoStr turns into text. An
    // empty key runs no rounds and only undoes the hex form.
    const QString k = myStrtoHex(Key);
    QString current = S;
    for (qsizetype r = k.size() / 2 - 1; r >= 0; --r)
        current = xorRound(current, hexPairAt(k, 2 * r));
    return myHextoStr(current);
}

QString Md5::GetMD5Str(const QString& sD) {
    return MD5Print(MD5String(sD));
}

QString Md5::GetEncryptStr(const QString& S, const QString& Key) {
    return encryptstr(S, Key);
}

QString Md5::GetDecryptStr(const QString& S, const QString& Key) {
    return decryptstr(S, Key);
}

QString Md5::GetMyKey() {
    return SecuritySettings::ConnectionKey();
}
