/*
 * Checks password hashing in PasswordHash, secret sealing in SecretStore and the key values in
 * SecuritySettings. PasswordHash accepts old keyed 32-hex-digit digests and libsodium Argon2id
 * strings, and flags old or weak forms for rehash. SecretStore seals text with a secretbox key
 * kept in a private key file and marks the result with the sb1: prefix. It reads values without
 * that prefix through the older hex cipher. Tests that touch settings or keys build their own
 * TestHome.
 */
#include "IniInfo.h"
#include "Md5.h"
#include "PasswordHash.h"
#include "RecordingMessageService.h"
#include "SecretStore.h"
#include "SecuritySettings.h"
#include "TestHome.h"
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <sodium.h>
#include <sys/stat.h>

class TestPasswords : public QObject {
    Q_OBJECT
private slots:
    // libsodium must be initialised before any test calls crypto_pwhash_str or SecretStore.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }
    void legacyDigestVerifies_data();
    void legacyDigestVerifies();
    void argon2idHashVerifies();
    void weakerHashNeedsRehash();
    void unknownStoredFormsNeverVerify_data();
    void unknownStoredFormsNeverVerify();
    void settingsOverrideKeys();
    void secretRoundTrip_data();
    void secretRoundTrip();
    void keyFileIsPrivate();
    void otherUsersKeyCannotOpen();
    void damagedKeyFileIsKept();
    void tamperedSecretRefused_data();
    void tamperedSecretRefused();
    void legacyEncipheredValueRead();
};

namespace {
// Returns the permission bits of path, such as 0600, or -1 when stat fails.
int modeOf(const QString& path) {
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}
} // namespace

void TestPasswords::legacyDigestVerifies_data() {
    // Digests as stored in existing APP_User rows (computed outside this code).
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("default password") << "807315"
                                      << "947b88c296a22f035237e88f3bd9b64d";
    QTest::newRow("letters and digits") << "abc123"
                                        << "8532f9d32f60df4fe59567fbbc4aa5bd";
}

void TestPasswords::legacyDigestVerifies() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TestHome home;
    // legacyDigest must reproduce the stored row. verify also accepts the digest in upper case,
    // rejects an extra character or empty input, and needsRehash asks for the old form to be
    // replaced.
    QCOMPARE(PasswordHash::legacyDigest(typed), stored);
    QVERIFY(PasswordHash::isLegacy(stored));
    QVERIFY(PasswordHash::verify(stored, typed));
    QVERIFY(PasswordHash::verify(stored.toUpper(), typed));
    QVERIFY(!PasswordHash::verify(stored, typed + "x"));
    QVERIFY(!PasswordHash::verify(stored, QString()));
    QVERIFY(PasswordHash::needsRehash(stored));
}

void TestPasswords::argon2idHashVerifies() {
    TestHome home;
    const QString typed = "新密码Pw1";
    const QString stored = PasswordHash::hash(typed);
    QVERIFY(stored.startsWith("$argon2id$"));
    QVERIFY(!stored.contains(typed));
    QVERIFY(!PasswordHash::isLegacy(stored));
    QVERIFY(PasswordHash::verify(stored, typed));
    QVERIFY(!PasswordHash::verify(stored, "新密码Pw2"));
    // The old-style digest of the same password is not accepted in place of the password.
    QVERIFY(!PasswordHash::verify(stored, PasswordHash::legacyDigest(typed)));
    QVERIFY(!PasswordHash::needsRehash(stored));
    // Salted: the same password never gives the same row twice.
    QVERIFY(PasswordHash::hash(typed) != stored);
}

// A hash made with libsodium's minimum work and memory limits still verifies. needsRehash still
// flags it, because PasswordHash uses stronger limits.
void TestPasswords::weakerHashNeedsRehash() {
    char out[crypto_pwhash_STRBYTES];
    QVERIFY(crypto_pwhash_str(out, "secret", 6, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) == 0);
    const QString stored = QString::fromLatin1(out);
    QVERIFY(PasswordHash::verify(stored, "secret"));
    QVERIFY(PasswordHash::needsRehash(stored));
}

// Old digests need exactly 32 hex digits, so one fewer or one more is not legacy. Empty text,
// clear text and a broken Argon2id string never verify, and each is marked for rehash.
void TestPasswords::unknownStoredFormsNeverVerify_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString();
    QTest::newRow("clear text") << "807315";
    QTest::newRow("31 hex digits") << "943fe1e47ce49ca2957b95368a9ab60";
    QTest::newRow("33 hex digits") << "947b88c296a22f035237e88f3bd9b64d0";
    QTest::newRow("broken argon2id") << "$argon2id$v=19$m=65536,t=2,p=1$broken";
}

void TestPasswords::unknownStoredFormsNeverVerify() {
    QFETCH(QString, stored);
    TestHome home;
    QVERIFY(!PasswordHash::isLegacy(stored));
    QVERIFY(!PasswordHash::verify(stored, "807315"));
    QVERIFY(PasswordHash::needsRehash(stored));
}

// Keys and the default password come from the Security section of Config.ini when set there, and
// from built-in values otherwise. The old digest is keyed by PasswordKey, so a new key makes the
// stored digest of the default password fail until the key is cleared again.
void TestPasswords::settingsOverrideKeys() {
    TestHome home;
    QCOMPARE(SecuritySettings::ConnectionKey(), QString("QbTarn"));
    QCOMPARE(SecuritySettings::PasswordKey(), QString("PaxHelm"));
    QCOMPARE(SecuritySettings::LoginKey(), QString("QuillStamp"));
    QCOMPARE(SecuritySettings::DefaultPassword(), QString("807315"));

    const QString ini = IniInfo::ConfigIni();
    IniInfo::WriteString(ini, "Security", "ConnectionKey", "ConnKey2");
    IniInfo::WriteString(ini, "Security", "PasswordKey", "Other");
    IniInfo::WriteString(ini, "Security", "LoginKey", "LoginKey2");
    IniInfo::WriteString(ini, "Security", "DefaultPassword", "初始密码1");
    QCOMPARE(SecuritySettings::ConnectionKey(), QString("ConnKey2"));
    QCOMPARE(Md5::GetMyKey(), QString("ConnKey2"));
    QCOMPARE(SecuritySettings::LoginKey(), QString("LoginKey2"));
    QCOMPARE(SecuritySettings::DefaultPassword(), QString("初始密码1"));
    // Digest of "807315" under the key "Other", computed outside this code.
    QCOMPARE(PasswordHash::legacyDigest("807315"), QString("1800aa098be75004c15b1fd37eb5175a"));
    QVERIFY(!PasswordHash::verify("947b88c296a22f035237e88f3bd9b64d", "807315"));

    // An empty key would switch the cipher off: it reads as the built-in one.
    IniInfo::WriteString(ini, "Security", "PasswordKey", "");
    QCOMPARE(SecuritySettings::PasswordKey(), QString("PaxHelm"));
    QVERIFY(PasswordHash::verify("947b88c296a22f035237e88f3bd9b64d", "807315"));
}

// Empty text, Chinese text and a long connection string must all seal and open again.
void TestPasswords::secretRoundTrip_data() {
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("password") << "sa-Pw!2024";
    QTest::newRow("chinese") << "记住的密码：张三Ω";
    QTest::newRow("connection string") << QString("Provider=SQLite;Data Source=/tmp/数据.db;").repeated(20);
}

void TestPasswords::secretRoundTrip() {
    QFETCH(QString, plain);
    TestHome home;
    bool ok = false;
    const QString sealed = SecretStore::encrypt(plain, &ok);
    QVERIFY(ok);
    QVERIFY(sealed.startsWith("sb1:"));
    QVERIFY(SecretStore::isSealed(sealed));
    if (!plain.isEmpty())
        QVERIFY(!sealed.contains(plain));
    QVERIFY(SecretStore::encrypt(plain) != sealed); // fresh nonce each time

    ok = false;
    // The second argument is the key for the older cipher; an sb1: value opens with the key file.
    QCOMPARE(SecretStore::decrypt(sealed, "QuillStamp", &ok), plain);
    QVERIFY(ok);
}

void TestPasswords::keyFileIsPrivate() {
    TestHome home;
    // Under TestHome the key file is the path in VNDESK_KEYFILE, outside the config folder, and it
    // appears only on the first encrypt. It holds crypto_secretbox_KEYBYTES raw bytes with mode
    // 0600, in a folder with mode 0700.
    const QString keyFile = SecretStore::keyFilePath();
    QCOMPARE(keyFile, QString::fromLocal8Bit(qgetenv("VNDESK_KEYFILE")));
    QVERIFY(!keyFile.startsWith(IniInfo::ConfigPath()));
    QVERIFY(!QFile::exists(keyFile));
    const QString sealed = SecretStore::encrypt("x");
    QVERIFY(QFile::exists(keyFile));
    QCOMPARE(QFileInfo(keyFile).size(), qint64(crypto_secretbox_KEYBYTES));
    QCOMPARE(modeOf(keyFile), 0600);
    QCOMPARE(modeOf(QFileInfo(keyFile).absolutePath()), 0700);

    // The key is reused, not made anew, and a loose mode is tightened.
    QFile key(keyFile);
    QVERIFY(key.open(QIODevice::ReadOnly));
    const QByteArray before = key.readAll();
    key.close();
    // Adding read access for others loosens the mode. The next decrypt reads the same key and sets
    // the mode back to 0600.
    QVERIFY(QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QCOMPARE(SecretStore::decrypt(sealed, "QuillStamp"), QString("x"));
    QVERIFY(key.open(QIODevice::ReadOnly));
    QCOMPARE(key.readAll(), before);
    QCOMPARE(modeOf(keyFile), 0600);
}

// A value sealed under one TestHome does not open under another, whose key file is not the one it
// was sealed with. decrypt returns empty with ok false.
void TestPasswords::otherUsersKeyCannotOpen() {
    QString sealed;
    {
        TestHome first;
        sealed = SecretStore::encrypt("secret");
    }
    TestHome second;
    bool ok = true;
    QCOMPARE(SecretStore::decrypt(sealed, "QuillStamp", &ok), QString());
    QVERIFY(!ok);
}

// A key file of the wrong length makes encrypt fail with empty output and ok false. The file is
// left as it was rather than replaced.
void TestPasswords::damagedKeyFileIsKept() {
    TestHome home;
    home.writeFile(".key/secret.key", "short");
    bool ok = true;
    QCOMPARE(SecretStore::encrypt("secret", &ok), QString());
    QVERIFY(!ok);
    QFile key(SecretStore::keyFilePath());
    QVERIFY(key.open(QIODevice::ReadOnly));
    QCOMPARE(key.readAll(), QByteArray("short"));
}

// After sb1:, the payload is base64 of the nonce, then the authentication tag, then the cipher
// text. Rows flip one bit in one part, cut the payload short, or give an empty or non-base64
// payload.
void TestPasswords::tamperedSecretRefused_data() {
    QTest::addColumn<int>("flipAt");  // byte of the decoded payload, -1: none
    QTest::addColumn<int>("keep");    // bytes kept of the decoded payload, -1: all
    QTest::addColumn<QString>("raw"); // used instead when not empty
    QTest::newRow("nonce") << 3 << -1 << QString();
    QTest::newRow("tag") << int(crypto_secretbox_NONCEBYTES) + 2 << -1 << QString();
    QTest::newRow("text") << int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + 1 << -1
                          << QString();
    QTest::newRow("truncated") << -1 << int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + 3
                               << QString();
    QTest::newRow("shorter than nonce and tag") << -1 << 20 << QString();
    QTest::newRow("no payload") << -1 << -1 << "sb1:";
    QTest::newRow("not base64") << -1 << -1 << "sb1:@@@@";
}

void TestPasswords::tamperedSecretRefused() {
    QFETCH(int, flipAt);
    QFETCH(int, keep);
    QFETCH(QString, raw);
    TestHome home;
    QString stored = raw;
    if (stored.isEmpty()) {
        // mid(4) drops the sb1: prefix before base64 decoding.
        QByteArray payload =
            QByteArray::fromBase64(SecretStore::encrypt("connection password").mid(4).toLatin1());
        if (flipAt >= 0)
            payload[flipAt] = char(payload[flipAt] ^ 0x01);
        if (keep >= 0)
            payload.truncate(keep);
        // The payload is re-encoded with the prefix, so only the damaged bytes differ from a valid
        // value.
        stored = "sb1:" + QString::fromLatin1(payload.toBase64());
    }
    RecordingMessageService messages;
    bool ok = true;
    // Damage fails quietly: an empty result, ok false and no message, unlike the older cipher's
    // refusal.
    QCOMPARE(SecretStore::decrypt(stored, "QuillStamp", &ok), QString());
    QVERIFY(!ok);
    QVERIFY(messages.messages.isEmpty());
}

void TestPasswords::legacyEncipheredValueRead() {
    TestHome home;
    RecordingMessageService messages;
    bool ok = false;
    // "123456" as stored by older versions under the login key.
    QCOMPARE(SecretStore::decrypt("272425222320", SecuritySettings::LoginKey(), &ok), QString("123456"));
    QVERIFY(ok);
    ok = false;
    QCOMPARE(SecretStore::decrypt(QString(), SecuritySettings::LoginKey(), &ok), QString());
    QVERIFY(ok);
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(!QFile::exists(SecretStore::keyFilePath())); // legacy reads need no key

    ok = true;
    // An odd-length old value fails with ok false and the older cipher's error message.
    QCOMPARE(SecretStore::decrypt("27242", SecuritySettings::LoginKey(), &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(messages.lastText(), QString("错误！"));
}

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
