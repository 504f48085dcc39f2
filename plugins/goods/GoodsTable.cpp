/*
 * Fills and builds the plain list tables of the goods dialogs. MakeListTable gives a read-only
 * table that selects one whole row, and FillTable rebuilds such a table from a query, matching
 * each column to a query field by name.
 */
#include "GoodsTable.h"
#include "VnQuery.h"
#include <QHeaderView>
#include <QTableWidget>

namespace Invx_GoodsGL {

void FillTable(QTableWidget* table, const TVnQuery& rows, const QList<QPair<QString, QString>>& columns) {
    table->clear();
    table->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const auto& column : columns)
        titles << column.second;
    table->setHorizontalHeaderLabels(titles);
    table->setRowCount(rows.RecordCount());
    for (int row = 0; row < rows.RecordCount(); ++row) {
        for (int col = 0; col < columns.size(); ++col) {
            // A field the query lacks gives an empty cell instead of an error, so a column list
            // may name fields that some queries do not return.
            const int field = rows.FieldIndex(columns[col].first);
            const QVariant value = field >= 0 ? rows.Value(row, field) : QVariant();
            table->setItem(row, col, new QTableWidgetItem(value.toString()));
        }
    }
    // Row 0 is selected only when the query returned rows; an empty query leaves the table with
    // headers and no selection.
    if (rows.RecordCount() > 0)
        table->selectRow(0);
}

QTableWidget* MakeListTable(QWidget* parent, const char* name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace Invx_GoodsGL
