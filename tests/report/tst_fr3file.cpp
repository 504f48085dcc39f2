/*
 * Tests Fr3File, which turns a TReportTemplate into .fr3 XML bytes and back (ToBytes, FromBytes)
 * and writes and reads such files (Write, Read). richTemplate builds a model that sets every band
 * and object kind; it must come back equal after a round trip and give the same bytes when written
 * twice. Hand-written XML from the report, page and memoBand helpers stands for files made
 * elsewhere; probe turns one aspect of what was read into text for comparison with the row's
 * expected value. Bad input must fail with a reason and leave the target as a default template,
 * and randomly damaged bytes must either read or report an error.
 */
#include "Fr3File.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace VnReport;

namespace {

// Encodes a solid red image of the given size as PNG through a QBuffer, so picture tests can check
// the decoded size after reading.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Fields not set here keep the defaults of a fresh TReportObject, so only what a test assigns
// afterwards differs.
TReportObject object(ObjectType type, const QString& name, const QRectF& rect) {
    TReportObject o;
    o.type = type;
    o.name = name;
    o.rect = rect;
    return o;
}

TReportBand band(BandType type, const QString& name, double top, double height) {
    TReportBand b;
    b.type = type;
    b.name = name;
    b.top = top;
    b.height = height;
    return b;
}

// Every band kind and every object kind with values away from their defaults.
TReportTemplate richTemplate() {
    // Two data set names at report level, both used by bands below, so the data set list must
    // survive alongside the bands that name them.
    TReportTemplate report;
    report.version = QStringLiteral("4.x");
    report.dataSets = {QStringLiteral("销售单"), QStringLiteral("明细")};

    TReportPage page;
    page.name = QStringLiteral("第一页");
    page.paperWidth = 241;
    page.paperHeight = 139.7;
    page.leftMargin = 5.5;
    page.topMargin = 6;
    page.rightMargin = 7;
    page.bottomMargin = 8.25;
    page.landscape = true;

    // Fractional tops and heights such as 18.89765 check that numbers are written with enough
    // digits to compare equal after reading.
    TReportBand title = band(BandType::ReportTitle, QStringLiteral("ReportTitle1"), 18.89765, 45.5);
    TReportObject heading = object(ObjectType::Text, QStringLiteral("Memo1"), QRectF(0, 0, 700.5, 30));
    // The text mixes a line break, an ampersand, angle brackets and quotes, so the writer must
    // escape every XML special character and keep the newline.
    heading.text = QStringLiteral("[VnCs.\"Company\"]\n销售单 & <样本> \"引号\"");
    heading.font.name = QStringLiteral("黑体");
    heading.font.sizePt = 14;
    heading.font.bold = true;
    heading.font.underline = true;
    heading.font.color = QColor(0, 0, 128);
    heading.align = Qt::AlignHCenter | Qt::AlignVCenter;
    heading.fill = QColor(240, 240, 240);
    // Attributes that the model has no field for travel as key and value pairs and are expected to
    // be written back unchanged.
    heading.otherAttributes = {{QStringLiteral("ParentFont"), QStringLiteral("False")},
                               {QStringLiteral("Font.Charset"), QStringLiteral("134")}};
    title.objects << heading;
    TReportObject logo = object(ObjectType::Picture, QStringLiteral("Picture1"), QRectF(600, 2, 80, 40));
    // A 4 by 3 PNG with keepAspect off and only the left and bottom frame lines set, so each
    // picture field differs from its default.
    logo.picture = pngBytes(4, 3);
    logo.keepAspect = false;
    logo.frame.left = logo.frame.bottom = true;
    title.objects << logo;

    TReportBand pageHeader = band(BandType::PageHeader, QStringLiteral("PageHeader1"), 80, 20);
    // A horizontal line of height 0 with its own width and colour; Line2 below keeps every default
    // and spans a 30 by 15 box.
    TReportObject rule = object(ObjectType::Line, QStringLiteral("Line1"), QRectF(0, 19, 700, 0));
    rule.lineWidth = 2;
    rule.frame.color = QColor(255, 0, 0);
    pageHeader.objects << rule;
    TReportObject cross = object(ObjectType::Line, QStringLiteral("Line2"), QRectF(0, 0, 30, 15));
    pageHeader.objects << cross;

    TReportBand header = band(BandType::Header, QStringLiteral("Header1"), 110, 22);
    TReportObject box = object(ObjectType::Rectangle, QStringLiteral("Shape1"), QRectF(0, 0, 700, 22));
    box.lineWidth = 0.5;
    box.fill = QColor(255, 255, 204);
    header.objects << box;

    TReportBand group = band(BandType::GroupHeader, QStringLiteral("GroupHeader1"), 140, 20);
    // The group condition and the new-page flag are the only fields that set a group header apart
    // from a plain band.
    group.condition = QStringLiteral("<销售单.\"客户\">");
    group.startNewPage = true;

    TReportBand master = band(BandType::MasterData, QStringLiteral("MasterData1"), 170, 22.67718);
    master.dataSet = QStringLiteral("销售单");
    master.otherAttributes = {{QStringLiteral("RowCount"), QStringLiteral("0")}};
    TReportObject amount = object(ObjectType::Text, QStringLiteral("Memo2"), QRectF(10.5, 1, 90, 20));
    amount.dataSet = QStringLiteral("销售单");
    amount.dataField = QStringLiteral("金额");
    amount.align = Qt::AlignRight | Qt::AlignBottom;
    amount.wordWrap = false;
    amount.formatKind = QStringLiteral("numeric");
    amount.displayFormat = QStringLiteral("%2.2n");
    amount.frame = {true, true, true, true, 0.5, QColor(0, 128, 0)};
    amount.font.italic = true;
    amount.font.sizePt = 10.5;
    master.objects << amount;
    TReportObject code = object(ObjectType::Barcode, QStringLiteral("BarCode1"), QRectF(120, 0, 150, 22));
    // Barcode text is an expression in square brackets, kept as text next to the Code39 type.
    code.text = QStringLiteral("[<销售单.\"单号\">]");
    code.barcodeType = QStringLiteral("Code39");
    master.objects << code;

    TReportBand detail = band(BandType::DetailData, QStringLiteral("DetailData1"), 200, 18);
    detail.dataSet = QStringLiteral("明细");
    TReportObject html = object(ObjectType::Text, QStringLiteral("Memo3"), QRectF(0, 0, 300, 18));
    html.allowHtml = true;
    html.text = QStringLiteral("<b>[<明细.\"货品\">]</b><br>备注");
    // A date format on an HTML memo checks that formatting and HTML fields are kept independently.
    html.formatKind = QStringLiteral("date");
    html.displayFormat = QStringLiteral("yyyy年mm月dd日");
    detail.objects << html;

    TReportBand groupFooter = band(BandType::GroupFooter, QStringLiteral("GroupFooter1"), 230, 20);
    TReportBand footer = band(BandType::Footer, QStringLiteral("Footer1"), 260, 20);
    TReportObject sum = object(ObjectType::Text, QStringLiteral("Memo4"), QRectF(0, 0, 200, 20));
    // Aggregate and function calls are stored as plain text; nothing here is evaluated.
    sum.text =
        QStringLiteral("合计：[SUM(<销售单.\"金额\">, MasterData1)] [Vn_MoneyCn(SUM(<销售单.\"金额\">))]");
    footer.objects << sum;

    TReportBand summary = band(BandType::ReportSummary, QStringLiteral("ReportSummary1"), 290, 200);
    TReportObject chart = object(ObjectType::Chart, QStringLiteral("Chart1"), QRectF(0, 0, 400, 180));
    // A pie chart carries its data set and the label and value fields by name.
    chart.chartType = QStringLiteral("pie");
    chart.chartTitle = QStringLiteral("按客户");
    chart.chartDataSet = QStringLiteral("销售单");
    chart.chartLabelField = QStringLiteral("客户");
    chart.chartValueField = QStringLiteral("金额");
    summary.objects << chart;

    TReportBand pageFooter = band(BandType::PageFooter, QStringLiteral("PageFooter1"), 520, 20);
    TReportObject pageNumber = object(ObjectType::Text, QStringLiteral("Memo5"), QRectF(0, 0, 200, 20));
    pageNumber.text = QStringLiteral("第 [Page#] 页 / 共 [TotalPages#] 页");
    pageFooter.objects << pageNumber;

    // Bands are listed in page order by their tops, from the title at 18.89765 to the page footer
    // at 520.
    page.bands = {title, pageHeader, header, group, master, detail, groupFooter, footer, summary, pageFooter};
    report.pages << page;

    TReportPage second;
    second.name = QStringLiteral("Page2");
    // A second page with a single empty band checks that more than one page is written and read.
    second.bands << band(BandType::MasterData, QStringLiteral("MasterData2"), 0, 10);
    report.pages << second;
    return report;
}

// Wraps content in a UTF-8 XML declaration and a TfrxReport root; passing an empty rootAttributes
// leaves the root without a Version attribute.
QByteArray report(const QByteArray& inside, const QByteArray& rootAttributes = "Version=\"4.x\"") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport " + rootAttributes + ">" + inside +
           "</TfrxReport>";
}

// Wraps bands in a TfrxReportPage, named Page1 unless other attributes are given.
QByteArray page(const QByteArray& bands, const QByteArray& attributes = "Name=\"Page1\"") {
    return "<TfrxReportPage " + attributes + ">" + bands + "</TfrxReportPage>";
}

// One master band on data set 主表 holding Memo1; rows that give no data sets of their own expect
// 主表, taken from this band.
QByteArray memoBand(const QByteArray& memoAttributes) {
    return page("<TfrxMasterData Name=\"MasterData1\" Top=\"10\" Height=\"20\" DataSetName=\"主表\">"
                "<TfrxMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"18\" " +
                memoAttributes + "/></TfrxMasterData>");
}

// Upper-case hex, the form used for the PropData attributes in the rows below.
QByteArray hex(const QByteArray& bytes) {
    return bytes.toHex().toUpper();
}

// A Delphi property stream with the data sets as 4.x keeps them: the
// component, then the name, per data set.
QByteArray shortString(const QByteArray& text) {
    // One length byte followed by the text, so it holds only for texts of at most 255 bytes.
    return QByteArray(1, char(text.size())) + text;
}

// Read back, this stream is expected to give the data sets 销售单,Detail.
QByteArray datasetStream() {
    const QByteArray name = QStringLiteral("销售单").toUtf8();
    QByteArray stream = shortString("Datasets") + char(1);
    stream += char(6) + shortString("frxDBDataset1");
    // The UTF-8 name's byte count goes into the first of four length bytes: 销售单 is three
    // characters of three bytes each, so the bytes are 9, 0, 0, 0 before the name.
    stream += char(20) + QByteArray(1, char(name.size())) + QByteArray(3, char(0)) + name;
    stream += char(6) + shortString("detail");
    stream += char(6) + shortString("Detail");
    stream += char(0);
    stream += shortString("Variables") + char(1) + char(0);
    stream += char(0);
    return stream;
}

// Returns 〈无〉 when the first page, its first band or that band's first object is missing, so
// probes on a sparse template give a readable mismatch instead of indexing past the end.
QString firstMemo(const TReportTemplate& t) {
    if (t.pages.isEmpty() || t.pages[0].bands.isEmpty() || t.pages[0].bands[0].objects.isEmpty())
        return QStringLiteral("<无>");
    return t.pages[0].bands[0].objects[0].text;
}

// A set flag shows its letter and an unset one a dash, so bold and underline without italic reads
// as B-U.
QString flag(bool on, char letter) {
    return on ? QString(QChar::fromLatin1(letter)) : QStringLiteral("-");
}

// What a row of the table looks at, written as text.
QString probe(const TReportTemplate& t, const QString& what) {
    // value(0) yields a default-constructed page, band or object when the list is empty, so every
    // probe below works on templates that lost them.
    const TReportBand firstBand = t.pages.value(0).bands.value(0);
    const TReportObject first = firstBand.objects.value(0);
    if (what == QStringLiteral("bandHeight"))
        return QString::number(firstBand.height, 'g', 10) + u' ' + QString::number(first.rect.left());
    if (what == QStringLiteral("memoText"))
        return firstMemo(t);
    if (what == QStringLiteral("dataSets"))
        return t.dataSets.join(u',');
    if (what == QStringLiteral("bandOrder")) {
        QStringList names;
        for (const TReportBand& b : t.pages.value(0).bands)
            names << b.name;
        return names.join(u',');
    }
    if (what == QStringLiteral("version"))
        return t.version;
    if (what == QStringLiteral("skipped"))
        return t.skipped.join(u'|');
    if (what == QStringLiteral("skippedAndMemo"))
        return t.skipped.join(u'|') + u'#' + firstMemo(t);
    if (what == QStringLiteral("html"))
        return (first.allowHtml ? QStringLiteral("html:") : QStringLiteral("plain:")) + first.text;
    if (what == QStringLiteral("look"))
        return QStringLiteral("%1pt %2%3%4 %5 frame %6%7%8%9 fill %10 align %11")
            .arg(first.font.sizePt)
            .arg(flag(first.font.bold, 'B'))
            .arg(flag(first.font.italic, 'I'))
            .arg(flag(first.font.underline, 'U'))
            .arg(first.font.color.name())
            .arg(flag(first.frame.left, 'L'))
            .arg(flag(first.frame.right, 'R'))
            .arg(flag(first.frame.top, 'T'))
            .arg(flag(first.frame.bottom, 'B'))
            .arg(first.fill.isValid() ? first.fill.name() : QStringLiteral("none"))
            .arg(int(first.align));
    // Paper is shown width by height with the orientation, so a landscape row can check how width
    // and height were stored.
    if (what == QStringLiteral("paper")) {
        const TReportPage& p = t.pages.value(0);
        return QStringLiteral("%1x%2 %3")
            .arg(p.paperWidth)
            .arg(p.paperHeight)
            .arg(p.landscape ? "横向" : "纵向");
    }
    if (what == QStringLiteral("picture")) {
        // Bytes that do not decode as an image give a null QImage, which shows as 0x0.
        const QImage image = QImage::fromData(first.picture);
        return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    }
    if (what == QStringLiteral("others")) {
        QStringList pairs;
        for (const auto& [key, value] : first.otherAttributes)
            pairs << key + u'=' + value;
        return pairs.join(u',');
    }
    if (what == QStringLiteral("format"))
        return first.formatKind + u'|' + first.displayFormat;
    if (what == QStringLiteral("barcode"))
        return first.barcodeType + u'|' + first.text;
    if (what == QStringLiteral("line"))
        return QStringLiteral("%1 %2 %3").arg(int(first.type)).arg(first.lineWidth).arg(first.rect.height());
    // An unknown probe name returns marker text, so a misspelled row fails its comparison rather
    // than passing on two empty strings.
    return QStringLiteral("未知的检查项");
}

} // namespace

class TestFr3File : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsEveryKind();
    void writeIsAtomicAndStable();
    // QtTest runs this first and then templatesFromElsewhere once per row, filling the three
    // columns through QFETCH.
    void templatesFromElsewhere_data();
    void templatesFromElsewhere();
    void badFilesGiveAReason_data();
    void badFilesGiveAReason();
    void damagedTemplatesNeverCrash();
};

// Objects are compared one by one first so that a mismatch names the object, then the whole
// template is compared to catch differences in bands, pages or report fields.
void TestFr3File::roundTripKeepsEveryKind() {
    const TReportTemplate original = richTemplate();
    TReportTemplate read;
    QString error;
    QVERIFY2(Fr3File::FromBytes(Fr3File::ToBytes(original), &read, &error), qPrintable(error));
    // A model written by ToBytes must read without any skipped notes.
    QVERIFY(read.skipped.isEmpty());
    QCOMPARE(read.pages.size(), original.pages.size());
    for (int p = 0; p < original.pages.size(); ++p) {
        QCOMPARE(read.pages[p].bands.size(), original.pages[p].bands.size());
        for (int b = 0; b < original.pages[p].bands.size(); ++b)
            for (int o = 0; o < original.pages[p].bands[b].objects.size(); ++o)
                QVERIFY2(read.pages[p].bands[b].objects[o] == original.pages[p].bands[b].objects[o],
                         qPrintable(original.pages[p].bands[b].objects[o].name));
    }
    QVERIFY(read == original);
}

void TestFr3File::writeIsAtomicAndStable() {
    QTemporaryDir dir;
    // A file name in Chinese checks that the path is passed through without losing characters.
    const QString path = dir.filePath(QStringLiteral("销售单.fr3"));
    QString error;
    QVERIFY2(Fr3File::Write(richTemplate(), path, &error), qPrintable(error));
    TReportTemplate read;
    QVERIFY2(Fr3File::Read(path, &read, &error), qPrintable(error));
    QVERIFY(read == richTemplate());
    // Same model, same bytes: a saved template only changes where it was edited.
    QCOMPARE(Fr3File::ToBytes(read), Fr3File::ToBytes(richTemplate()));
    // Writing into a directory that does not exist must fail with an error containing 无法保存.
    QVERIFY(!Fr3File::Write(richTemplate(), dir.filePath(QStringLiteral("无此目录/x.fr3")), &error));
    QVERIFY(error.contains(QStringLiteral("无法保存")));
}

void TestFr3File::templatesFromElsewhere_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // Decimal commas in Top, Height and Left must parse: 18,89765 reads as 18.89765 and 3,25 as
    // 3.25.
    QTest::newRow("comma decimals")
        << report(page("<TfrxMasterData Name=\"MasterData1\" Top=\"1,5\" Height=\"18,89765\">"
                       "<TfrxMemoView Name=\"Memo1\" Left=\"3,25\" Text=\"x\"/></TfrxMasterData>"))
        << "bandHeight"
        << "18.89765 3.25";
    // GB18030 bytes under a UTF-8 declaration are expected to come out as the original Chinese
    // text rather than replacement characters.
    QStringEncoder gb("GB18030");
    QTest::newRow("GB18030 bytes declared UTF-8")
        << report(memoBand("Text=\"" + QByteArray(gb(QStringLiteral("销售单：“合计”"))) + "\"")) << "memoText"
        << "销售单：“合计”";
    // The single bytes E9, FC and 80 are expected as é, ü and €, as in the Windows-1252 code page,
    // where 0x80 is the euro sign.
    QTest::newRow("Western bytes declared UTF-8")
        << report(memoBand("Text=\"Caf\xE9 M\xFCller \x80 5\"")) << "memoText"
        << "Café Müller € 5";
    QTest::newRow("UTF-8 kept") << report(memoBand("Text=\"" + QStringLiteral("金额").toUtf8() + "\""))
                                << "memoText"
                                << "金额";
    // A file declaring GB2312 and whose root has no Version attribute must still decode its text.
    QTest::newRow("GB declared") << QByteArray(
                                        "<?xml version=\"1.0\" encoding=\"GB2312\"?><TfrxReport>" +
                                        memoBand("Text=\"" + QByteArray(gb(QStringLiteral("单价"))) + "\"") +
                                        "</TfrxReport>")
                                 << "memoText"
                                 << "单价";
    // Data set names stored in a PropData hex stream on the root take the place of the band's 主表.
    QTest::newRow("data sets in hex stream")
        << report(memoBand(""), "Version=\"4.x\" PropData=\"" + hex(datasetStream()) + "\"") << "dataSets"
        << "销售单,Detail";
    // Hex that decodes but is not a readable stream, and text that is not hex at all, both fall
    // back to the data set named by the band.
    QTest::newRow("garbage hex stream falls back to bands")
        << report(memoBand(""), "PropData=\"0844617461736574730106FF\"") << "dataSets"
        << "主表";
    QTest::newRow("non-hex stream") << report(memoBand(""), "PropData=\"not hex at all\"") << "dataSets"
                                    << "主表";
    // A Datasets element lists names in DataSetName attributes, read in document order.
    QTest::newRow("Datasets items")
        << report("<Datasets><item DataSet=\"frxDBDataset1\" DataSetName=\"明细\"/>"
                  "<item DataSet=\"frxDBDataset2\" DataSetName=\"汇总\"/></Datasets>" +
                  memoBand(""))
        << "dataSets"
        << "明细,汇总";
    QTest::newRow("data sets implied by bands") << report(memoBand("")) << "dataSets"
                                                << "主表";
    // Bands are expected in order of their tops: title at 20, page header at 100, master at 100,5
    // that is 100.5, page footer at 500, whatever the file order.
    QTest::newRow("bands out of order")
        << report(page("<TfrxPageFooter Name=\"PageFooter1\" Top=\"500\" Height=\"20\"/>"
                       "<TfrxMasterData Name=\"MasterData1\" Top=\"100,5\" Height=\"20\"/>"
                       "<TfrxReportTitle Name=\"ReportTitle1\" Top=\"20\" Height=\"20\"/>"
                       "<TfrxPageHeader Name=\"PageHeader1\" Top=\"100\" Height=\"20\"/>"))
        << "bandOrder"
        << "ReportTitle1,PageHeader1,MasterData1,PageFooter1";
    QTest::newRow("version a year") << report(memoBand(""), "Version=\"2023.1\"") << "version"
                                    << "2023.1";
    QTest::newRow("version missing") << report(memoBand(""), "") << "version"
                                     << "";
    // Entities 13 and 10 are a carriage return and a line feed; the first procedure line of a
    // script is named in the note, and the memo after # is empty since memoBand gets no Text.
    QTest::newRow("script named")
        << report(memoBand(""), "ScriptText.Text=\"&#13;&#10;procedure Memo1OnBeforePrint(Sender: "
                                "TfrxComponent);&#13;&#10;begin&#13;&#10;end;&#13;&#10;begin&#13;&#10;end.\"")
        << "skippedAndMemo"
        << "已忽略脚本：procedure Memo1OnBeforePrint(Sender: TfrxComponent);#";
    // A script holding only begin and end. gives no note.
    QTest::newRow("empty script not named")
        << report(memoBand(""), "ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\"") << "skipped"
        << "";
    // Data page components and the dialog page each give one note in document order, while the
    // report page's memo is still read.
    QTest::newRow("dialog page and data components")
        << report("<TfrxDataPage Name=\"Data\"><TfrxADOQuery Name=\"ADOQuery1\" SQL.Text=\"select 1\"/>"
                  "<TfrxDBDataset Name=\"frxDBDataset1\"/></TfrxDataPage>" +
                  memoBand("Text=\"仍然显示\"") + "<TfrxDialogPage Name=\"DialogPage1\"/>")
        << "skippedAndMemo"
        << "已忽略数据组件：TfrxADOQuery（ADOQuery1）|已忽略数据组件：TfrxDBDataset（frxDBDataset1）|"
           "已忽略对话框页：TfrxDialogPage（DialogPage1）#仍然显示";
    // Unsupported objects inside the band are noted before the unsupported bands that follow it,
    // and the memo beside them is kept.
    QTest::newRow("unknown objects and bands")
        << report(page("<TfrxMasterData Name=\"MasterData1\" Top=\"10\" Height=\"20\">"
                       "<TfrxMemoView Name=\"Memo1\" Text=\"保留\"/><TfrxCrossView Name=\"Cross1\"/>"
                       "<TfrxRichView Name=\"Rich1\"/></TfrxMasterData>"
                       "<TfrxChild Name=\"Child1\" Top=\"40\"/><TfrxOverlay Name=\"Overlay1\"/>"))
        << "skippedAndMemo"
        << "已忽略不支持的对象：TfrxCrossView（Cross1）|已忽略不支持的对象：TfrxRichView（Rich1）|"
           "已忽略不支持的栏目或对象：TfrxChild（Child1）|已忽略不支持的栏目或对象：TfrxOverlay（Overlay1）#"
           "保留";
    // A chart whose series data cannot be read is kept with a note saying it is drawn as an empty
    // frame.
    QTest::newRow("chart from elsewhere")
        << report(page(
               "<TfrxReportSummary Name=\"ReportSummary1\" Top=\"10\" Height=\"200\">"
               "<TfrxChartView Name=\"Chart1\" Width=\"300\" Height=\"150\" Chart=\"0A1B\">"
               "<SeriesData><item DataSetName=\"主表\"/></SeriesData></TfrxChartView></TfrxReportSummary>"))
        << "skipped"
        << "图表 Chart1 的数据系列无法读取，按空框绘制";
    // With AllowHTMLTags True, the escaped tags come back as real tags and the memo is flagged as
    // HTML.
    QTest::newRow("HTML memo") << report(memoBand("AllowHTMLTags=\"True\" Text=\"&lt;b&gt;合计&lt;/b&gt;\""))
                               << "html"
                               << "html:<b>合计</b>";
    // Text in Memo.UTF8W is read as the memo text, with CR LF turned into a single line feed.
    QTest::newRow("memo text in older attribute")
        << report(memoBand("Memo.UTF8W=\"第一行&#13;&#10;第二行\"")) << "memoText"
        << "第一行\n第二行";
    // Font.Height -16 is expected as 12pt, as 16 × 72 / 96 gives; Style 5 as bold and underline;
    // Color 255 as #ff0000; Frame.Typ 9 as left and bottom; haRight and vaCenter as right and
    // vertically centred.
    QTest::newRow("font frame colours alignment")
        << report(memoBand("Font.Height=\"-16\" Font.Style=\"5\" Font.Color=\"255\" Frame.Typ=\"9\" "
                           "Color=\"16777215\" HAlign=\"haRight\" VAlign=\"vaCenter\""))
        << "look"
        << QStringLiteral("12pt B-U #ff0000 frame L--B fill #ffffff align %1")
               .arg(int(Qt::AlignRight | Qt::AlignVCenter));
    // Colour 536870911 is expected as no fill, a bracketed frame set as the named sides, haBlock
    // as justify with top as the default vertical alignment, and 10pt black when no font is given.
    QTest::newRow("no colour, frame set spelled out")
        << report(memoBand("Color=\"536870911\" Frame.Typ=\"[ftTop,ftRight]\" HAlign=\"haBlock\"")) << "look"
        << QStringLiteral("10pt --- #000000 frame -RT- fill none align %1")
               .arg(int(Qt::AlignJustify | Qt::AlignTop));
    QTest::newRow("landscape paper")
        << report(
               page("", "Name=\"Page1\" PaperWidth=\"297\" PaperHeight=\"210\" Orientation=\"poLandscape\""))
        << "paper"
        << "210x297 横向";
    // The picture stream is a length byte of 10, the ten letters of TPNGObject, then the PNG
    // bytes.
    QByteArray pictureStream = QByteArray(1, char(10)) + "TPNGObject" + pngBytes(5, 2);
    QTest::newRow("picture as hex stream")
        << report(page("<TfrxReportTitle Name=\"T\" Height=\"50\"><TfrxPictureView Name=\"Picture1\" "
                       "Picture.PropData=\"" +
                       hex(pictureStream) + "\"/></TfrxReportTitle>"))
        << "picture"
        << "5x2";
    // A Picture attribute in base64 is decoded as well; the 3 by 7 image must read back as 3x7.
    QTest::newRow("picture as base64")
        << report(page("<TfrxReportTitle Name=\"T\" Height=\"50\"><TfrxPictureView Name=\"Picture1\" "
                       "Picture=\"" +
                       pngBytes(3, 7).toBase64() + "\"/></TfrxReportTitle>"))
        << "picture"
        << "3x7";
    // Attributes without a model field are kept in file order for writing back.
    QTest::newRow("attributes kept for writing back")
        << report(memoBand("ParentFont=\"False\" OnBeforePrint=\"Memo1OnBeforePrint\"")) << "others"
        << "ParentFont=False,OnBeforePrint=Memo1OnBeforePrint";
    // fkNumeric becomes the kind numeric and the format string is kept as written.
    QTest::newRow("display format")
        << report(memoBand("DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2n\"")) << "format"
        << "numeric|%2.2n";
    // The expected result comes from Expression, not the Text attribute: the XML escapes decode
    // and the expression is wrapped in square brackets.
    QTest::newRow("barcode expression")
        << report(page("<TfrxMasterData Name=\"M\" Height=\"30\"><TfrxBarCodeView Name=\"BarCode1\" "
                       "BarType=\"bcCode39\" Expression=\"&lt;a.&quot;b&quot;&gt;\" Text=\"12345678\"/>"
                       "</TfrxMasterData>"))
        << "barcode"
        << "Code39|[<a.\"b\">]";
    // A line's width comes from Frame.Width, with 1,5 read as 1.5.
    QTest::newRow("line width from frame")
        << report(page("<TfrxMasterData Name=\"M\" Height=\"30\"><TfrxLineView Name=\"Line1\" Width=\"100\" "
                       "Height=\"0\" Frame.Width=\"1,5\"/></TfrxMasterData>"))
        << "line" << QStringLiteral("%1 1.5 0").arg(int(ObjectType::Line));
}

void TestFr3File::templatesFromElsewhere() {
    QFETCH(QByteArray, file);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    TReportTemplate read;
    QString error;
    // Each row must read without error before its probe is compared.
    QVERIFY2(Fr3File::FromBytes(file, &read, &error), qPrintable(error));
    QCOMPARE(probe(read, what), expected);
    // What was read is written and read back the same; what was skipped is
    // not written, so it is not named again.
    TReportTemplate again;
    QVERIFY(Fr3File::FromBytes(Fr3File::ToBytes(read), &again, &error));
    if (!what.startsWith(QStringLiteral("skipped")))
        QCOMPARE(probe(again, what), probe(read, what));
}

void TestFr3File::badFilesGiveAReason_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "空的";
    // The first 120 bytes of a valid template, so the XML ends in the middle of an element.
    QTest::newRow("truncated") << report(memoBand("Text=\"x\"")).left(120) << "损坏或不完整";
    // The explicit length of 16 is the literal's full byte count.
    QTest::newRow("garbage") << QByteArray("\x01\x02\xFF\xFE garbage <<<", 16) << "损坏或不完整";
    QTest::newRow("not a report") << QByteArray("<html><body/></html>") << "不是报表模板";
    // Entity declarations in a document type definition must be refused, whether they expand
    // inside the file or point to an outside resource.
    QTest::newRow("entity expansion")
        << QByteArray(
               "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
               "<TfrxReport><TfrxReportPage Name=\"&b;\"/></TfrxReport>")
        << "文档类型定义";
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                      "<TfrxReport Version=\"&x;\"/>")
        << "文档类型定义";
    // A hundred thousand nested elements must be refused for depth rather than read recursively.
    QTest::newRow("deep nesting") << QByteArray("<TfrxReport>") + QByteArray("<a>").repeated(100000)
                                  << "层次过深";
    // 21 MB of spaces inside the root must be refused for size before any parsing result is used.
    QTest::newRow("over 20 MB") << report(QByteArray(21 * 1024 * 1024, ' ')) << "过大";
}

void TestFr3File::badFilesGiveAReason() {
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    TReportTemplate read;
    // Presetting a field proves that a failed read resets the target to a default template instead
    // of leaving old content.
    read.version = QStringLiteral("旧的");
    QString error;
    QVERIFY(!Fr3File::FromBytes(file, &read, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(read == TReportTemplate());
}

void TestFr3File::damagedTemplatesNeverCrash() {
    // A serialized rich template followed by a second document with a data set stream, so damage
    // can land in objects, attributes or hex streams.
    const QByteArray good =
        Fr3File::ToBytes(richTemplate()) + report(memoBand(""), "PropData=\"" + hex(datasetStream()) + "\"");
    // A fixed seed makes every run damage the same bytes.
    QRandomGenerator random(13);
    int readable = 0;
    for (int i = 0; i < 400; ++i) {
        QByteArray damaged = good;
        // The limit is drawn again on each pass of this loop, so a round makes at least one edit
        // and at most eight.
        for (int k = 0; k < 1 + int(random.bounded(8)); ++k) {
            const int at = int(random.bounded(int(damaged.size())));
            // Half of the edits overwrite one byte with a random value, the other half remove up
            // to 39 bytes.
            if (random.bounded(2))
                damaged[at] = char(random.bounded(256));
            else
                damaged.remove(at, int(random.bounded(40)));
        }
        TReportTemplate read;
        QString error;
        const bool ok = Fr3File::FromBytes(damaged, &read, &error);
        // Reading may succeed or fail, but every refusal must come with a message.
        QVERIFY2(ok || !error.isEmpty(), "a refused template must say why");
        readable += ok ? 1 : 0;
    }
    // At least one of the 400 damaged copies must be refused.
    QVERIFY(readable < 400); // the damage did reach the reader
    QString error;
    TReportTemplate read;
    // Reading a path that does not exist must fail with an error containing 不存在.
    QVERIFY(!Fr3File::Read(QStringLiteral("/nonexistent/销售单.fr3"), &read, &error));
    QVERIFY2(error.contains(QStringLiteral("不存在")), qPrintable(error));
}

QTEST_MAIN(TestFr3File)
#include "tst_fr3file.moc"
