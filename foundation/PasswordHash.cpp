/*
 * Hashes and checks user passwords with libsodium's argon2id string functions, while still reading
 * the legacy digest. verify and needsRehash both call isLegacy first. A row of 32 hex digits is
 * therefore checked against legacyDigest and is always reported as needing a new hash.
 */
#include "PasswordHash.h"
#include "Md5.h"
#include "SecuritySettings.h"
#include <QRegularExpression>
#include <sodium.h>

namespace {

bool sodiumReady() {
    // sodium_init runs once, on first use. If it failed, hash gives an empty text, verify rejects
    // every non-legacy row, and needsRehash returns true.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString PasswordHash::legacyDigest(const QString& typed) {
    return Md5::GetMD5Str(Md5::GetEncryptStr(typed, SecuritySettings::PasswordKey()));
}

QString PasswordHash::hash(const QString& typed) {
    if (!sodiumReady())
        return {};
    QByteArray password = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, password.constData(), quint64(password.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(password.data(), size_t(password.size()));
    // crypto_pwhash_str writes a NUL-terminated ASCII string, which is read here up to the NUL.
    return rc == 0 ? QString::fromLatin1(out) : QString();
}

bool PasswordHash::verify(const QString& stored, const QString& typed) {
    if (isLegacy(stored))
        return equalInConstantTime(stored.toLower().toLatin1(), legacyDigest(typed).toLatin1());
    if (stored.isEmpty() || !sodiumReady())
        return false;
    const QByteArray hashed = stored.toLatin1();
    QByteArray password = typed.toUtf8();
    const bool ok =
        crypto_pwhash_str_verify(hashed.constData(), password.constData(), quint64(password.size())) == 0;
    sodium_memzero(password.data(), size_t(password.size()));
    return ok;
}

bool PasswordHash::needsRehash(const QString& stored) {
    if (isLegacy(stored) || !sodiumReady())
        return true;
    const QByteArray hashed = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(hashed.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

bool PasswordHash::isLegacy(const QString& stored) {
    static const QRegularExpression legacyForm(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return legacyForm.match(stored).hasMatch();
}
