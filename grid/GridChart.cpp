/*
 * Builds a single-series bar chart from parallel lists of labels and values and shows it in a
 * window of its own. Build hands the set, series and axes to the chart, and Show gives the chart
 * to a QChartView inside a dialog that deletes itself when closed.
 */
#include "GridChart.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QVBoxLayout>
#include <QValueAxis>

QChart* GridChart::Build(const QString& title, const QStringList& labels, const QList<double>& values) {
    auto* set = new QBarSet(title);
    for (double v : values)
        *set << v;
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(title);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // With only one series, a legend would just repeat the title.
    chart->legend()->setVisible(false);
    return chart;
}

QDialog* GridChart::Show(QWidget* parent, const QString& title, const QStringList& labels,
                         const QList<double>& values) {
    auto* dlg = new QDialog(parent);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(QStringLiteral("图表 - ") + title);
    auto* view = new QChartView(Build(title, labels, values), dlg);
    view->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(dlg);
    layout->addWidget(view);
    dlg->resize(720, 460);
    dlg->show();
    return dlg;
}
