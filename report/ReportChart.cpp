/*
 * Turns a chart object and one data set into an image. readSeries takes one label and one value
 * from each row. Draw makes a white image kScale times the page size in pixels and chooses a
 * renderer from the running application type. Under a QApplication, Qt Charts lays the chart out
 * in screen pixels and renders it scaled into the image. Otherwise drawPlainBars paints bars
 * directly, with title and labels only when a QGuiApplication runs.
 */
#include "ReportChart.h"
#include "ReportFonts.h"
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QValueAxis>

namespace VnReport::ReportChart {

namespace {

// Draw multiplies the pixel size by this, and both renderers scale back by it. With 2, a 50 mm
// wide chart is 50 × kPixelsPerMm × 2 pixels wide.
const double kScale = 2; // image pixels per screen pixel

// Built by readSeries with one entry per data row, so both lists have the same length.
struct Series {
    QStringList labels;
    QList<double> values;
};

// Fields are found ignoring case. A missing label field numbers the rows from 1 ("1", "2", "3" for
// three rows). A missing value field, a short row or a non-numeric value gives 0.
Series readSeries(const TReportObject& chart, const TReportDataSet& data) {
    Series s;
    const int label = data.FieldIndex(chart.chartLabelField);
    const int value = data.FieldIndex(chart.chartValueField);
    for (const QVariantList& row : data.rows) {
        s.labels << (label >= 0 ? row.value(label).toString() : QString::number(s.labels.size() + 1));
        s.values << (value >= 0 ? row.value(value).toDouble() : 0.0);
    }
    return s;
}

void drawWithQtCharts(QImage& image, const TReportObject& chart, const Series& s) {
    // No animation, so a single render shows the final chart.
    auto* qchart = new QChart;
    qchart->setAnimationOptions(QChart::NoAnimation);
    qchart->setBackgroundRoundness(0);
    qchart->setTitle(chart.chartTitle);
    qchart->setTitleFont(ReportFonts::ToQFont(chart.font, chart.font.sizePt + 1));
    const QFont labelFont = ReportFonts::ToQFont(chart.font);
    // chartType is matched ignoring case: "pie", "line", and bars for any other value.
    if (chart.chartType.compare(QLatin1String("pie"), Qt::CaseInsensitive) == 0) {
        auto* pie = new QPieSeries;
        for (int i = 0; i < s.values.size(); ++i)
            pie->append(s.labels[i], qMax(0.0, s.values[i]));
        qchart->addSeries(pie);
        qchart->legend()->setFont(labelFont);
        qchart->legend()->setAlignment(Qt::AlignRight);
    } else {
        auto* axisX = new QBarCategoryAxis;
        axisX->append(s.labels);
        axisX->setLabelsFont(labelFont);
        auto* axisY = new QValueAxis;
        axisY->setLabelsFont(labelFont);
        axisY->setLabelFormat(QStringLiteral("%.0f"));
        qchart->addAxis(axisX, Qt::AlignBottom);
        qchart->addAxis(axisY, Qt::AlignLeft);
        QAbstractSeries* series = nullptr;
        if (chart.chartType.compare(QLatin1String("line"), Qt::CaseInsensitive) == 0) {
            auto* line = new QLineSeries;
            // Points sit at x = 0, 1, 2 …, which are the category positions on the bar axis.
            for (int i = 0; i < s.values.size(); ++i)
                line->append(i, s.values[i]);
            series = line;
        } else {
            auto* set = new QBarSet(chart.chartValueField);
            for (const double v : s.values)
                *set << v;
            auto* bars = new QBarSeries;
            bars->append(set);
            series = bars;
        }
        // attachAxis needs both the series and the axes to be in the chart already, so this comes
        // first.
        qchart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        qchart->legend()->hide();
    }
    QGraphicsScene scene;
    // The chart is deleted with the scene when the function returns.
    scene.addItem(qchart); // the scene owns the chart
    // The chart is laid out at screen size so fonts and margins match the page; rendering into the
    // full image rect scales it by kScale. A 400×300 image gets a 200×150 layout drawn twice as
    // large.
    const QRectF logical(0, 0, image.width() / kScale, image.height() / kScale);
    qchart->setGeometry(logical);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(image.rect()), logical);
}

// Bars only, for runs without a widget application (command-line exports).
void drawPlainBars(QImage& image, const TReportObject& chart, const Series& s, bool withText) {
    QPainter painter(&image);
    const double w = image.width(), h = image.height();
    // With text, 10% of the height is kept at the top for the title and 10% at the bottom for
    // labels. With h = 200, a title gives top = 20 and a 160-pixel plot.
    const double textHeight = withText ? h * 0.1 : 0;
    double top = 0;
    if (withText && !chart.chartTitle.isEmpty()) {
        // Font size is multiplied by kScale because the image is at kScale resolution.
        painter.setFont(ReportFonts::ToQFont(chart.font, chart.font.sizePt * kScale));
        painter.drawText(QRectF(0, 0, w, textHeight), Qt::AlignCenter, chart.chartTitle);
        top = textHeight;
    }
    double maxValue = 0;
    for (const double v : s.values)
        maxValue = qMax(maxValue, v);
    // maxValue starts at 0, so an empty series or one with no positive value leaves only the
    // title.
    if (s.values.isEmpty() || maxValue <= 0)
        return;
    const double plotHeight = h - top - textHeight;
    // Each value gets an equal slot, and its bar fills the middle 70%. With w = 300 and 3 values,
    // the first bar runs from x 15 to 85.
    const double slot = w / s.values.size();
    for (int i = 0; i < s.values.size(); ++i) {
        // Heights are in proportion to the largest value; negative values get no bar.
        const double barHeight = plotHeight * qMax(0.0, s.values[i]) / maxValue;
        painter.fillRect(QRectF(i * slot + slot * 0.15, top + plotHeight - barHeight, slot * 0.7, barHeight),
                         QColor(0x3b, 0x6e, 0xa5));
        if (withText)
            painter.drawText(QRectF(i * slot, h - textHeight, slot, textHeight), Qt::AlignCenter,
                             s.labels.value(i));
    }
}

} // namespace

QImage Draw(const TReportObject& chart, const TReportDataSet& data, const QSizeF& sizeMm) {
    // Rounded and kept at least 1 pixel, so a zero or negative size still gives a valid image.
    const int width = qMax(1, qRound(sizeMm.width() * kPixelsPerMm * kScale));
    const int height = qMax(1, qRound(sizeMm.height() * kPixelsPerMm * kScale));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const Series s = readSeries(chart, data);
    // QChart is a graphics widget, so it is used only under a QApplication. withText is true only
    // when a QGuiApplication runs; with no GUI application the bars are painted alone.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        drawWithQtCharts(image, chart, s);
    else
        drawPlainBars(image, chart, s,
                      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr);
    return image;
}

} // namespace VnReport::ReportChart
