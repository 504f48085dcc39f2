/*
 * Edits a TGridLayout in a dialog table, where each row holds one column's visibility, field,
 * title, width, display format and sum flag, in display order. The constructor fills the rows with
 * fillRow, the 上移 and 下移 buttons reorder them through MoveRow, and Layout reads every row back
 * through rowColumn. The layout passed in is never changed.
 */
#include "GridColEditor.h"
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TGridColEditor::TGridColEditor(const TGridLayout& layout, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("列设置"));
    m_table = new QTableWidget(int(layout.columns.size()), 6, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("显示"), QStringLiteral("字段"),
                                        QStringLiteral("标题"), QStringLiteral("宽度"),
                                        QStringLiteral("显示格式"), QStringLiteral("合计")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    for (int r = 0; r < layout.columns.size(); ++r)
        fillRow(r, layout.columns[r]);
    m_table->resizeColumnsToContents();

    auto* up = new QPushButton(QStringLiteral("上移"), this);
    auto* down = new QPushButton(QStringLiteral("下移"), this);
    connect(up, &QPushButton::clicked, this, [this] { MoveRow(m_table->currentRow(), -1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveRow(m_table->currentRow(), 1); });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_table, 1);
    body->addLayout(side);
    auto* main = new QVBoxLayout(this);
    main->addLayout(body);
    main->addWidget(buttons);
    resize(640, 420);
}

void TGridColEditor::fillRow(int row, const TGridColumn& c) {
    auto* visible = new QTableWidgetItem;
    // Without ItemIsEditable, the check box is the only thing the user can change in this cell.
    visible->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    visible->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
    m_table->setItem(row, ColVisible, visible);
    auto* field = new QTableWidgetItem(c.field);
    // The field name is read-only, so it still names the same column when read back.
    field->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_table->setItem(row, ColField, field);
    // An empty title shows the field name; rowColumn turns it back to empty if it is left
    // unchanged.
    m_table->setItem(row, ColTitle, new QTableWidgetItem(c.title.isEmpty() ? c.field : c.title));
    auto* width = new QTableWidgetItem;
    // Storing the width as an int under EditRole gives the cell a number editor rather than a text
    // editor.
    width->setData(Qt::EditRole, c.width);
    m_table->setItem(row, ColWidth, width);
    m_table->setItem(row, ColFormat, new QTableWidgetItem(c.format));
    auto* sum = new QTableWidgetItem;
    sum->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    sum->setCheckState(c.footerSum ? Qt::Checked : Qt::Unchecked);
    m_table->setItem(row, ColSum, sum);
}

TGridColumn TGridColEditor::rowColumn(int row) const {
    TGridColumn c;
    c.visible = m_table->item(row, ColVisible)->checkState() == Qt::Checked;
    c.field = m_table->item(row, ColField)->text();
    c.title = m_table->item(row, ColTitle)->text().trimmed();
    // A title that only repeats the field is stored as empty.
    if (c.title == c.field)
        c.title.clear();
    // Widths outside 0..2000 are clamped, so 5000 becomes 2000 and -3 becomes 0; text that is not
    // a number gives 0.
    c.width = qBound(0, m_table->item(row, ColWidth)->data(Qt::EditRole).toInt(), 2000);
    c.format = m_table->item(row, ColFormat)->text().trimmed();
    c.footerSum = m_table->item(row, ColSum)->checkState() == Qt::Checked;
    return c;
}

TGridLayout TGridColEditor::Layout() const {
    TGridLayout l;
    for (int r = 0; r < m_table->rowCount(); ++r)
        l.columns << rowColumn(r);
    return l;
}

bool TGridColEditor::MoveRow(int row, int delta) {
    const int to = row + delta;
    // currentRow() is -1 when no row is current, and this check refuses it.
    if (row < 0 || row >= m_table->rowCount() || to < 0 || to >= m_table->rowCount())
        return false;
    // The rows are read back first, so edits made in the table are kept; only the rows between the
    // two positions are rewritten, so moving row 4 by -1 refills rows 3 and 4.
    QList<TGridColumn> columns = Layout().columns;
    columns.move(row, to);
    for (int r = qMin(row, to); r <= qMax(row, to); ++r)
        fillRow(r, columns[r]);
    // Making the moved row current lets repeated clicks keep moving the same column.
    m_table->setCurrentCell(to, ColTitle);
    return true;
}
