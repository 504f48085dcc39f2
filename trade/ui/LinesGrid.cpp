#include "LinesGrid.h"
#include "ADOCachedControl.h"
#include "VnDbGrid.h"
#include <QHeaderView>

TLinesGridModel::TLinesGridModel(TADOCachedControl* lines, QObject* parent)
    : QAbstractTableModel(parent), m_lines(lines) {
    rebuildColumns();
    connect(lines, &TADOCachedControl::LinesChanged, this, [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
}

void TLinesGridModel::SetLayout(const TGridLayout& layout) {
    beginResetModel();
    m_layout = layout;
    rebuildColumns();
    endResetModel();
}

// Layout columns the lines have; every field when the layout names none.
void TLinesGridModel::rebuildColumns() {
    m_columns.clear();
    for (const TGridColumn& c : m_layout.columns)
        if (c.visible && m_lines->FieldIndex(c.field) >= 0)
            m_columns << c;
    if (!m_columns.isEmpty())
        return;
    for (const QString& field : m_lines->FieldNames()) {
        TGridColumn c;
        c.field = field;
        c.title = field;
        m_columns << c;
    }
}

QString TLinesGridModel::ColumnField(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

int TLinesGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_lines->RecordCount();
}

int TLinesGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TLinesGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const TGridColumn& c = m_columns[index.column()];
    const QVariant value = m_lines->Value(index.row(), m_lines->FieldIndex(c.field));
    if (role == Qt::DisplayRole)
        return GridFormat::Display(value, c.format);
    if (role == Qt::EditRole)
        return value;
    if (role == Qt::TextAlignmentRole && GridFormat::IsNumber(value))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TLinesGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < m_columns.size() ? GridFormat::TitleLines(m_columns[section].title) : QVariant();
}

TLinesGrid::TLinesGrid(TADOCachedControl* lines, QWidget* parent)
    : QTableView(parent), m_model(new TLinesGridModel(lines, this)) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool TLinesGrid::LoadLayout(const QString& hint) {
    m_hint = hint;
    TGridLayout layout;
    const bool found = TVnDbGrid::LayoutFileExists(hint) && layout.Load(TGridLayout::FilePath(hint));
    m_model->SetLayout(found ? layout : TGridLayout());
    for (int c = 0; c < layout.columns.size() && found; ++c) {
        const int column = [&] {
            for (int i = 0; i < m_model->columnCount(); ++i)
                if (m_model->ColumnField(i) == layout.columns[c].field)
                    return i;
            return -1;
        }();
        if (column >= 0 && layout.columns[c].width > 0)
            setColumnWidth(column, layout.columns[c].width);
    }
    return found;
}

QString TLinesGrid::CellText(int row, const QString& field) const {
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->ColumnField(c).compare(field, Qt::CaseInsensitive) == 0)
            return m_model->data(m_model->index(row, c), Qt::DisplayRole).toString();
    return {};
}
