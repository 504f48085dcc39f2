#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QTableWidget;
class QWidget;
class TVnQuery;

namespace Invx_GoodsGL {

// Shows the rows of `rows` in `table`, one column per (field, title); the
// table's row i is the query's row i.
void FillTable(QTableWidget* table, const TVnQuery& rows, const QList<QPair<QString, QString>>& columns);
// A read-only, row-selecting table for the dialogs' lists.
QTableWidget* MakeListTable(QWidget* parent, const char* name);

} // namespace Invx_GoodsGL
