#pragma once
#include "GridLayout.h"
#include "VnGridExport.h"
#include <QDialog>

class QTableWidget;

// "列设置": one row per column (显示, 字段, 标题, 宽度, 显示格式, 合计) in
// display order; 上移/下移 change the order.
class VNGRID_EXPORT TGridColEditor : public QDialog {
    Q_OBJECT
public:
    enum Col { ColVisible, ColField, ColTitle, ColWidth, ColFormat, ColSum };
    explicit TGridColEditor(const TGridLayout& layout, QWidget* parent = nullptr);

    TGridLayout Layout() const;
    QTableWidget* Table() const { return m_table; }
    // Moves the row of one column; false when it cannot move that way.
    bool MoveRow(int row, int delta);

private:
    void fillRow(int row, const TGridColumn& c);
    TGridColumn rowColumn(int row) const;

    QTableWidget* m_table;
};
