/*
 * Checks the Md5 module. It covers string, file and incremental MD5 digests, digest comparison,
 * the hex conversion helpers, and the key-based encryptstr/decryptstr cipher with its Md5 class
 * wrappers. String digests run over UTF-16 data, so their expected values differ from a plain hash
 * of the text. File digests run over raw bytes and are checked against QCryptographicHash.
 * decryptstr reports malformed input through the message service, which RecordingMessageService
 * captures.
 */
#include "Md5.h"
#include "RecordingMessageService.h"
#include "TestHome.h"
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Expected digests were computed outside this code with md5sum over the byte
// sequence the stored values were made from (first L bytes of the UTF-16LE
// form of each 64-unit piece).
class TestMd5 : public QObject {
    Q_OBJECT
private slots:
    void stringDigest_data();
    void stringDigest();
    void finalClearsContext();
    void fileDigest();
    void digestMatch();
    void strToHex_data();
    void strToHex();
    void hexToStr_data();
    void hexToStr();
    void encrypt_data();
    void encrypt();
    void decryptRefusesMalformedText_data();
    void decryptRefusesMalformedText();
    void decryptEmptyAndWithoutKey();
    void roundTripLatin1_data();
    void roundTripLatin1();
    void wideCharactersDoNotSurvive();
    void storedConnectionValueReads();
};

namespace {
// 100 characters, more than one 64-unit piece, so the digest spans two pieces.
QString digits100() {
    return QString("0123456789").repeated(10);
}
// 130 capital letters cycling from A to Z, spanning three 64-unit pieces.
QString letters130() {
    QString s;
    for (int i = 0; i < 130; ++i)
        s += QChar('A' + i % 26);
    return s;
}
} // namespace

// Rows run from empty text, which gives the standard MD5 of no input, through ASCII, Chinese and
// multi-piece texts.
void TestMd5::stringDigest_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abcd is 61 00 62 00") << "abcd"
                                         << "aa3a791e273bce9cf4a2a7caa9028b36";
    QTest::newRow("one letter") << "a"
                                << "0cc175b9c0f1b6a831c399e269772661";
    QTest::newRow("six digits") << "123456"
                                << "5fa285e1bebe0a6623e33afc04a1fbd5";
    QTest::newRow("two pieces") << digits100() << "11a4e4d308d7ed926a2f3208014811f9";
    QTest::newRow("three pieces") << letters130() << "51d4d9d4760c0009821e2df70e669468";
    QTest::newRow("chinese") << "张三丰"
                             << "73b8bc3f1f15ad52bf7fcc0ba9e85abb";
    QTest::newRow("long chinese") << QString("销售管理").repeated(20) << "d8dd54e9e495cd06f9eef055ef66c987";
}

void TestMd5::stringDigest() {
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(Md5::GetMD5Str(text), digest);
    QCOMPARE(MD5Print(MD5String(text)), digest);

    // The length passed to MD5Update is counted in UTF-16 units, matching what MD5String and
    // GetMD5Str hash.
    MD5Context ctx;
    MD5Init(ctx);
    MD5Update(ctx, text.constData(), quint32(text.size()));
    MD5Digest d;
    MD5Final(ctx, d);
    QCOMPARE(MD5Print(d), digest);
}

// MD5Final resets state, bit count and buffer to zero-initialised values, so a finished context
// holds nothing of its input.
void TestMd5::finalClearsContext() {
    MD5Context ctx;
    MD5Init(ctx);
    const QString text = "abc";
    MD5Update(ctx, text.constData(), 3);
    MD5Digest d;
    MD5Final(ctx, d);
    QCOMPARE(ctx.State, MD5State{});
    QCOMPARE(ctx.Count, MD5Count{});
    QCOMPARE(ctx.Buffer, MD5Buffer{});
}

void TestMd5::fileDigest() {
    QTemporaryDir dir;
    const QString small = dir.filePath("fox.txt");
    QFile f(small);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("The quick brown fox jumps over the lazy dog");
    f.close();
    // This is the well-known digest of that sentence, which shows files are hashed as raw bytes
    // with no UTF-16 step.
    QCOMPARE(MD5Print(MD5File(small)), QString("9e107d9d372bb6826bd81d3542a419d6"));

    // Larger than one read, not a multiple of the block size.
    QByteArray bytes(200003, Qt::Uninitialized);
    // Random bytes, so the check compares against Qt's MD5 rather than a fixed digest.
    for (auto& b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    const QString big = dir.filePath("big.bin");
    QFile g(big);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(bytes);
    g.close();
    QCOMPARE(MD5Print(MD5File(big)),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));

    // A file that does not exist gives the digest of empty input rather than an error.
    QCOMPARE(MD5Print(MD5File(dir.filePath("missing.txt"))), QString("d41d8cd98f00b204e9800998ecf8427e"));
}

void TestMd5::digestMatch() {
    QVERIFY(MD5Match(MD5String("abcd"), MD5String("abcd")));
    // Only the first half of an ASCII text counts: "abcd" and "abxy" agree.
    QVERIFY(MD5Match(MD5String("abcd"), MD5String("abxy")));
    // "abcd" has four units, so its four hashed bytes are 61 00 62 00, the same as for "abxy".
    // "abce1" has five units, so a fifth byte, 63, is hashed as well. "accd" already differs in
    // the third byte.
    QVERIFY(!MD5Match(MD5String("abcd"), MD5String("abce1")));
    QVERIFY(!MD5Match(MD5String("abcd"), MD5String("accd")));
}

// myStrtoHex writes each character's code in upper-case hex with at least two digits but no fixed
// width. 0x0A gives 0A, 0x100 gives 100 followed by 41 for A, and each Chinese character gives
// four digits.
void TestMd5::strToHex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("A") << "A"
                       << "41";
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("control") << "\n\x01"
                             << "0A01";
    QTest::newRow("latin1 top") << QString(QChar(0xFF)) << "FF";
    QTest::newRow("three digits") << QString(QChar(0x100)) + "A"
                                  << "10041";
    QTest::newRow("chinese") << "张三"
                             << "5F204E09";
}

void TestMd5::strToHex() {
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(myStrtoHex(text), hex);
}

// myHextoStr reads two digits at a time. A lone last digit reads as if followed by 0, so "414"
// gives A then 0x40, and "0" gives one NUL character. A non-hex character, including a sign,
// empties the result and clears ok.
void TestMd5::hexToStr_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("odd length") << "414" << QString("A") + QChar(0x40) << true;
    QTest::newRow("pair") << "41"
                          << "A" << true;
    QTest::newRow("lower case") << "6a"
                                << "j" << true;
    QTest::newRow("top") << "FF" << QString(QChar(0xFF)) << true;
    QTest::newRow("single zero") << "0" << QString(QChar(0)) << true;
    QTest::newRow("empty") << QString() << QString() << true;
    QTest::newRow("not hex") << "4G" << QString() << false;
    QTest::newRow("sign") << "+1" << QString() << false;
}

void TestMd5::hexToStr() {
    QFETCH(QString, hex);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // ok starts opposite to the expected value, so the call has to set it either way.
    bool ok = !valid;
    QCOMPARE(myHextoStr(hex, &ok), text);
    QCOMPARE(ok, valid);
}

// Cipher outputs for fixed text and key pairs. An empty text or an empty key gives empty output.
// The rows with 0x100 or a wide key fix outputs for characters outside Latin-1; two characters
// there still give four hex digits.
void TestMd5::encrypt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("cipher");
    QTest::newRow("connection key") << "abc"
                                    << "QbTarn"
                                    << "7B7879";
    QTest::newRow("connection type") << "Sa"
                                     << "QbTarn"
                                     << "497B";
    QTest::newRow("login key") << "123456"
                               << "QuillStamp"
                               << "272425222320";
    QTest::newRow("password key") << "807315"
                                  << "PaxHelm"
                                  << "5D5552565450";
    QTest::newRow("trailing digit dropped") << QString(QChar(0x100)) + "A"
                                            << "k"
                                            << "7B6F";
    QTest::newRow("wide key, two rounds") << QString(QChar(0x100)) + "A"
                                          << "张"
                                          << "6F7B";
    QTest::newRow("wide key, four rounds") << "abc"
                                           << "张三"
                                           << "595A5B";
    QTest::newRow("empty text") << QString() << "QbTarn" << QString();
    QTest::newRow("empty key") << "abc" << QString() << QString();
    QTest::newRow("both empty") << QString() << QString() << QString();
}

void TestMd5::encrypt() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, cipher);
    // encryptstr and the Md5::GetEncryptStr wrapper must agree.
    QCOMPARE(encryptstr(text, key), cipher);
    QCOMPARE(Md5::GetEncryptStr(text, key), cipher);
}

// Odd length or a non-hex character is refused, even for "A", where no key characters would be
// needed.
void TestMd5::decryptRefusesMalformedText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("odd length") << "7B787";
    QTest::newRow("odd length, no key bytes needed") << "A";
    QTest::newRow("not hex") << "7G7879";
}

// Each refusal returns empty text and records exactly one plain message, with no icon and not a
// question.
void TestMd5::decryptRefusesMalformedText() {
    QFETCH(QString, text);
    RecordingMessageService messages;
    QCOMPARE(decryptstr(text, "QbTarn"), QString());
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.lastText(), QString("错误！"));
    QCOMPARE(messages.messages.last().icon, MsgIcon::None);
    QVERIFY(!messages.messages.last().question);
}

// Empty input returns empty with no message. With an empty key the text is only hex-decoded, so
// 4142 gives AB.
void TestMd5::decryptEmptyAndWithoutKey() {
    RecordingMessageService messages;
    QCOMPARE(decryptstr(QString(), "QbTarn"), QString());
    QCOMPARE(decryptstr("4142", QString()), QString("AB"));
    QCOMPARE(Md5::GetDecryptStr("7B7879", "QbTarn"), QString("abc"));
    QVERIFY(messages.messages.isEmpty());
}

// Every pair of five texts and five keys gives 25 rows. Rows are named by the text's hex form so
// NUL and control characters print. All texts stay within Latin-1.
void TestMd5::roundTripLatin1_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    const QStringList texts = {QString(), "807315", "Hello, World! 123", "Äöüß©\t\n",
                               QString(QChar(0)) + "x"};
    const QStringList keys = {"QbTarn", "PaxHelm", "QuillStamp", "k", "张三"};
    for (const auto& t : texts)
        for (const auto& k : keys)
            QTest::addRow("%s / %s", qPrintable(myStrtoHex(t)), qPrintable(k)) << t << k;
}

// Each Latin-1 character becomes exactly two hex digits, and decryption restores the text without
// any message.
void TestMd5::roundTripLatin1() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    RecordingMessageService messages;
    const QString cipher = encryptstr(text, key);
    QCOMPARE(cipher.size(), text.size() * 2);
    QCOMPARE(decryptstr(cipher, key), text);
    QVERIFY(messages.messages.isEmpty());
}

// Each of the two wide characters yields four hex digits. Decryption reads those back as four
// separate characters, not the original two.
void TestMd5::wideCharactersDoNotSurvive() {
    const QString cipher = encryptstr("张三", "QuillStamp");
    QCOMPARE(cipher, QString("4936581F"));
    QCOMPARE(decryptstr(cipher, "QuillStamp"), QString("_ N\t"));
}

// Under a fresh TestHome, GetMyKey gives the built-in connection key, and a stored connection
// value decrypts with it to a readable connection string.
void TestMd5::storedConnectionValueReads() {
    TestHome home;
    QCOMPARE(Md5::GetMyKey(), QString("QbTarn"));
    QCOMPARE(Md5::GetDecryptStr("4A68756C737E7F6827494B56736E7F215E7B6E7B3A49756F68797F277E7B6E7B347E78",
                                Md5::GetMyKey()),
             QString("Provider=SQLite;Data Source=data.db"));
}

QTEST_GUILESS_MAIN(TestMd5)
#include "tst_md5.moc"
