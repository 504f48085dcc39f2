/*
 * Exports one two-page sales document to PDF, XLSX, CSV and HTML through ReportExport and checks
 * the files that are written. salesDocument builds the pages from textItem, and each test passes
 * them to ToFile or a writer for one format inside a QTemporaryDir. The PDF checks read the file
 * back with the pdftotext, pdffonts and pdfinfo tools through run. The XLSX checks read entries
 * out of the workbook zip with zipEntry. CSV and HTML are read as UTF-8, and the failure tests
 * check both the error text and what is left in the folder.
 */
#include "../grid/ZipEntry.h"
#include "ReportExport.h"
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace VnReport;

namespace {

// Every item is 6 mm high. In the expectations below, items that share a y position share a row,
// the x position picks the column, and numeric marks the amounts that XLSX and CSV write as
// numbers.
TRenderedItem textItem(const QString& text, double x, double y, bool numeric = false, double width = 40) {
    TRenderedItem item;
    item.kind = TRenderedItem::Text;
    item.rect = QRectF(x, y, width, 6);
    item.text = text;
    item.numeric = numeric;
    return item;
}

// A small sales document: a title, a head, two lines and the total, as the
// renderer lays them out (millimetres).
TRenderedReport salesDocument() {
    TRenderedPage page;
    page.size = QSizeF(210, 148.5);
    // Six distinct y positions (10, 20, 30, 36, 42, 48) give six rows per page, and x positions
    // 10, 50 and 80 give three columns. The HYPERLINK text exercises formula guarding, and -5 is a
    // negative amount.
    page.items << textItem("销售单", 80, 10) << textItem("单号", 10, 20) << textItem("XS0012", 50, 20)
               << textItem("货品", 10, 30) << textItem("金额", 50, 30) << textItem("钢笔", 10, 36)
               << textItem("1,234.50", 50, 36, true) << textItem("=HYPERLINK(\"http://x\")", 10, 42)
               << textItem("-5", 50, 42, true) << textItem("合计", 10, 48)
               << textItem("1,229.50", 50, 48, true);
    // Only the title gets the larger bold font. The page is changed before it is copied, so both
    // pages carry that font.
    page.items[0].font.sizePt = 16;
    page.items[0].font.bold = true;
    // This Rect item has no text, and the CSV expectation shows that it adds no cells or rows.
    TRenderedItem frame;
    frame.kind = TRenderedItem::Rect;
    frame.rect = QRectF(8, 28, 90, 26);
    page.items << frame;
    TRenderedReport r;
    // The same page is added twice, so every per-page expectation appears twice; only the size of
    // the copy changes afterwards.
    r.pages << page << page;
    r.pages[1].size = QSizeF(297, 210); // a landscape second page
    return r;
}

// Blocks without a timeout and returns only standard output, so a tool that cannot start yields an
// empty string.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestReportExport : public QObject {
    Q_OBJECT
private slots:
    void pdfHoldsChineseTextAndAmountsWithEmbeddedFonts();
    void xlsxKeepsNumbersNumbers();
    void csvIsSemicolonSeparatedWithFormulasGuarded();
    void htmlEscapesText();
    void failedExportLeavesNoFile_data();
    void failedExportLeavesNoFile();
    void unknownExtensionIsRefused();
};

void TestReportExport::pdfHoldsChineseTextAndAmountsWithEmbeddedFonts() {
    // The test skips rather than fails when these two tools are missing; pdfinfo is optional and
    // is handled further down.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdffonts").isEmpty())
        QSKIP("poppler-utils (pdftotext, pdffonts) not installed");
    QTemporaryDir dir;
    // The Chinese file name checks that non-ASCII paths reach the PDF writer.
    const QString path = dir.filePath("销售单.pdf");
    QString error;
    QVERIFY2(ReportExport::ToFile(salesDocument(), path, &error), qPrintable(error));

    const QString text = run("pdftotext", {"-layout", path, "-"});
    QVERIFY2(text.contains("销售单") && text.contains("钢笔"), qPrintable(text));
    QVERIFY2(text.contains("1,234.50"), qPrintable(text));
    // pdftotext ends each page with a form feed, so the count of form feeds equals the page count.
    QCOMPARE(text.count(QChar('\f')), 2); // two pages

    // The first two lines of pdffonts output are the heading and its underline.
    const QStringList fonts = run("pdffonts", {path}).split('\n').mid(2); // below the heading
    bool cjkEmbedded = false;
    for (const QString& line : fonts) {
        const QStringList cols = line.simplified().split(' ');
        // name type [encoding...] emb sub uni object ID: "emb" is the fifth column from the end.
        if (line.contains("CJK") && cols.size() >= 6 && cols.at(cols.size() - 5) == "yes")
            cjkEmbedded = true;
    }
    QVERIFY2(cjkEmbedded, qPrintable(fonts.join('\n')));

    // An empty answer means pdfinfo could not run, and then the size checks are skipped. Sizes are
    // in points: 210 mm × 72 / 25.4 ≈ 595.3, 148.5 mm ≈ 420.9 and 297 mm ≈ 841.9, which is what
    // the patterns match.
    const QString pages = run("pdfinfo", {"-f", "1", "-l", "2", path});
    if (!pages.isEmpty()) {
        QVERIFY2(pages.contains(QRegularExpression("Page +1 size: +595[.\\d]* x 42\\d")), qPrintable(pages));
        QVERIFY2(pages.contains(QRegularExpression("Page +2 size: +84[12][.\\d]* x 595")), qPrintable(pages));
    }
}

void TestReportExport::xlsxKeepsNumbersNumbers() {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    QString error;
    QVERIFY2(ReportExport::ToXlsx(salesDocument(), path, &error), qPrintable(error));
    // The sheet XML and the shared strings are read straight out of the workbook zip.
    const QString sheet = QString::fromUtf8(zipEntry(path, "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(zipEntry(path, "xl/sharedStrings.xml"));
    QVERIFY2(!sheet.isEmpty(), "no sheet in the workbook");
    // Row 4 of page 1 (钢笔 | 1,234.50): the amount a number cell with a grouped two-decimal format.
    const QRegularExpression amount("<c r=\"B4\" s=\"(\\d+)\"><v>1234.5</v></c>");
    QVERIFY2(sheet.contains(amount), qPrintable(sheet));
    QVERIFY(sheet.contains("<c r=\"B5\" s=\"") && sheet.contains("><v>-5</v></c>"));
    QVERIFY(QString::fromUtf8(zipEntry(path, "xl/styles.xml")).contains("#,##0.00"));
    // The document number stays text; page 2 follows page 1 (6 rows each),
    // the title in the third column (its left at 80 mm).
    QVERIFY(strings.contains("XS0012") && strings.contains("销售单"));
    // t="s" marks a shared-string cell. Page 1 fills rows 1 to 6, so row 7 is the title row of
    // page 2.
    QVERIFY(sheet.contains("<c r=\"C7\" t=\"s\">"));
    // Row 10 is the fourth row of page 2, where the repeated amount must again be a styled number
    // cell.
    QVERIFY(sheet.contains("<c r=\"B10\" s=\""));
}

void TestReportExport::csvIsSemicolonSeparatedWithFormulasGuarded() {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    QString error;
    QVERIFY2(ReportExport::ToCsv(salesDocument(), path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // The file must start with a UTF-8 byte order mark, which is stripped before decoding.
    QVERIFY(data.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(data.mid(3)).split("\r\n");
    // Columns by position (10, 50 and 80 mm); the amounts without grouping;
    // the formula-looking text guarded by "'" and quoted for its quotes.
    const QStringList page{";;销售单",
                           "单号;XS0012;",
                           "货品;金额;",
                           "钢笔;1234.50;",
                           "\"'=HYPERLINK(\"\"http://x\"\")\";-5;",
                           "合计;1229.50;"};
    // Every line has three cells, so a line with two values ends in ";". Page 2 repeats page 1
    // with no blank line between them, and the final CRLF gives the trailing empty entry.
    QCOMPARE(lines, page + page + QStringList{""});
}

void TestReportExport::htmlEscapesText() {
    TRenderedReport r = salesDocument();
    // Text that looks like markup is placed below the other items on page 1.
    r.pages[0].items << textItem("<script>alert(1)</script> & 甲", 10, 60);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.html");
    QString error;
    QVERIFY2(ReportExport::ToFile(r, path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    QVERIFY(html.contains("&lt;script&gt;alert(1)&lt;/script&gt; &amp; 甲"));
    // Beyond the escaped form, no raw tag may survive anywhere in the page.
    QVERIFY(!html.contains("<script>"));
    // The HTML has one page element per rendered page.
    QCOMPARE(html.count("class=\"page\""), 2);
}

// There is one row for each extension ToFile accepts, each with a Chinese file name.
void TestReportExport::failedExportLeavesNoFile_data() {
    QTest::addColumn<QString>("name");
    for (const char* ext : {"pdf", "xlsx", "csv", "html"})
        QTest::newRow(ext) << QStringLiteral("报表.%1").arg(ext);
}

// The target's folder is a plain file: nothing can be written there, and
// nothing is left beside it.
void TestReportExport::failedExportLeavesNoFile() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    // An empty regular file is created here, and its name is then used as the parent folder of the
    // export target.
    QFile blocker(dir.filePath("不是目录"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath("不是目录/" + name);
    QString error;
    QVERIFY(!ReportExport::ToFile(salesDocument(), path, &error));
    // The error must carry the write-failure wording and name the file.
    QVERIFY2(error.contains("无法写入文件") && error.contains(name), qPrintable(error));
    // Only the blocker file remains, so no partial or temporary output is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"不是目录"});
}

void TestReportExport::unknownExtensionIsRefused() {
    QTemporaryDir dir;
    QString error;
    // .doc is not one of the formats ToFile writes.
    QVERIFY(!ReportExport::ToFile(salesDocument(), dir.filePath("out.doc"), &error));
    QVERIFY2(error.contains("out.doc") && error.contains("不支持"), qPrintable(error));
    // The refusal comes before anything is created.
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
