/*
 * Checks how IniInfo reads and writes the program's settings files. Each test builds a TestHome
 * first; right after that no config folder exists, as the first test checks. Tests either write
 * through IniInfo or drop raw bytes with TestHome::writeFile, then read back through IniInfo, or
 * through QFile to see the exact bytes saved. Writes take a QLockFile beside the file, and
 * RecordingMessageService collects the message shown when that lock is held elsewhere. The
 * Soft_Data check relies on SysInfo keeping its value between reads.
 */
#include "IniInfo.h"
#include "RecordingMessageService.h"
#include "TestHome.h"
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

class TestIniInfo : public QObject {
    Q_OBJECT
private slots:
    void missingFolderReadsDefaults();
    void writeCreatesFileAndSection();
    void namesIgnoreCaseAndSectionKeepsOrder();
    void flagsCompareLiterally();
    void readSectionClearsList();
    void integersFallBackToDefault_data();
    void integersFallBackToDefault();
    void damagedFileKeepsOtherValues();
    void legacyGb18030IsReadAndRewrittenAsUtf8();
    void eachLineDecodedOnItsOwn_data();
    void eachLineDecodedOnItsOwn();
    void writeWithoutLockSaysSo();
    void writeThatChangesNothingNeedsNoLock();
    void severalSectionsInOneWrite();
    void rewriteKeepsOtherLines();
    void valuesAreSingleLines();
    void eraseAndDeleteKey();
    void homeFromEnvironment();
    void softDataPrefix();
};

// With no config folder, a string read returns the default it was given, a section reads as an
// empty list, and an integer read returns its default.
void TestIniInfo::missingFolderReadsDefaults() {
    TestHome home;
    QVERIFY(!QFile::exists(IniInfo::ConfigPath()));
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "LoginFlag", "DownLoadOptions", "Y"),
             QString("Y"));
    QCOMPARE(IniInfo::ReadSection(IniInfo::MainIni(), "headers"), QStringList());
    QCOMPARE(IniInfo::ReadInteger(IniInfo::MainIni(), "headers", "x", 1), 1);
}

// A first write creates the file with a section header and one key line. The exact compare shows
// it is UTF-8 with \n endings and no byte order mark.
void TestIniInfo::writeCreatesFileAndSection() {
    TestHome home;
    QVERIFY(IniInfo::WriteString(IniInfo::OptionListIni(), "DLOGIN", "DUN", "张三"));
    QFile f(IniInfo::OptionListIni());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QString("[DLOGIN]\nDUN=张三\n"));
    QCOMPARE(IniInfo::ReadString(IniInfo::OptionListIni(), "DLOGIN", "DUN"), QString("张三"));
}

// Section and key names match without regard to case, so the write to ol_view/view replaces the
// earlier value. The section still keeps its first spelling, OL_VIEW, in ReadSections. Keys and
// sections are listed in the order first written, b before a, not sorted.
void TestIniInfo::namesIgnoreCaseAndSectionKeepsOrder() {
    TestHome home;
    const QString f = IniInfo::MainIni();
    IniInfo::WriteString(f, "销售管理", "b", "2");
    IniInfo::WriteString(f, "销售管理", "a", "1");
    IniInfo::WriteString(f, "OL_VIEW", "VIEW", "N");
    IniInfo::WriteString(f, "ol_view", "view", "Y");
    QCOMPARE(IniInfo::ReadString(f, "Ol_View", "View"), QString("Y"));
    QCOMPARE(IniInfo::ReadSection(f, "销售管理"), QStringList({"b", "a"}));
    QCOMPARE(IniInfo::ReadSections(f), QStringList({"销售管理", "OL_VIEW"}));
}

void TestIniInfo::flagsCompareLiterally() {
    TestHome home;
    IniInfo::WriteString(IniInfo::OptionListIni(), "LoginFlag", "DownLoadOptions", "n");
    // "n" is not "N": the download stays switched on.
    QVERIFY(IniInfo::ReadString(IniInfo::OptionListIni(), "LoginFlag", "DownLoadOptions", "Y") != "N");
}

// The list overload empties the caller's list before filling it, so a missing section leaves no
// stale entries behind.
void TestIniInfo::readSectionClearsList() {
    TestHome home;
    QStringList list{"stale"};
    IniInfo::ReadSection(IniInfo::MainIni(), "none", list);
    QVERIFY(list.isEmpty());
}

// Each row gives the stored text and what ReadInteger returns with a default of 3. Surrounding
// blanks are trimmed, so " 7 " gives 7. Empty, non-numeric or partly numeric text such as "4x"
// gives the default.
void TestIniInfo::integersFallBackToDefault_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("blanks") << " 7 " << 7;
    QTest::newRow("empty") << "" << 3;
    QTest::newRow("text") << "abc" << 3;
    QTest::newRow("mixed") << "4x" << 3;
}

void TestIniInfo::integersFallBackToDefault() {
    QFETCH(QString, stored);
    QFETCH(int, expected);
    TestHome home;
    IniInfo::WriteString(IniInfo::MainIni(), "headers", "g", stored);
    QCOMPARE(IniInfo::ReadInteger(IniInfo::MainIni(), "headers", "g", 3), expected);
}

// The file holds binary junk, a line without "=", a repeated key and a header lacking "]". The
// unterminated "[B" starts no section, so y=3 is not found under B, while [C] after it parses
// normally. A later write into C keeps the earlier values readable.
void TestIniInfo::damagedFileKeepsOtherValues() {
    TestHome home;
    QByteArray bytes("[A]\nx=1\n\x01\x02\xff\xfe garbage\nno equals sign\nx=2\n[B\ny=3\n[C]\nz=4\n");
    home.writeFile("Config/SYS_HQ.ini", bytes);
    const QString f = IniInfo::MainIni();
    QCOMPARE(IniInfo::ReadString(f, "A", "x"), QString("1")); // first duplicate wins
    QCOMPARE(IniInfo::ReadString(f, "C", "z"), QString("4"));
    QCOMPARE(IniInfo::ReadString(f, "B", "y", "d"), QString("d")); // header without "]"
    QVERIFY(IniInfo::WriteString(f, "C", "w", "5"));
    QCOMPARE(IniInfo::ReadString(f, "A", "x"), QString("1"));
    QCOMPARE(IniInfo::ReadString(f, "C", "w"), QString("5"));
}

// A file written wholly in GB18030 reads correctly. After any write, the whole file is saved as
// UTF-8, including the lines that were not changed.
void TestIniInfo::legacyGb18030IsReadAndRewrittenAsUtf8() {
    TestHome home;
    QStringEncoder gb("GB18030");
    QByteArray legacy = gb(QString("[插件名称]\n销售管理=Invx_YwGLPlugin\n"));
    home.writeFile("Config/SYS_HQ.ini", legacy);
    QCOMPARE(IniInfo::ReadString(IniInfo::MainIni(), "插件名称", "销售管理"), QString("Invx_YwGLPlugin"));
    IniInfo::WriteString(IniInfo::MainIni(), "开始启动", "Item", "销售管理");
    QFile f(IniInfo::MainIni());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray now = f.readAll();
    QVERIFY(now.contains(QString("销售管理=Invx_YwGLPlugin").toUtf8()));
    QVERIFY(now.contains(QString("Item=销售管理").toUtf8()));
}

namespace {

QByteArray gb18030(const QString& text) {
    QStringEncoder gb("GB18030");
    return gb(text);
}

} // namespace

// Each row gives raw file bytes plus one section, key and value that must read back. The rows
// cover an invalid byte in a comment, at the end of a value, or in the middle of one, where it
// becomes U+FFFD and the characters after it survive. They also cover a GB18030 line inside a
// UTF-8 file, a wholly GB18030 file, a UTF-8 byte order mark with CRLF endings, and bare CR
// endings.
void TestIniInfo::eachLineDecodedOnItsOwn_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QByteArray utf8 = QString("[销售管理]\n客户=张三\n[采购管理]\n单位=公司\n").toUtf8();
    QTest::newRow("stray byte in a comment") << QString("[销售管理]\n客户=张三\n").toUtf8() + "; \xff\n" +
                                                    QString("[采购管理]\n单位=公司\n").toUtf8()
                                             << "采购管理"
                                             << "单位"
                                             << "公司";
    QTest::newRow("stray byte in another value")
        << QString("[销售管理]\n客户=张三").toUtf8() + "\xfe\n" + QString("[采购管理]\n单位=公司\n").toUtf8()
        << "采购管理"
        << "单位"
        << "公司";
    QTest::newRow("stray byte keeps the rest of its line")
        << QString("[销售管理]\n客户=张三").toUtf8() + "\xff" + QString("丰\n").toUtf8() << "销售管理"
        << "客户" << QString("张三") + QChar::ReplacementCharacter + "丰";
    QTest::newRow("one legacy line in a UTF-8 file")
        << QString("[销售管理]\n客户=张三\n[采购管理]\n").toUtf8() + gb18030("单位=公司\n") << "采购管理"
        << "单位"
        << "公司";
    QTest::newRow("legacy file") << gb18030("[销售管理]\n客户=张三\n[采购管理]\n单位=公司\n") << "销售管理"
                                 << "客户"
                                 << "张三";
    QTest::newRow("byte order mark and CRLF")
        << "\xEF\xBB\xBF" + QByteArray(utf8).replace("\n", "\r\n") << "销售管理"
        << "客户"
        << "张三";
    QTest::newRow("old Mac line ends") << QByteArray(utf8).replace("\n", "\r") << "采购管理"
                                       << "单位"
                                       << "公司";
}

// A file of UTF-8 and GB18030 lines, or with a stray byte, reads as the
// text it holds, and a write saves it as UTF-8 that still reads the same.
void TestIniInfo::eachLineDecodedOnItsOwn() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestHome home;
    home.writeFile("Config/SYS_HQ.ini", bytes);
    const QString f = IniInfo::MainIni();
    QCOMPARE(IniInfo::ReadString(f, section, key, "默认"), value);
    // The write goes to a different section so the whole file is re-encoded; the checked value
    // must read the same before and after.
    QVERIFY(IniInfo::WriteString(f, "开始启动", "Item", "销售管理"));
    QCOMPARE(IniInfo::ReadString(f, section, key, "默认"), value);
    QFile file(f);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Strict UTF-8 decoding with no error shows the rewrite left no legacy or stray bytes. Lines
    // end in \n even when the input used CR or CRLF.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString written = utf8(file.readAll());
    QVERIFY(!utf8.hasError());
    QVERIFY(written.contains(key + "=" + value + "\n"));
    QVERIFY(written.contains("Item=销售管理\n"));
}

// While another program holds the file's lock, a write fails, leaves the
// file as it was, and the user is told; a later write works again.
void TestIniInfo::writeWithoutLockSaysSo() {
    TestHome home;
    RecordingMessageService msgs;
    const QString f = IniInfo::OptionListIni();
    QVERIFY(IniInfo::WriteString(f, "DLOGIN", "DUN", "张三"));
    {
        // IniInfo's lock is the settings path plus ".lock"; holding it here makes the next write
        // to that file fail.
        QLockFile other(f + ".lock");
        QVERIFY(other.tryLock(0));
        QVERIFY(!IniInfo::WriteString(f, "DLOGIN", "DUN", "李四"));
        QCOMPARE(msgs.messages.size(), 1);
        // Exactly one message is recorded. It starts with the not-saved text, mentions another
        // program and shows the path with native separators.
        QVERIFY(msgs.lastText().startsWith("设置没有保存"));
        QVERIFY(msgs.lastText().contains("另一个程序"));
        QVERIFY(msgs.lastText().contains(QDir::toNativeSeparators(f)));
    }
    // Once the scope ends the lock is released. The refused value was never written, a retry
    // succeeds, and no further message is added.
    QCOMPARE(IniInfo::ReadString(f, "DLOGIN", "DUN"), QString("张三"));
    QVERIFY(IniInfo::WriteString(f, "DLOGIN", "DUN", "李四"));
    QCOMPARE(IniInfo::ReadString(f, "DLOGIN", "DUN"), QString("李四"));
    QCOMPARE(msgs.messages.size(), 1);
}

// Writing what the file already holds touches nothing, so it cannot fail
// on a file another program is writing (a login rewrites its downloaded
// settings every time).
void TestIniInfo::writeThatChangesNothingNeedsNoLock() {
    TestHome home;
    RecordingMessageService msgs;
    const QString f = IniInfo::OptionListIni();
    QVERIFY(IniInfo::WriteString(f, "DLOGIN", "DUN", "张三"));
    QVERIFY(IniInfo::ReplaceSection(f, "付款方式", {{"现金", "默认"}, {"月结", ""}}));
    QLockFile other(f + ".lock");
    QVERIFY(other.tryLock(0));
    // Each of these calls matches what the file already holds: the same value, the same section
    // contents, and erasing a section that does not exist. So each returns true even though the
    // lock is held, and no message appears.
    QVERIFY(IniInfo::WriteString(f, "DLOGIN", "DUN", "张三"));
    QVERIFY(IniInfo::ReplaceSection(f, "付款方式", {{"现金", "默认"}, {"月结", ""}}));
    QVERIFY(IniInfo::EraseSection(f, "没有的节"));
    QVERIFY(msgs.messages.isEmpty());
    // A real change still waits for the lock and says so.
    QVERIFY(!IniInfo::WriteString(f, "DLOGIN", "DUN", "李四"));
    QCOMPARE(msgs.messages.size(), 1);
}

// One ReplaceSections call applies a list of section replacements. An empty entry removes 币别, 支付方式
// ends up holding only its new key, 单位 is added, and sections not listed, like LoginFlag, are left
// as they were.
void TestIniInfo::severalSectionsInOneWrite() {
    TestHome home;
    home.writeFile("Config/OptionList.ini", "[LoginFlag]\nDownLoadOptions=Y\n\n[币别]\n美元=\n\n[支付方式]\n"
                                            "旧=1\n");
    const QString f = IniInfo::OptionListIni();
    QVERIFY(IniInfo::ReplaceSections(f, {{"支付方式", {{"现金", "默认"}}},
                                         {"单位", {{"个", ""}, {"箱", ""}}},
                                         {"币别", {}},
                                         {"单位", {{"件", ""}}}}));
    QCOMPARE(IniInfo::ReadSections(f), (QStringList{"LoginFlag", "支付方式", "单位"}));
    QCOMPARE(IniInfo::ReadSectionValues(f, "支付方式"), (QList<QPair<QString, QString>>{{"现金", "默认"}}));
    // A section named twice ends with its last values.
    QCOMPARE(IniInfo::ReadSection(f, "单位"), QStringList{"件"});
    QCOMPARE(IniInfo::ReadString(f, "LoginFlag", "DownLoadOptions"), QString("Y"));
}

// Rewriting a value keeps the comment line, the blank line and the other section exactly. A new
// key goes right after the section's last key, ahead of the blank line that separates sections.
void TestIniInfo::rewriteKeepsOtherLines() {
    TestHome home;
    home.writeFile("Config/Config.ini", "; comment\n[OtherSet]\nSOFT_DATA=\n\n[VNCONSET]\nCONTYPE=AB\n");
    IniInfo::WriteString(IniInfo::ConfigIni(), "OtherSet", "SOFT_DATA", "T_");
    IniInfo::WriteString(IniInfo::ConfigIni(), "OtherSet", "NEW", "1");
    QFile f(IniInfo::ConfigIni());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QString("; comment\n[OtherSet]\nSOFT_DATA=T_\nNEW=1\n\n[VNCONSET]\nCONTYPE=AB\n"));
}

// A newline inside a value is saved as a space. So "select *\nfrom x" reads back on one line, and
// no extra section appears.
void TestIniInfo::valuesAreSingleLines() {
    TestHome home;
    IniInfo::WriteString(IniInfo::MainIni(), "OUTLOOKSQL", "m", "select *\nfrom x");
    QCOMPARE(IniInfo::ReadString(IniInfo::MainIni(), "OUTLOOKSQL", "m"), QString("select * from x"));
    QCOMPARE(IniInfo::ReadSections(IniInfo::MainIni()).size(), 1);
}

// DeleteKey removes one key and keeps the rest of the section, while EraseSection removes the
// whole section. A key present with an empty value reads as empty text, not as the default "x".
void TestIniInfo::eraseAndDeleteKey() {
    TestHome home;
    const QString f = IniInfo::OptionListIni();
    IniInfo::WriteString(f, "支付方式", "现金", "默认");
    IniInfo::WriteString(f, "支付方式", "转账", "");
    IniInfo::WriteString(f, "币别", "人民币", "");
    QVERIFY(IniInfo::DeleteKey(f, "支付方式", "转账"));
    QCOMPARE(IniInfo::ReadSection(f, "支付方式"), QStringList({"现金"}));
    QVERIFY(IniInfo::EraseSection(f, "支付方式"));
    QVERIFY(!IniInfo::SectionExists(f, "支付方式"));
    QCOMPARE(IniInfo::ReadString(f, "币别", "人民币", "x"), QString());
}

// This test uses no TestHome. After SetHome(QString()), AppPath comes from VNDESK_HOME while it is
// set, with a trailing slash. Once the variable is unset, it comes from the application's folder.
void TestIniInfo::homeFromEnvironment() {
    QTemporaryDir dir;
    IniInfo::SetHome(QString());
    qputenv("VNDESK_HOME", QFile::encodeName(dir.path()));
    QCOMPARE(IniInfo::AppPath(), dir.path() + "/");
    qunsetenv("VNDESK_HOME");
    QCOMPARE(IniInfo::AppPath(), QCoreApplication::applicationDirPath() + "/");
}

// Soft_Data reads SOFT_DATA under OtherSet in Config.ini and is empty when there is no such key or
// no file.
void TestIniInfo::softDataPrefix() {
    TestHome home;
    QCOMPARE(SysInfo::Soft_Data(), QString());
    IniInfo::WriteString(IniInfo::ConfigIni(), "OtherSet", "SOFT_DATA", "HQ_");
    QCOMPARE(SysInfo::Soft_Data(), QString("HQ_"));
    // The prefix is kept between reads: a change of the same size within the
    // file system's time step is still seen when it was written here, and a
    // change made outside the program is seen by the file's size.
    IniInfo::WriteString(IniInfo::ConfigIni(), "OtherSet", "SOFT_DATA", "AB_");
    QCOMPARE(SysInfo::Soft_Data(), QString("AB_"));
    // OUTSIDE_ is longer than AB_, so the file's size changes even if its time stamp does not.
    home.writeFile("Config/Config.ini", "[OtherSet]\nSOFT_DATA=OUTSIDE_\n");
    QCOMPARE(SysInfo::Soft_Data(), QString("OUTSIDE_"));
    QVERIFY(QFile::remove(IniInfo::ConfigIni()));
    QCOMPARE(SysInfo::Soft_Data(), QString());
    // GetNowComputerName must give some name on the machine running the tests.
    QVERIFY(!SysInfo::GetNowComputerName().isEmpty());
}

QTEST_MAIN(TestIniInfo)
#include "tst_iniinfo.moc"
