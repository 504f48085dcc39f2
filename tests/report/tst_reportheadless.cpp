#include "ReportRenderer.h"
#include <QtTest>

using namespace VnReport;

// The command-line tool renders without a GUI application: charts fall
// back to plain bars and wrapped texts keep their height instead of
// measuring fonts, nothing needs a display.
class TestReportHeadless : public QObject {
    Q_OBJECT
private slots:
    void rendersChartsAndTextsWithoutAGuiApplication();
};

void TestReportHeadless::rendersChartsAndTextsWithoutAGuiApplication() {
    QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    TReportObject chart;
    chart.type = ObjectType::Chart;
    chart.name = "Chart1";
    chart.chartTitle = "按月销售";
    chart.chartDataSet = "S";
    chart.chartLabelField = "Month";
    chart.chartValueField = "Amount";
    chart.rect = QRectF(0, 20 * kPixelsPerMm, 80 * kPixelsPerMm, 40 * kPixelsPerMm);
    TReportObject label;
    label.name = "Memo1";
    label.text = QString("不锈钢保温杯大容量户外运动水壶").repeated(4);
    label.rect = QRectF(0, 0, 20 * kPixelsPerMm, 6 * kPixelsPerMm);
    TReportBand band;
    band.type = BandType::ReportSummary;
    band.name = "Summary";
    band.height = 70 * kPixelsPerMm;
    band.objects = {label, chart};
    TReportTemplate t;
    t.pages << TReportPage();
    t.pages[0].bands << band;
    TReportDataSet s{"S", {"Month", "Amount"}, {{"1月", 5}, {"2月", 9}, {"3月", 2}}};

    const TRenderedReport r = ReportRenderer::Render(t, {s});
    QCOMPARE(r.pages.size(), 1);
    QCOMPARE(r.pages[0].items.size(), 2);
    QCOMPARE(r.pages[0].items[0].text, label.text);
    const QImage& image = r.pages[0].items[1].image;
    QVERIFY(!image.isNull());
    // The tallest bar (9) reaches the top of the image, the lowest (2) does not.
    const int middle = image.width() / 6 * 3; // the second of three slots
    QVERIFY(qGray(image.pixel(middle, 2)) < 200);
    QVERIFY(qGray(image.pixel(image.width() / 6 * 5, image.height() / 2)) > 200);
    QVERIFY(qGray(image.pixel(image.width() / 6 * 5, image.height() - 2)) < 200);
}

QTEST_GUILESS_MAIN(TestReportHeadless)
#include "tst_reportheadless.moc"
