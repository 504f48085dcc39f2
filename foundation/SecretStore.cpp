/*
 * Seals secret strings for settings files with libsodium's secretbox and a per-user key file, and
 * opens them again. encrypt and decrypt each get the key through loadKey. loadKey reads the key
 * file, or on first use creates its folder and writes a fresh key while holding a lock file, so
 * two programs cannot each write their own key. The key sits in a stack SecretKey that is wiped
 * when the call returns, and UTF-8 copies of plaintext are wiped as well. A sealed value is the
 * prefix followed by base64 of the nonce, MAC and ciphertext; a value without the prefix goes to
 * the legacy string cipher decryptstr.
 */
#include "SecretStore.h"
#include "Md5.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <sodium.h>

namespace {

// isSealed tests for this prefix and decrypt skips its length before decoding, so if it changed,
// earlier sealed values would be read as legacy ones.
const QString sealedPrefix = QStringLiteral("sb1:");
// The key file gets owner read and write only. A created folder also gets owner execute so the
// owner can enter it, and readKey strips the groupOrOthers bits from an existing key file.
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto ownerFolder = ownerOnly | QFileDevice::ExeOwner;
constexpr auto groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The function-local static runs sodium_init once; ">= 0" accepts both a first success and an
// earlier one. A failed init is kept, so every later loadKey fails.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key bytes, wiped when they go out of scope.
struct SecretKey {
    // bytes is meaningful only when valid is true, and only readKey and createKey set valid.
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    bool valid = false;
    ~SecretKey() { sodium_memzero(bytes, sizeof bytes); }
};

// Returns false only when the file cannot be opened, which loadKey takes as no key yet. An opened
// file of the wrong size returns true with valid false, so loadKey fails instead of writing a new
// key over it.
bool readKey(const QString& path, SecretKey& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The result of setPermissions is not checked; reading goes on either way.
    if (file.permissions() & groupOrOthers)
        file.setPermissions(ownerOnly);
    // One byte more than a key is requested so a longer file is caught: only a file of exactly the
    // key size sets valid.
    QByteArray data = file.read(crypto_secretbox_KEYBYTES + 1);
    key.valid = data.size() == crypto_secretbox_KEYBYTES;
    if (key.valid)
        memcpy(key.bytes, data.constData(), sizeof key.bytes);
    else
        qWarning("Secret key file %s is damaged; sealed settings cannot be read", qPrintable(path));
    // After this, key.bytes holds the only copy, which ~SecretKey wipes.
    sodium_memzero(data.data(), size_t(data.size()));
    return true;
}

// A folder we create is the user's alone; an existing one is left as it is.
bool ensureFolder(const QString& folder) {
    if (QDir(folder).exists())
        return true;
    // mkpath creates any missing parents, but only the last folder gets the owner-only
    // permissions.
    return QDir().mkpath(folder) && QFile::setPermissions(folder, ownerFolder);
}

bool createKey(const QString& path, SecretKey& key) {
    // The key is made before the file opens, so on failure key.bytes holds an unused key that is
    // wiped with the SecretKey.
    crypto_secretbox_keygen(key.bytes);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves no partial key file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly))
        return false;
    file.write(reinterpret_cast<const char*>(key.bytes), sizeof key.bytes);
    // Without a commit, the temporary file is discarded when file goes out of scope.
    key.valid = file.commit();
    return key.valid;
}

// Reads the key file, creating it on first use. An existing but damaged file
// is never replaced: values sealed with it would be lost for good.
bool loadKey(SecretKey& key) {
    if (!sodiumReady())
        return false;
    const QString path = SecretStore::keyFilePath();
    // A readable file, valid or damaged, ends loadKey here; only a missing or unopenable file goes
    // on to creation.
    if (readKey(path, key))
        return key.valid;
    if (!ensureFolder(QFileInfo(path).absolutePath()))
        return false;
    // tryLock waits up to 10000 ms, that is 10 seconds, and then fails the whole call rather than
    // writing without the lock.
    QLockFile lock(path + ".lock");
    if (!lock.tryLock(10000))
        return false;
    // Reading again under the lock keeps two racing programs from each committing a different key.
    if (readKey(path, key)) // another program created it meanwhile
        return key.valid;
    if (!createKey(path, key)) {
        qWarning("Secret key file %s cannot be written", qPrintable(path));
        return false;
    }
    return true;
}

// ok is written only when the caller passed a pointer, since it defaults to nullptr.
void setOk(bool* ok, bool value) {
    if (ok)
        *ok = value;
}

} // namespace

QString SecretStore::keyFilePath() {
    // An empty VNDESK_KEYFILE counts as unset.
    const QString env = qEnvironmentVariable("VNDESK_KEYFILE");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/VnDesk/secret.key";
}

bool SecretStore::isSealed(const QString& stored) {
    return stored.startsWith(sealedPrefix);
}

QString SecretStore::encrypt(const QString& plain, bool* ok) {
    SecretKey key;
    if (!loadKey(key)) {
        setOk(ok, false);
        return {};
    }
    QByteArray message = plain.toUtf8();
    // The buffer holds the nonce, then the MAC and ciphertext that crypto_secretbox_easy writes
    // right after it; for a 5-byte UTF-8 text it is NONCEBYTES + MACBYTES + 5 bytes.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh random nonce per call gives different stored strings for the same text.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          quint64(message.size()), nonce, key.bytes);
    // Only the UTF-8 copy is wiped; the caller's QString is left as it was.
    sodium_memzero(message.data(), size_t(message.size()));
    setOk(ok, true);
    return sealedPrefix + QString::fromLatin1(sealed.toBase64());
}

QString SecretStore::decrypt(const QString& stored, const QString& legacyKey, bool* ok) {
    if (!isSealed(stored)) {
        // Legacy values are hex pairs; anything else is refused by the
        // cipher with its message.
        static const QRegularExpression hexPairs(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
        // ok only reports whether the value looks like hex pairs, and decryptstr runs either way.
        // An empty value matches zero pairs, so it gives an empty text with ok true.
        setOk(ok, hexPairs.match(stored).hasMatch());
        return stored.isEmpty() ? QString() : decryptstr(stored, legacyKey);
    }
    // AbortOnBase64DecodingErrors makes any stray character fail the decode, and the check below
    // turns that into ok false.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(sealedPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& payload = decoded.decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    SecretKey key;
    // Size and decoding are checked before loadKey, so a damaged string fails without touching the
    // key file.
    if (!decoded || payload.size() < overhead || !loadKey(key)) {
        setOk(ok, false);
        return {};
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(payload.constData());
    QByteArray message(payload.size() - overhead, Qt::Uninitialized);
    // The ciphertext passed to crypto_secretbox_open_easy starts after the nonce and includes the
    // MAC. It returns 0 only when the MAC matches this key and nonce.
    const bool opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                                   nonce + crypto_secretbox_NONCEBYTES,
                                                   quint64(payload.size() - crypto_secretbox_NONCEBYTES),
                                                   nonce, key.bytes) == 0;
    setOk(ok, opened);
    // A failed open gives an empty string, never the uninitialised bytes in message.
    const QString plain = opened ? QString::fromUtf8(message) : QString();
    sodium_memzero(message.data(), size_t(message.size()));
    return plain;
}
