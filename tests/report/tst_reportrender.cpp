/*
 * Exercises ReportRenderer::Render and Barcode128 through small hand-built templates. The helpers
 * in the anonymous namespace turn millimetre sizes into template pixels, put text objects into
 * bands, bands into a one-page template, and rows into named data sets. Each test renders a
 * template against its data sets and checks the returned pages, item rectangles (which come back
 * in millimetres), numeric flags and warnings. textsOf and findText read text items back in
 * reading order or by content, and modulesOf samples a barcode image back into a module string so
 * the drawn bars can be compared with Barcode128::Modules.
 */
#include "Barcode128.h"
#include "ReportRenderer.h"
#include <QApplication>
#include <QtTest>

using namespace VnReport;

namespace {

// Pixels of the template's unit for a length in millimetres.
double px(double mm) {
    // Object rects and band heights in a template are in pixels, while rendered rects and paper
    // sizes are in millimetres, so every template length built here goes through this conversion.
    return mm * kPixelsPerMm;
}

// Places the object at y 0 of its band, with x and size given in millimetres and a default height
// of 6 mm; word wrap is off, so the height stays fixed unless a test turns wrapping on.
TReportObject text(const QString& name, const QString& content, double xMm, double widthMm,
                   double heightMm = 6) {
    TReportObject o;
    o.type = ObjectType::Text;
    o.name = name;
    o.text = content;
    o.rect = QRectF(px(xMm), 0, px(widthMm), px(heightMm));
    o.wordWrap = false;
    return o;
}

// Only the height is converted from millimetres; top is stored exactly as passed. An empty dataSet
// leaves the band bound to no data, as the header, footer and title bands here are.
TReportBand band(BandType type, const QString& name, double top, double heightMm,
                 const QList<TReportObject>& objects, const QString& dataSet = {}) {
    TReportBand b;
    b.type = type;
    b.name = name;
    b.top = top;
    b.height = px(heightMm);
    b.dataSet = dataSet;
    b.objects = objects;
    return b;
}

// Paper width and height stay in millimetres, unlike band and object geometry; the defaults give
// an A4 portrait page of 210 × 297 mm.
TReportTemplate onePage(const QList<TReportBand>& bands, double widthMm = 210, double heightMm = 297) {
    TReportPage page;
    page.paperWidth = widthMm;
    page.paperHeight = heightMm;
    page.bands = bands;
    TReportTemplate t;
    t.pages << page;
    return t;
}

// Each row is positional: its n-th value belongs to the n-th entry of fields.
TReportDataSet dataSet(const QString& name, const QStringList& fields, const QList<QVariantList>& rows) {
    TReportDataSet ds;
    ds.name = name;
    ds.fields = fields;
    ds.rows = rows;
    return ds;
}

// A single-row VnCs set; companyDataPrintsItsFirstRowInAnyBand reads its values from bands that
// iterate other data.
TReportDataSet company() {
    return dataSet("VnCs", {"ReportName", "Company"}, {{"销售单", "好运商贸有限公司"}});
}

// Texts of one page from top to bottom, left to right.
QStringList textsOf(const TRenderedPage& page) {
    QList<TRenderedItem> items;
    for (const TRenderedItem& item : page.items)
        if (item.kind == TRenderedItem::Text)
            items << item;
    // Tops closer than 0.01 count as one line and are then ordered by left; for example items at
    // top 20.0 and 20.005 sort by x. The stable sort keeps page order for items at the same
    // position.
    std::stable_sort(items.begin(), items.end(), [](const TRenderedItem& a, const TRenderedItem& b) {
        return qAbs(a.rect.top() - b.rect.top()) > 0.01 ? a.rect.top() < b.rect.top()
                                                        : a.rect.left() < b.rect.left();
    });
    QStringList texts;
    for (const TRenderedItem& item : items)
        texts << item.text;
    return texts;
}

const TRenderedItem* findText(const TRenderedPage& page, const QString& content) {
    for (const TRenderedItem& item : page.items)
        if (item.kind == TRenderedItem::Text && item.text == content)
            return &item;
    return nullptr;
}

// Reads the bars of a barcode image back into modules ("1" bar, "0" space)
// along its middle line, quiet zones dropped.
QString modulesOf(const QImage& image, int moduleWidth) {
    QString modules;
    // Sampling one row through the middle of the image avoids any text or margin at the top or
    // bottom edge.
    const int y = image.height() / 2;
    // Samples the centre of each module: for moduleWidth 3 the pixels read are x = 1, 4, 7, …, and
    // a grey value below 128 counts as a bar.
    for (int x = moduleWidth / 2; x < image.width(); x += moduleWidth)
        modules += qGray(image.pixel(x, y)) < 128 ? QLatin1Char('1') : QLatin1Char('0');
    const int first = int(modules.indexOf(QLatin1Char('1')));
    const int last = int(modules.lastIndexOf(QLatin1Char('1')));
    // Cutting from the first to the last bar drops the quiet zones on both sides; an image with no
    // dark sample gives an empty string.
    return first < 0 ? QString() : modules.mid(first, last - first + 1);
}

} // namespace

// Each private slot is one test run by QTEST_MAIN; barcodeChecksum_data supplies the rows that
// barcodeChecksum runs once each.
class TestReportRender : public QObject {
    Q_OBJECT
private slots:
    void rowsOverflowToNextPageWithHeadersAndPageNumbers();
    void landscapeSwapsThePaper();
    void footerSumsAllRowsAndGroupFootersSumEachGroup();
    void detailRowsPrintInsideEachMasterRow();
    void detailWithoutMasterRepeatsItsDataSet();
    void companyDataPrintsItsFirstRowInAnyBand();
    void missingDataSetWarnsAndEmptyOnePrintsNothing();
    void failingExpressionPrintsEmptyAndWarnsOnce();
    void numbersAreFlaggedForExports();
    void wrappedTextGrowsItsRow();
    void barcodeChecksum_data();
    void barcodeChecksum();
    void barcodeImageReadsBackAsTheSymbols();
    void unsupportedBarcodeFallsBackWithWarning();
    void chartBecomesAnImage();
};

// 40 rows of 10 mm on an A5 page cannot fit: the rest go to page 2 under
// the page header and the column header again; the page footer counts pages.
void TestReportRender::rowsOverflowToNextPageWithHeadersAndPageNumbers() {
    QList<QVariantList> rows;
    // Twenty rows: with 16 fitting on the first page, the remaining 4 are laid out on page two.
    for (int i = 1; i <= 20; ++i)
        rows << QVariantList{QStringLiteral("货品%1").arg(i)};
    // The band tops 0, 20, 40 and 60 are raw values, and the 148 × 210 mm paper is A5 portrait.
    const TReportTemplate t =
        onePage({band(BandType::PageHeader, "PageHeader1", 0, 10, {text("Ph", "销售清单", 0, 60)}),
                 band(BandType::Header, "Header1", 20, 10, {text("H", "货品名称", 0, 60)}),
                 band(BandType::MasterData, "MasterData1", 40, 10,
                      {text("Name", "[<Lines.\"GoodsName\">]", 0, 60)}, "Lines"),
                 band(BandType::PageFooter, "PageFooter1", 60, 10,
                      {text("Pf", "第[Page#]页/共[TotalPages#]页", 0, 60)})},
                148, 210);
    const TRenderedReport r = ReportRenderer::Render(t, {company(), dataSet("Lines", {"GoodsName"}, rows)});

    // 16 rows on page one plus 4 on page two gives exactly two pages.
    QCOMPARE(r.pages.size(), 2);
    QCOMPARE(r.pages[0].size, QSizeF(148, 210));
    const QStringList first = textsOf(r.pages[0]);
    const QStringList second = textsOf(r.pages[1]);
    // 210 - 2 * 10 margins - 10 page footer - 10 page header - 10 header = 160 mm: 16 rows.
    QCOMPARE(first.mid(0, 3), QStringList({"销售清单", "货品名称", "货品1"}));
    // The last text on the page is the page footer, so the row just before it is the last detail
    // row, number 16.
    QCOMPARE(first.at(first.size() - 2), QString("货品16"));
    // Page one already shows a total of 2, so TotalPages# is resolved only after the whole report
    // has been paginated.
    QCOMPARE(first.last(), QString("第1页/共2页"));
    QCOMPARE(second.mid(0, 3), QStringList({"销售清单", "货品名称", "货品17"}));
    QCOMPARE(second.last(), QString("第2页/共2页"));
    // The page footer (10 mm) ends on the page's bottom margin.
    QCOMPARE(findText(r.pages[1], "第2页/共2页")->rect.top(), 190.0);
}

void TestReportRender::landscapeSwapsThePaper() {
    // No data set is needed: a ReportTitle band prints once even with an empty data list.
    TReportTemplate t = onePage({band(BandType::ReportTitle, "Title", 0, 10, {text("T", "标题", 0, 40)})});
    t.pages[0].landscape = true;
    t.pages[0].leftMargin = 15;
    t.pages[0].topMargin = 12;
    const TRenderedReport r = ReportRenderer::Render(t, {});
    QCOMPARE(r.pages.size(), 1);
    // The default 210 × 297 mm paper comes back as 297 × 210 once landscape is set.
    QCOMPARE(r.pages[0].size, QSizeF(297, 210));
    // The title object sits at x 0 in a band at the top of the page, so its rendered corner is
    // exactly the left and top margins, 15 and 12 mm.
    QCOMPARE(r.pages[0].items.value(0).rect.topLeft(), QPointF(15, 12));
}

// Sales by customer: a group per customer with its own sum, the footer with the grand total.
void TestReportRender::footerSumsAllRowsAndGroupFootersSumEachGroup() {
    TReportBand group =
        band(BandType::GroupHeader, "GroupHeader1", 10, 6, {text("G", "[<S.\"Customer\">]", 0, 40)});
    // The condition's values in row order, 甲 甲 乙 丙 丙, split the five rows into three groups, each
    // closed by its GroupFooter.
    group.condition = "<S.\"Customer\">";
    const TReportTemplate t = onePage(
        {group, band(BandType::MasterData, "MasterData1", 20, 6, {text("A", "[<S.\"Amount\">]", 0, 40)}, "S"),
         band(BandType::GroupFooter, "GroupFooter1", 30, 6, {text("Gs", "小计[SUM(<S.\"Amount\">)]", 0, 40)}),
         band(BandType::Footer, "Footer1", 40, 6,
              {text("Fs", "合计[SUM(<S.\"Amount\">)]", 0, 40), text("Fc", "[COUNT(MasterData1)]", 50, 40)})});
    const TReportDataSet sales =
        dataSet("S", {"Customer", "Amount"}, {{"甲", 10}, {"甲", 5.5}, {"乙", 7}, {"丙", 1}, {"丙", 2}});
    const TRenderedReport r = ReportRenderer::Render(t, {company(), sales});
    // Any warning fails the test and is printed one per line.
    QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join('\n')));
    // Group sums: 10 + 5.5 = 15.5, 7, and 1 + 2 = 3; grand total 15.5 + 7 + 3 = 25.5. Amounts
    // without a display format print as plain numbers, so 10 shows as "10" and 5.5 as "5.5".
    QCOMPARE(textsOf(r.pages[0]), QStringList({"甲", "10", "5.5", "小计15.5", "乙", "7", "小计7", "丙", "1",
                                               "2", "小计3", "合计25.5", "5"}));
}

// Our documents bind the head and the lines as two data sets.
void TestReportRender::detailRowsPrintInsideEachMasterRow() {
    // The Header2, DetailData1 and Footer2 bands are repeated under every Head row. Lines has no
    // field linking it to Head, so both documents list both lines.
    const TReportTemplate t = onePage(
        {band(BandType::MasterData, "MasterData1", 0, 6, {text("No", "单号[<Head.\"No\">]", 0, 40)}, "Head"),
         band(BandType::Header, "Header2", 10, 6, {text("H", "货品", 0, 40)}),
         band(BandType::DetailData, "DetailData1", 20, 6, {text("G", "[Line#].[<Lines.\"Goods\">]", 0, 40)},
              "Lines"),
         band(BandType::Footer, "Footer2", 30, 6, {text("F", "共[COUNT(DetailData1)]行", 0, 40)})});
    const TReportDataSet head = dataSet("Head", {"No"}, {{"XS001"}, {"XS002"}});
    const TReportDataSet lines = dataSet("Lines", {"Goods"}, {{"钢笔"}, {"墨水"}});
    const TRenderedReport r = ReportRenderer::Render(t, {company(), head, lines});
    // Line# restarts at 1 for each master row and COUNT(DetailData1) counts only that row's
    // details, giving 共2行 twice rather than a running 4.
    QCOMPARE(textsOf(r.pages[0]), QStringList({"单号XS001", "货品", "1.钢笔", "2.墨水", "共2行", "单号XS002",
                                               "货品", "1.钢笔", "2.墨水", "共2行"}));
}

void TestReportRender::detailWithoutMasterRepeatsItsDataSet() {
    // With no MasterData band, the detail band itself iterates Lines and prints one row per
    // record.
    const TReportTemplate t = onePage({band(BandType::DetailData, "DetailData1", 0, 6,
                                            {text("G", "[<Lines.\"Goods\">]", 0, 40)}, "Lines")});
    const TRenderedReport r =
        ReportRenderer::Render(t, {dataSet("Lines", {"Goods"}, {{"钢笔"}, {"墨水"}, {"纸"}})});
    QCOMPARE(textsOf(r.pages[0]), QStringList({"钢笔", "墨水", "纸"}));
}

// VnCs is not iterated by any band: its first row prints wherever it is named.
void TestReportRender::companyDataPrintsItsFirstRowInAnyBand() {
    // Both the bracketed [VnCs."Company"] form and the angle-bracket <VnCs."ReportName"> form read
    // VnCs's first row, inside and outside the band that iterates Lines.
    const TReportTemplate t = onePage(
        {band(BandType::ReportTitle, "Title", 0, 8, {text("C", "[VnCs.\"Company\"]", 0, 80)}),
         band(BandType::MasterData, "MasterData1", 10, 6,
              {text("G", "[<Lines.\"Goods\">]", 0, 40), text("C2", "[<VnCs.\"ReportName\">]", 50, 40)},
              "Lines")});
    const TRenderedReport r =
        ReportRenderer::Render(t, {company(), dataSet("Lines", {"Goods"}, {{"钢笔"}, {"墨水"}})});
    // Goods at x 0 and the report name at x 50 share each row's line, so in reading order the
    // report name follows each goods name.
    QCOMPARE(textsOf(r.pages[0]), QStringList({"好运商贸有限公司", "钢笔", "销售单", "墨水", "销售单"}));
}

void TestReportRender::missingDataSetWarnsAndEmptyOnePrintsNothing() {
    // Gone is absent from the data sets and Empty has no rows, so neither data band prints; the
    // header and footer around them are left out as well, leaving only the title.
    TReportTemplate t = onePage(
        {band(BandType::ReportTitle, "Title", 0, 8, {text("T", "标题", 0, 40)}),
         band(BandType::Header, "Header1", 5, 6, {text("H", "表头", 0, 40)}),
         band(BandType::MasterData, "MasterData1", 10, 6, {text("A", "[<Gone.\"X\">]", 0, 40)}, "Gone"),
         band(BandType::MasterData, "MasterData2", 20, 6, {text("B", "[<Empty.\"X\">]", 0, 40)}, "Empty"),
         band(BandType::Footer, "Footer2", 30, 6, {text("F", "合计", 0, 40)})});
    // Entries of skipped are copied into the report's warnings ahead of those the rendering adds.
    t.skipped << "脚本未运行：procedure Main";
    const TRenderedReport r = ReportRenderer::Render(t, {dataSet("Empty", {"X"}, {})});
    QCOMPARE(textsOf(r.pages[0]), QStringList({"标题"}));
    // Exactly two warnings: the skipped entry and one naming the missing set and its band; an
    // empty data set raises none.
    QCOMPARE(r.warnings.size(), 2);
    QCOMPARE(r.warnings[0], QString("脚本未运行：procedure Main"));
    QVERIFY2(r.warnings[1].contains("Gone") && r.warnings[1].contains("MasterData1"),
             qPrintable(r.warnings[1]));
}

void TestReportRender::failingExpressionPrintsEmptyAndWarnsOnce() {
    const TReportTemplate t = onePage(
        {band(BandType::MasterData, "MasterData1", 0, 6,
              {text("Bad", "[<Lines.\"NoSuchField\">]", 0, 40), text("Good", "[<Lines.\"Goods\">]", 50, 40)},
              "Lines")});
    // The failing field is evaluated once per row, two times in all.
    const TRenderedReport r = ReportRenderer::Render(t, {dataSet("Lines", {"Goods"}, {{"钢笔"}, {"墨水"}})});
    // Each row shows the failed object as an empty string at x 0 and the good one at x 50, so
    // empties and goods alternate.
    QCOMPARE(textsOf(r.pages[0]), QStringList({"", "钢笔", "", "墨水"}));
    // The failure is reported once per object, not once per row, and the warning names the object.
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY(r.warnings[0].contains("Bad"));
}

// A number stays a number in xlsx and CSV; a document number made of digits stays text.
void TestReportRender::numbersAreFlaggedForExports() {
    TReportObject amount = text("Amount", "[<H.\"Amount\">]", 0, 30);
    // The numeric kind with format %2.2n turns 1234.5 into 1,234.50, with a thousands separator
    // and two decimals, and marks the item as numeric.
    amount.formatKind = "numeric";
    amount.displayFormat = "%2.2n";
    const TReportTemplate t = onePage({band(
        BandType::MasterData, "MasterData1", 0, 6,
        {amount, text("No", "[<H.\"No\">]", 40, 30), text("Label", "金额[<H.\"Amount\">]", 80, 30)}, "H")});
    const TRenderedReport r = ReportRenderer::Render(t, {dataSet("H", {"No", "Amount"}, {{"0012", 1234.5}})});
    const TRenderedPage& p = r.pages[0];
    QVERIFY(findText(p, "1,234.50") && findText(p, "1,234.50")->numeric);
    QVERIFY(findText(p, "0012") && !findText(p, "0012")->numeric);
    QVERIFY(findText(p, "金额1234.5") && !findText(p, "金额1234.5")->numeric);
}

// A long goods name wraps: its row grows, the cells beside it grow along
// (frames stay closed) and the next row moves down.
void TestReportRender::wrappedTextGrowsItsRow() {
    TReportObject name = text("Name", "[<L.\"Goods\">]", 0, 20);
    // Only the 20 mm name cell wraps; the framed 15 mm quantity cell beside it must take the same
    // grown height.
    name.wordWrap = true;
    TReportObject qty = text("Qty", "[<L.\"Qty\">]", 20, 15);
    qty.frame.left = qty.frame.right = qty.frame.top = qty.frame.bottom = true;
    const TReportTemplate t = onePage({band(BandType::MasterData, "MasterData1", 0, 6, {name, qty}, "L")});
    // Three copies of a 15-character name make 45 characters, far more than one line of a 20 mm
    // cell.
    const QString longName = QString("不锈钢保温杯大容量户外运动水壶").repeated(3);
    const TRenderedReport r =
        ReportRenderer::Render(t, {dataSet("L", {"Goods", "Qty"}, {{longName, 1}, {"笔", 2}})});
    const TRenderedItem* first = findText(r.pages[0], longName);
    const TRenderedItem* firstQty = findText(r.pages[0], "1");
    const TRenderedItem* next = findText(r.pages[0], "笔");
    QVERIFY(first && firstQty && next);
    // More than 12 mm means the 6 mm cell grew past two lines.
    QVERIFY2(first->rect.height() > 12, qPrintable(QString::number(first->rect.height())));
    QCOMPARE(firstQty->rect.height(), first->rect.height());
    // The second row starts exactly where the grown first row ends, and its own cells keep the
    // unwrapped 6 mm height.
    QCOMPARE(next->rect.top(), first->rect.bottom());
    QCOMPARE(findText(r.pages[0], "2")->rect.height(), 6.0);
}

// Code 128 set B: each character's value is its code minus 32 (H 72 → 40, 0 48 → 16); the checksum
// is start value 104 plus each value times its 1-based position, modulo 103.
void TestReportRender::barcodeChecksum_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("checksum");
    // 104 + 40·1 + 73·2 = 290 = 2·103 + 84
    QTest::newRow("Hi") << "Hi" << 84;
    // 104 + 43 + 73·2 + 78·3 + 71·4 + 67·5 + 69·6 + 65·7 + 78·8 = 2639 = 25·103 + 64
    QTest::newRow("Kingcean") << "Kingcean" << 64;
    // 104 + 16·1 + 16·2 + 16·3 = 200 = 103 + 97
    QTest::newRow("000") << "000" << 97;
}

void TestReportRender::barcodeChecksum() {
    QFETCH(QString, text);
    QFETCH(int, checksum);
    QCOMPARE(Barcode128::Checksum(text), checksum);
    const QList<int> symbols = Barcode128::Symbols(text);
    // The symbol list runs start B (104), the text's values, the checksum, then stop (106).
    QCOMPARE(symbols.first(), 104);
    QCOMPARE(symbols.at(symbols.size() - 2), checksum);
    QCOMPARE(symbols.last(), 106);
}

void TestReportRender::barcodeImageReadsBackAsTheSymbols() {
    // Every symbol is 11 modules of 3 bars and 3 spaces, the stop 13, all distinct.
    QSet<QString> seen;
    // Values 0 to 106 cover all 103 data values, the three start codes and the stop.
    for (int v = 0; v <= 106; ++v) {
        // Widths gives one digit per bar or space width, so the digit sum is the symbol's width in
        // modules.
        const QString w = Barcode128::Widths(v);
        int modules = 0;
        for (const QChar c : w)
            modules += c.digitValue();
        QCOMPARE(modules, v == 106 ? 13 : 11);
        seen.insert(w);
    }
    QCOMPARE(seen.size(), 107);

    // "Hi" by hand: start B, H (40), i (73), checksum 84, stop.
    const QString expected = QStringLiteral("11010010000"
                                            "11000101000"
                                            "10000110100"
                                            "10011110100"
                                            "1100011101011");
    // Four 11-module symbols plus the 13-module stop give 57 modules.
    QCOMPARE(Barcode128::Modules("Hi"), expected);
    const QImage image = Barcode128::Image("Hi", 3, 20);
    // Module width 3 with 20 extra quiet-zone modules in total: (57 + 20) × 3 = 231 pixels.
    QCOMPARE(image.width(), (expected.size() + 20) * 3);
    // Reading back the same 57 modules shows every bar and space landed on whole 3-pixel modules.
    QCOMPARE(modulesOf(image, 3), expected);
    // Chinese text is outside code set B: no image rather than a wrong one.
    QVERIFY(Barcode128::Image("货品").isNull());
}

void TestReportRender::unsupportedBarcodeFallsBackWithWarning() {
    TReportObject code;
    // Barcode1 asks for an EAN13 symbol; Barcode2 is a Code128 copy whose text cannot be encoded.
    code.type = ObjectType::Barcode;
    code.name = "Barcode1";
    code.text = "[<H.\"No\">]";
    code.barcodeType = "EAN13";
    code.rect = QRectF(0, 0, px(50), px(15));
    TReportObject bad = code;
    bad.name = "Barcode2";
    bad.barcodeType = "Code128";
    bad.text = "货品";
    const TReportTemplate t = onePage({band(BandType::ReportTitle, "Title", 0, 20, {code, bad})});
    const TRenderedReport r = ReportRenderer::Render(t, {dataSet("H", {"No"}, {{"XS2024001"}})});
    // Only one item is drawn: the EAN13 object still produces an image, while the unencodable
    // Code128 object produces nothing.
    QCOMPARE(r.pages[0].items.size(), 1);
    const TRenderedItem& item = r.pages[0].items[0];
    QCOMPARE(item.kind, TRenderedItem::Image);
    // The fallback image encodes the bound value XS2024001 as Code128 with 3-pixel modules.
    QCOMPARE(modulesOf(item.image, 3), Barcode128::Modules("XS2024001"));
    // One warning names the unsupported type, the next names the object whose text could not be
    // encoded, in the order the objects appear.
    QCOMPARE(r.warnings.size(), 2);
    QVERIFY(r.warnings[0].contains("EAN13"));
    QVERIFY(r.warnings[1].contains("Barcode2"));
}

void TestReportRender::chartBecomesAnImage() {
    TReportObject chart;
    chart.type = ObjectType::Chart;
    chart.name = "Chart1";
    chart.chartType = "pie";
    chart.chartTitle = "按客户";
    chart.chartDataSet = "S";
    chart.chartLabelField = "Customer";
    chart.chartValueField = "Amount";
    chart.rect = QRectF(0, 0, px(80), px(50));
    // The copy keeps every chart setting but points at a data set that is not supplied.
    TReportObject lost = chart;
    lost.name = "Chart2";
    lost.chartDataSet = "Nowhere";
    const TReportTemplate t = onePage({band(BandType::ReportSummary, "Summary", 0, 60, {chart, lost})});
    const TRenderedReport r =
        ReportRenderer::Render(t, {dataSet("S", {"Customer", "Amount"}, {{"甲", 3}, {"乙", 1}})});
    // The chart without data produces no item, only a warning naming its data set.
    QCOMPARE(r.pages[0].items.size(), 1);
    const QImage& image = r.pages[0].items[0].image;
    // Twice the screen resolution of an 80 × 50 mm box.
    QCOMPARE(image.size(), QSize(qRound(px(80) * 2), qRound(px(50) * 2)));
    // Something was drawn besides the white background.
    bool coloured = false;
    // Checks every fourth pixel in both directions and stops at the first one darker than grey
    // 200.
    for (int y = 0; y < image.height() && !coloured; y += 4)
        for (int x = 0; x < image.width() && !coloured; x += 4)
            coloured = qGray(image.pixel(x, y)) < 200;
    QVERIFY(coloured);
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY(r.warnings[0].contains("Nowhere"));
}

QTEST_MAIN(TestReportRender)
#include "tst_reportrender.moc"
