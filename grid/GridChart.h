#pragma once
#include "VnGridExport.h"
#include <QList>
#include <QStringList>

class QChart;
class QDialog;
class QWidget;

namespace GridChart {
// A bar chart of one column: one bar per row, labelled by `labels`.
VNGRID_EXPORT QChart* Build(const QString& title, const QStringList& labels, const QList<double>& values);
// Shows the chart in a window of its own, freed when closed.
VNGRID_EXPORT QDialog* Show(QWidget* parent, const QString& title, const QStringList& labels,
                            const QList<double>& values);
} // namespace GridChart
