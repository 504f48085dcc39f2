/*
 * Table-driven Qt tests for the VnFunction helpers: validators that show one message when they
 * reject input, path trimming and folder listing, Chinese spelling of digits, amounts and dates,
 * weekday names, currency text and pinyin initials. Each *_data slot fills a QTest table, and the
 * slot of the same name without the suffix fetches those columns by name and compares one helper
 * call per row, so both must agree on column names and types. The folder tests build their files
 * inside a QTemporaryDir, which is removed when the slot returns.
 */
#include "RecordingMessageService.h"
#include "VnVclUnit.h"
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

// QTest runs the private slots in declaration order, and fills each slot's rows from the slot of
// the same name ending in _data.
class TestVnFunction : public QObject {
    Q_OBJECT
private slots:
    void validators_data();
    void validators();
    void delSlash_data();
    void delSlash();
    void dirList();
    void fileListMasksAndTypes_data();
    void fileListMasksAndTypes();
    void fileListAppendsAndReportsMissingFolder();
    void fileListReadOnly();
    void digits_data();
    void digits();
    void ntop_data();
    void ntop();
    void rmbtop_data();
    void rmbtop();
    void mjtop_data();
    void mjtop();
    void rplnumber_data();
    void rplnumber();
    void dateParts_data();
    void dateParts();
    void weekday_data();
    void weekday();
    void todayWeekday();
    void currency_data();
    void currency();
    void pinyinInitialByCode_data();
    void pinyinInitialByCode();
    void pinyinIndexCharUsesFirstTwoBytes();
    void pinyinText_data();
    void pinyinText();

private:
    // Creates an empty file at path, or empties an existing one, so a listing has something to
    // find.
    static void touch(const QString& path);
};

void TestVnFunction::touch(const QString& path) {
    QFile f(path);
    // A failing QVERIFY here marks the test failed but only returns from touch, so the calling
    // slot goes on without the file.
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Chooses which validator a validators row calls. It is stored as int because the column is
// declared int, and any value other than NotNumber or NullString reaches IsNotDate through the
// default branch.
enum Validator { NotNumber, NullString, NotDate };

// fails is the expected return value: true means the text was rejected. NotNumber accepts blanks
// around a number and exponent form but rejects empty text, trailing letters, a second point and
// inf. NotDate accepts only year-month-day with dashes, allows one-digit parts and checks the
// calendar, so 2012-02-29 passes and 2010-02-30 fails.
void TestVnFunction::validators_data() {
    QTest::addColumn<int>("validator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fails");
    QTest::newRow("number") << int(NotNumber) << "12.5" << false;
    QTest::newRow("number with blanks") << int(NotNumber) << " -3 " << false;
    QTest::newRow("number with exponent") << int(NotNumber) << "1e3" << false;
    QTest::newRow("number empty") << int(NotNumber) << "" << true;
    QTest::newRow("number letters") << int(NotNumber) << "12a" << true;
    QTest::newRow("number two points") << int(NotNumber) << "1.2.3" << true;
    QTest::newRow("number infinity") << int(NotNumber) << "inf" << true;
    QTest::newRow("null text") << int(NullString) << "a" << false;
    QTest::newRow("null empty") << int(NullString) << "" << true;
    QTest::newRow("null blanks") << int(NullString) << "  \t " << true;
    // A null QString is expected to count as empty, just like "" and text made only of blanks and
    // tabs.
    QTest::newRow("null string") << int(NullString) << QString() << true;
    QTest::newRow("date") << int(NotDate) << "2010-10-05" << false;
    QTest::newRow("date one-digit parts") << int(NotDate) << "2010-1-5" << false;
    QTest::newRow("date leap day") << int(NotDate) << "2012-02-29" << false;
    QTest::newRow("date no such day") << int(NotDate) << "2010-02-30" << true;
    QTest::newRow("date other format") << int(NotDate) << "2010/10/05" << true;
    QTest::newRow("date day first") << int(NotDate) << "05-10-2010" << true;
    QTest::newRow("date empty") << int(NotDate) << "" << true;
}

// Every validator gets the same show text. A rejecting validator must then show exactly that text
// once, with caption 提示 and an information icon, and an accepting one must show nothing.
void TestVnFunction::validators() {
    QFETCH(int, validator);
    QFETCH(QString, text);
    QFETCH(bool, fails);
    // A fresh recorder for each row means the message count below starts from zero.
    RecordingMessageService msgs;
    const QString show = QStringLiteral("请输入正确的值！");
    bool result = false;
    switch (validator) {
    case NotNumber:
        result = VnFunction::IsNotNumber(text, show);
        break;
    case NullString:
        result = VnFunction::IsNullString(text, show);
        break;
    default:
        result = VnFunction::IsNotDate(text, show);
    }
    QCOMPARE(result, fails);
    if (fails) {
        QCOMPARE(msgs.messages.size(), 1);
        QCOMPARE(msgs.lastText(), show);
        QCOMPARE(msgs.lastCaption(), QStringLiteral("提示"));
        QCOMPARE(msgs.messages.last().icon, MsgIcon::Information);
    } else {
        QVERIFY(msgs.messages.isEmpty());
    }
}

// DelSlash removes exactly one trailing separator, / or \\. So "/opt/app//" keeps one slash, and a
// path without one, or an empty path, comes back unchanged.
void TestVnFunction::delSlash_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("slash") << "/opt/app/"
                           << "/opt/app";
    QTest::newRow("backslash") << "C:\\app\\"
                               << "C:\\app";
    QTest::newRow("only one removed") << "/opt/app//"
                                      << "/opt/app/";
    QTest::newRow("none") << "/opt/app"
                          << "/opt/app";
    QTest::newRow("empty") << ""
                           << "";
}

void TestVnFunction::delSlash() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(VnFunction::DelSlash(path), expected);
}

// GetDirList replaces the list's contents, so "left over" disappears. It names only visible
// subfolders: the file a.txt and .cache are left out, and Config comes before 报表. A trailing slash
// on the path gives the same result.
void TestVnFunction::dirList() {
    QTemporaryDir tmp;
    QDir root(tmp.path());
    QVERIFY(root.mkdir("报表"));
    QVERIFY(root.mkdir("Config"));
    QVERIFY(root.mkdir(".cache"));
    touch(root.filePath("a.txt"));

    QStringList list{"left over"};
    QVERIFY(VnFunction::GetDirList(tmp.path(), list));
    QCOMPARE(list, QStringList({"Config", "报表"}));
    QVERIFY(VnFunction::GetDirList(tmp.path() + "/", list));
    QCOMPARE(list, QStringList({"Config", "报表"}));

    // A missing folder returns false and leaves the list empty. A path that names a file also
    // returns false.
    QVERIFY(!VnFunction::GetDirList(root.filePath("missing"), list));
    QVERIFY(list.isEmpty());
    QVERIFY(!VnFunction::GetDirList(root.filePath("a.txt"), list));
}

// type is a set of VnFunction::Ft* flags, and mask holds wildcards separated by ';' with optional
// blanks. Against the files made below, an empty mask and *.* both match every normal file,
// including noext. Matching ignores letter case, so *.txt also takes b.TXT. FtNormal leaves out
// the hidden file and the folder, FtHidden gives only .hidden.txt, FtArchive gives every .txt file
// whether hidden or not, and FtSystem gives nothing.
void TestVnFunction::fileListMasksAndTypes_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    const int normal = VnFunction::FtNormal;
    QTest::newRow("default mask") << "" << normal << QStringList({"a.txt", "b.TXT", "c.ini", "noext"});
    QTest::newRow("star dot star") << "*.*" << normal << QStringList({"a.txt", "b.TXT", "c.ini", "noext"});
    QTest::newRow("one mask ignores case") << "*.txt" << normal << QStringList({"a.txt", "b.TXT"});
    QTest::newRow("two masks") << "*.ini; a.*" << normal << QStringList({"a.txt", "c.ini"});
    QTest::newRow("no match") << "*.fr3" << normal << QStringList();
    QTest::newRow("hidden") << "*.txt" << int(VnFunction::FtHidden) << QStringList({".hidden.txt"});
    QTest::newRow("archive") << "*.txt" << int(VnFunction::FtArchive)
                             << QStringList({".hidden.txt", "a.txt", "b.TXT"});
    QTest::newRow("directory") << "" << int(VnFunction::FtDirectory) << QStringList({"sub"});
    // Flags combine: normal | FtDirectory lists the four files and then the folder sub.
    QTest::newRow("normal and directory") << "*" << (normal | VnFunction::FtDirectory)
                                          << QStringList({"a.txt", "b.TXT", "c.ini", "noext", "sub"});
    QTest::newRow("system") << "" << int(VnFunction::FtSystem) << QStringList();
}

// The folder is rebuilt for every row, so no row sees files left by another. The current directory
// is compared before and after to check that GetFileList leaves the process where it was.
void TestVnFunction::fileListMasksAndTypes() {
    QFETCH(QString, mask);
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    QDir root(tmp.path());
    for (const char* name : {"a.txt", "b.TXT", "c.ini", "noext", ".hidden.txt"})
        touch(root.filePath(name));
    QVERIFY(root.mkdir("sub"));

    const QString before = QDir::currentPath();
    QStringList list;
    QVERIFY(VnFunction::GetFileList(tmp.path(), mask, list, type));
    QCOMPARE(list, expected);
    QCOMPARE(QDir::currentPath(), before);
}

// Unlike GetDirList, GetFileList appends to the list: "kept" stays first. A failed call on a
// missing folder leaves the existing entries untouched.
void TestVnFunction::fileListAppendsAndReportsMissingFolder() {
    QTemporaryDir tmp;
    touch(QDir(tmp.path()).filePath("x.ini"));
    const QString before = QDir::currentPath();

    QStringList list{"kept"};
    QVERIFY(VnFunction::GetFileList(tmp.path(), "*.ini", list));
    QCOMPARE(list, QStringList({"kept", "x.ini"}));
    QVERIFY(!VnFunction::GetFileList(tmp.path() + "/missing", "*.ini", list));
    QCOMPARE(list, QStringList({"kept", "x.ini"}));

    // An empty folder name means the current folder.
    QVERIFY(QDir::setCurrent(tmp.path()));
    QStringList current;
    const bool ok = VnFunction::GetFileList(QString(), "*.ini", current);
    // The current directory is restored before ok is checked. Otherwise a failing check would
    // return early and leave later tests inside a folder that is about to be deleted.
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(ok);
    QCOMPARE(current, QStringList({"x.ini"}));
}

// FtReadOnly and FtNormal split the files by write access: ro.txt, left with read bits only, is
// listed under FtReadOnly, and rw.txt under FtNormal.
void TestVnFunction::fileListReadOnly() {
    QTemporaryDir tmp;
    QDir root(tmp.path());
    touch(root.filePath("rw.txt"));
    touch(root.filePath("ro.txt"));
    QVERIFY(QFile::setPermissions(root.filePath("ro.txt"), QFile::ReadOwner | QFile::ReadGroup));
    // If the process can still write ro.txt, the permission bits have no effect and the split
    // cannot be tested, so the test is skipped.
    if (QFileInfo(root.filePath("ro.txt")).isWritable())
        QSKIP("running with rights that can write any file");

    QStringList readOnly;
    QVERIFY(VnFunction::GetFileList(tmp.path(), "*.txt", readOnly, VnFunction::FtReadOnly));
    QCOMPARE(readOnly, QStringList({"ro.txt"}));
    QStringList normal;
    QVERIFY(VnFunction::GetFileList(tmp.path(), "*.txt", normal, VnFunction::FtNormal));
    QCOMPARE(normal, QStringList({"rw.txt"}));
}

// Rows 0 to 9 are built by index from three strings that line up: row 3 expects rpl1("3") to give
// 叁 and rpl2("3") to give 三. Only a single character is mapped: "." gives 点 from rpl1 and nothing
// from rpl2, while a letter, two digits or empty text give empty strings from both.
void TestVnFunction::digits_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("capital");
    QTest::addColumn<QString>("plain");
    const QString in = "0123456789";
    const QString capitals = "零壹贰叁肆伍陆柒捌玖";
    const QString plains = "零一二三四五六七八九";
    for (int i = 0; i < 10; ++i)
        QTest::addRow("%d", i) << QString(in[i]) << QString(capitals[i]) << QString(plains[i]);
    QTest::newRow("point") << "."
                           << "点"
                           << "";
    QTest::newRow("letter") << "a"
                            << ""
                            << "";
    QTest::newRow("two digits") << "12"
                                << ""
                                << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestVnFunction::digits() {
    QFETCH(QString, s);
    QFETCH(QString, capital);
    QFETCH(QString, plain);
    QCOMPARE(VnFunction::rpl1(s), capital);
    QCOMPARE(VnFunction::rpl2(s), plain);
}

// Mode 1 uses plain digits with 十 but keeps 佰 for hundreds; mode 0 and any other mode use capital
// digits. A run of zeros becomes a single 零 only where a lower place follows a gap: 100100 is 10
// ten-thousands, 零, then 1 hundred. 105000 has no 零 because the 5 sits in the thousands place,
// right after the ten-thousand unit. Blanks are trimmed, and 0 or empty text gives an empty
// string.
void TestVnFunction::ntop_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("105") << "105" << 0 << "壹佰零伍";
    QTest::newRow("100000") << "100000" << 0 << "壹拾万";
    QTest::newRow("100100") << "100100" << 0 << "壹拾万零壹佰";
    QTest::newRow("1010000") << "1010000" << 0 << "壹佰零壹万";
    QTest::newRow("100000000") << "100000000" << 0 << "壹亿";
    QTest::newRow("100010000") << "100010000" << 0 << "壹亿零壹万";
    QTest::newRow("1000000001") << "1000000001" << 0 << "壹拾亿零壹";
    QTest::newRow("105000 no zero after wan") << "105000" << 0 << "壹拾万伍仟";
    QTest::newRow("blanks trimmed") << " 20005 " << 0 << "贰万零伍";
    QTest::newRow("2468") << "2468" << 0 << "贰仟肆佰陆拾捌";
    QTest::newRow("0") << "0" << 0 << "";
    QTest::newRow("empty") << "" << 0 << "";
    // For an eleven-digit number, the expected text gives the leading digit no unit: 12345678901
    // starts 壹贰拾叁亿.
    QTest::newRow("11 digits: first without unit")
        << "12345678901" << 0 << "壹贰拾叁亿肆仟伍佰陆拾柒万捌仟玖佰零壹";
    QTest::newRow("plain 12") << "12" << 1 << "一十二";
    QTest::newRow("plain 30") << "30" << 1 << "三十";
    QTest::newRow("plain 123 keeps capital hundreds") << "123" << 1 << "一佰二十三";
    QTest::newRow("other mode is capital") << "12" << 2 << "壹拾贰";
}

void TestVnFunction::ntop() {
    QFETCH(QString, s);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(VnFunction::NTOP(s, mode, 0), expected);
}

// Thousands separators are dropped before spelling. After 元, the first two decimals become 角 and
// 分. A zero 角 before a nonzero 分 gives 零 (12.05). No decimals, a bare point or two zeros give 正,
// but a single 0 decimal gives 零 instead. A third decimal is ignored: 12.567 becomes 5 角 6 分. An
// integer part of 0 has no digits: 0.05 gives 元零伍分, 0.00 gives 元正, and a plain 0 gives an empty
// string.
void TestVnFunction::rmbtop_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("expected");
    QTest::newRow("separators") << "2,468.57"
                                << "贰仟肆佰陆拾捌元伍角柒分";
    QTest::newRow("zero jiao") << "12.05"
                               << "壹拾贰元零伍分";
    QTest::newRow("12.50") << "12.50"
                           << "壹拾贰元伍角";
    QTest::newRow("12.5") << "12.5"
                          << "壹拾贰元伍角";
    QTest::newRow("12") << "12"
                        << "壹拾贰元正";
    QTest::newRow("12.00") << "12.00"
                           << "壹拾贰元正";
    QTest::newRow("12.") << "12."
                         << "壹拾贰元正";
    QTest::newRow("12.0") << "12.0"
                          << "壹拾贰元零";
    QTest::newRow("0.05") << "0.05"
                          << "元零伍分";
    QTest::newRow("0") << "0"
                       << "";
    QTest::newRow("0.00") << "0.00"
                          << "元正";
    QTest::newRow("third decimal ignored") << "12.567"
                                           << "壹拾贰元伍角陆分";
    QTest::newRow("100000.1") << "100000.1"
                              << "壹拾万元壹角";
}

void TestVnFunction::rmbtop() {
    QFETCH(QString, s);
    QFETCH(QString, expected);
    QCOMPARE(VnFunction::RMBTOP(s, 0, 0), expected);
}

// decimals sets how many places follow 点. Missing places are written as zero (12.5 with 2 gives
// 伍零), and extra places are cut, not rounded: 3.14159 with 3 gives 壹肆壹, not 壹肆贰. An integer part
// of 0 becomes 零 once places follow, and empty text counts as 0. A 0 with no places gives an empty
// string.
void TestVnFunction::mjtop_data() {
    QTest::addColumn<QString>("mj");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing place is zero") << "12.5" << 2 << "壹拾贰点伍零";
    QTest::newRow("no decimals") << "12.5" << 0 << "壹拾贰";
    QTest::newRow("cut to places") << "3.14159" << 3 << "叁点壹肆壹";
    QTest::newRow("integer part zero") << "0.25" << 2 << "零点贰伍";
    QTest::newRow("empty counts as zero") << "" << 1 << "零点零";
    QTest::newRow("integer only") << "105" << 1 << "壹佰零伍点零";
    QTest::newRow("zero no places") << "0" << 0 << "";
}

void TestVnFunction::mjtop() {
    QFETCH(QString, mj);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(VnFunction::MJTOP(mj, 0, decimals), expected);
}

// p1 chooses the integer part (0) or the decimal part (1), and p2 the place within it. Integer
// places count from the ones digit at 0: in 2468, place 0 is 8, place 1 is 6 and place 3 is 2.
// Decimal places count from 1: in .57, place 1 is 5 and place 2 is 7. A place that does not exist,
// decimal place 0, or any other p1 gives an empty string.
void TestVnFunction::rplnumber_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("p1");
    QTest::addColumn<int>("p2");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ones") << "2468.57" << 0 << 0 << "捌";
    QTest::newRow("tens") << "2468.57" << 0 << 1 << "陆";
    QTest::newRow("thousands") << "2468.57" << 0 << 3 << "贰";
    QTest::newRow("beyond integer") << "2468.57" << 0 << 4 << "";
    QTest::newRow("first decimal") << "2468.57" << 1 << 1 << "伍";
    QTest::newRow("second decimal") << "2468.57" << 1 << 2 << "柒";
    QTest::newRow("beyond decimals") << "2468.57" << 1 << 3 << "";
    QTest::newRow("decimal zero index") << "2468.57" << 1 << 0 << "";
    QTest::newRow("no decimals") << "2468" << 1 << 1 << "";
    QTest::newRow("integer without point") << "2468" << 0 << 2 << "肆";
    QTest::newRow("other p1") << "2468.57" << 2 << 0 << "";
}

void TestVnFunction::rplnumber() {
    QFETCH(QString, s);
    QFETCH(int, p1);
    QFETCH(int, p2);
    QFETCH(QString, expected);
    QCOMPARE(VnFunction::RPLNUMBER(s, p1, p2), expected);
}

// Mode 0 returns the digits as written, so the day keeps its leading zero. Mode 1 spells the year
// digit by digit (2010 becomes 二零一零) and spells month and day as numbers: 05 becomes 五, 10 becomes
// 十, 21 becomes 二十一 and 30 becomes 三十. A time after the date is ignored, and empty or blank text
// gives empty parts.
void TestVnFunction::dateParts_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("full");
    QTest::newRow("digits") << "2010-10-05" << 0 << "2010"
                            << "10"
                            << "05"
                            << "2010年10月05日";
    QTest::newRow("chinese") << "2010-10-05" << 1 << "二零一零"
                             << "十"
                             << "五"
                             << "二零一零年十月五日";
    QTest::newRow("21") << "2008-05-21" << 1 << "二零零八"
                        << "五"
                        << "二十一"
                        << "二零零八年五月二十一日";
    QTest::newRow("30") << "2010-11-30" << 1 << "二零一零"
                        << "十一"
                        << "三十"
                        << "二零一零年十一月三十日";
    QTest::newRow("19") << "2010-12-19" << 1 << "二零一零"
                        << "十二"
                        << "十九"
                        << "二零一零年十二月十九日";
    QTest::newRow("10 and 1") << "2011-01-10" << 1 << "二零一一"
                              << "一"
                              << "十"
                              << "二零一一年一月十日";
    QTest::newRow("20") << "2011-02-20" << 1 << "二零一一"
                        << "二"
                        << "二十"
                        << "二零一一年二月二十日";
    QTest::newRow("with time") << "2011-02-03 08:15:00" << 1 << "二零一一"
                               << "二"
                               << "三"
                               << "二零一一年二月三日";
    QTest::newRow("empty") << "" << 1 << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("blank") << "   " << 0 << ""
                           << ""
                           << ""
                           << "";
}

// All four calls get the same date and mode. NTOPDAY is expected to join the year, month and day
// results with 年, 月 and 日.
void TestVnFunction::dateParts() {
    QFETCH(QString, date);
    QFETCH(int, mode);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, full);
    QCOMPARE(VnFunction::GETYEAR(date, mode, 0), year);
    QCOMPARE(VnFunction::GETMONTH(date, mode, 0), month);
    QCOMPARE(VnFunction::GETDAY(date, mode, 0), day);
    QCOMPARE(VnFunction::NTOPDAY(date, mode, 0), full);
}

// 2024-01-01 was a Monday, so the first seven rows cover one week in order, and Sunday is named
// 星期天. The 2000 leap day checks a date outside that week.
void TestVnFunction::weekday_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("monday") << QDate(2024, 1, 1) << "星期一";
    QTest::newRow("tuesday") << QDate(2024, 1, 2) << "星期二";
    QTest::newRow("wednesday") << QDate(2024, 1, 3) << "星期三";
    QTest::newRow("thursday") << QDate(2024, 1, 4) << "星期四";
    QTest::newRow("friday") << QDate(2024, 1, 5) << "星期五";
    QTest::newRow("saturday") << QDate(2024, 1, 6) << "星期六";
    QTest::newRow("sunday") << QDate(2024, 1, 7) << "星期天";
    QTest::newRow("leap day 2000") << QDate(2000, 2, 29) << "星期二";
}

void TestVnFunction::weekday() {
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(VnFunction::GetCurWeek(date), expected);
}

void TestVnFunction::todayWeekday() {
    // today is read before the call. A date change between the two reads can therefore only move
    // the call's day forward by one, and the check below allows that.
    const QDate today = QDate::currentDate();
    const QString name = VnFunction::GetCurWeek();
    // Tolerates the run crossing midnight.
    QVERIFY(name == VnFunction::GetCurWeek(today) || name == VnFunction::GetCurWeek(today.addDays(1)));
}

// sign 0 writes no symbol, 1 writes ￥ and 2 writes $. Any other sign, including a negative one,
// gives an empty string, and so does empty text. digits from 1 to 4 is used as given, while 0 and
// 5 fall back to 2. Halves round away from zero: 0.125 becomes 0.13, and 999.995 carries to
// ￥1,000.00, which also gains a separator. The minus sign is dropped, separators already in the
// input are read through, and text that is not a number formats as 0.
void TestVnFunction::currency_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negative yuan") << "-2468.5" << 2 << 1 << "￥2,468.50";
    QTest::newRow("dollar") << "2468.5" << 2 << 2 << "$2,468.50";
    QTest::newRow("no sign, 3 digits") << "1234567.891" << 3 << 0 << "1,234,567.891";
    QTest::newRow("4 digits") << "12.3456" << 4 << 0 << "12.3456";
    QTest::newRow("1 digit rounds up") << "12.35" << 1 << 0 << "12.4";
    QTest::newRow("half rounds away") << "0.125" << 2 << 0 << "0.13";
    QTest::newRow("carry into thousands") << "999.995" << 2 << 1 << "￥1,000.00";
    QTest::newRow("digits 0 means 2") << "12" << 0 << 0 << "12.00";
    QTest::newRow("digits 5 means 2") << "12" << 5 << 0 << "12.00";
    QTest::newRow("no separator below 1000") << "123" << 2 << 0 << "123.00";
    QTest::newRow("exactly 1000000") << "1000000" << 2 << 0 << "1,000,000.00";
    QTest::newRow("separators in input") << "1,234.5" << 2 << 0 << "1,234.50";
    QTest::newRow("not a number is 0") << "abc" << 2 << 1 << "￥0.00";
    QTest::newRow("empty") << "" << 2 << 1 << "";
    QTest::newRow("unknown sign") << "12" << 2 << 3 << "";
    QTest::newRow("negative sign code") << "12" << 2 << -1 << "";
}

void TestVnFunction::currency() {
    QFETCH(QString, amount);
    QFETCH(int, digits);
    QFETCH(int, sign);
    QFETCH(QString, expected);
    QCOMPARE(VnFunction::ReportFormatCurrency(amount, digits, sign), expected);
}

// code holds a two-byte GB18030 code as one number, high byte first. For example, 45217 splits
// into 176 and 161. The rows sit on both sides of each range edge. The codes that get a blank are
// those before the first A, those in the gap after the last X, and the code in the row named
// second level.
void TestVnFunction::pinyinInitialByCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("initial");
    QTest::newRow("before A") << 45216 << " ";
    QTest::newRow("first A") << 45217 << "A";
    QTest::newRow("last A") << 45252 << "A";
    QTest::newRow("first B") << 45253 << "B";
    QTest::newRow("last H") << 48118 << "H";
    QTest::newRow("first J") << 48119 << "J";
    QTest::newRow("O") << 50614 << "O";
    QTest::newRow("last W") << 52979 << "W";
    QTest::newRow("last X") << 53640 << "X";
    QTest::newRow("gap start") << 53641 << " ";
    QTest::newRow("gap 53670") << 53670 << " ";
    QTest::newRow("gap end") << 53688 << " ";
    QTest::newRow("first Y") << 53689 << "Y";
    QTest::newRow("first Z") << 54481 << "Z";
    QTest::newRow("last Z") << 55289 << "Z";
    QTest::newRow("second level") << 57273 << " ";
}

void TestVnFunction::pinyinInitialByCode() {
    QFETCH(int, code);
    QFETCH(QString, initial);
    // code / 256 and code % 256 rebuild the two bytes, high byte first. The size check below fails
    // any row whose pair does not decode to exactly one character.
    const char bytes[] = {char(code / 256), char(code % 256)};
    QStringDecoder decoder("GB18030");
    const QString hz = decoder.decode(QByteArrayView(bytes, 2));
    QCOMPARE(hz.size(), 1);
    // The same character must give the same letter from GetPYIndexChar and, as one-character text,
    // from GetPYText; both give a blank for codes outside every range.
    QCOMPARE(QString(VnFunction::GetPYIndexChar(hz)), initial);
    QCOMPARE(VnFunction::GetPYText(hz), initial);
}

// GetPYIndexChar looks only at the start of its text. A two-character word takes its first
// character's initial, while text that starts with an ASCII letter, or is empty or null, gives a
// blank even when a Chinese character follows.
void TestVnFunction::pinyinIndexCharUsesFirstTwoBytes() {
    QCOMPARE(VnFunction::GetPYIndexChar(QStringLiteral("阿爸")), QChar(u'A'));
    QCOMPARE(VnFunction::GetPYIndexChar(QStringLiteral("座")), QChar(u'Z'));
    QCOMPARE(VnFunction::GetPYIndexChar(QStringLiteral("a中")), QChar(u' '));
    QCOMPARE(VnFunction::GetPYIndexChar(QStringLiteral("a")), QChar(u' '));
    QCOMPARE(VnFunction::GetPYIndexChar(QString()), QChar(u' '));
}

// GetPYText replaces each Chinese character with its initial and keeps everything else as it is:
// ASCII letters, digits, full-width punctuation, and the emoji that GBK cannot encode. A character
// in the blank gap becomes a blank, as in the 薛涛 row.
void TestVnFunction::pinyinText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letters and chinese") << "a中b国"
                                         << "aZbG";
    QTest::newRow("module name") << "销售管理"
                                 << "XSGL";
    QTest::newRow("digits and letters kept") << "Abc-123"
                                             << "Abc-123";
    QTest::newRow("gap character") << "薛涛"
                                   << " T";
    QTest::newRow("punctuation kept") << "中，国。"
                                      << "Z，G。";
    QTest::newRow("outside gbk kept") << "中😀国"
                                      << "Z😀G";
    QTest::newRow("empty") << ""
                           << "";
}

void TestVnFunction::pinyinText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(VnFunction::GetPYText(text), expected);
}

QTEST_MAIN(TestVnFunction)
#include "tst_vnfunction.moc"
