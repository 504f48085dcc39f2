/*
 * Shows a document's cached lines in a table view and lets listed fields be typed into. The model
 * reads and writes straight through the TADOCachedControl, so its rows are the control's records
 * and no copy of them is kept. Only the column list is derived, and it is rebuilt whenever the
 * layout or the lines change. TLinesGrid owns the model. It loads a stored layout by hint, then
 * applies that layout's column widths by matching fields to the model's columns.
 */
#include "LinesGrid.h"
#include "ADOCachedControl.h"
#include "VnDbGrid.h"
#include <QHeaderView>

TLinesGridModel::TLinesGridModel(TADOCachedControl* lines, QObject* parent)
    : QAbstractTableModel(parent), m_lines(lines) {
    rebuildColumns();
    // Any LinesChanged is treated as a full reset, because the field set, and so the columns, may
    // change along with the rows.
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
    // A layout column is kept only when visible and known to the lines, so every kept column maps
    // to a real field index.
    for (const TGridColumn& c : m_layout.columns)
        if (c.visible && m_lines->FieldIndex(c.field) >= 0)
            m_columns << c;
    // The fallback to every field, titled by its own name, also applies when all layout columns
    // are hidden or unknown.
    if (!m_columns.isEmpty())
        return;
    for (const QString& field : m_lines->FieldNames()) {
        TGridColumn c;
        c.field = field;
        c.title = field;
        m_columns << c;
    }
}

void TLinesGridModel::SetEditableFields(const QStringList& fields) {
    beginResetModel();
    m_editable = fields;
    endResetModel();
}

bool TLinesGridModel::isEditable(int column) const {
    // Field names are matched case-insensitively; an out-of-range column gives an empty field
    // name.
    return m_editable.contains(ColumnField(column), Qt::CaseInsensitive);
}

Qt::ItemFlags TLinesGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// A typed value goes into the cached line as text; the document's save
// checks it (quantities, prices) before anything is written.
bool TLinesGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only edit-role writes to listed columns are accepted; anything else returns false and the
    // lines stay unchanged.
    if (role != Qt::EditRole || !index.isValid() || !isEditable(index.column()))
        return false;
    // The field index is looked up by name on each write, since model columns follow the layout,
    // not the lines' field order.
    m_lines->SetValue(index.row(), m_lines->FieldIndex(ColumnField(index.column())),
                      value.toString().trimmed());
    return true;
}

QString TLinesGridModel::ColumnField(int column) const {
    // Out-of-range columns give an empty field instead of failing.
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

int TLinesGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: child indexes have no rows.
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
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool TLinesGrid::LoadLayout(const QString& hint) {
    m_hint = hint;
    TGridLayout layout;
    const bool found = TVnDbGrid::LayoutFileExists(hint) && layout.Load(TGridLayout::FilePath(hint));
    // With no layout file, or a load that fails, the model gets an empty layout, which
    // rebuildColumns turns into all fields.
    m_model->SetLayout(found ? layout : TGridLayout());
    // Widths are matched by field, not by position, because dropped layout columns shift the
    // model's numbering. With layout A (hidden) and B (width 80), B is model column 0.
    for (int c = 0; c < layout.columns.size() && found; ++c) {
        const int column = [&] {
            for (int i = 0; i < m_model->columnCount(); ++i)
                if (m_model->ColumnField(i) == layout.columns[c].field)
                    return i;
            return -1;
        }();
        // A width of zero or less keeps the view's default.
        if (column >= 0 && layout.columns[c].width > 0)
            setColumnWidth(column, layout.columns[c].width);
    }
    return found;
}

QString TLinesGrid::CellText(int row, const QString& field) const {
    // Only shown columns are searched, case-insensitively, and the formatted display text is
    // returned.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->ColumnField(c).compare(field, Qt::CaseInsensitive) == 0)
            return m_model->data(m_model->index(row, c), Qt::DisplayRole).toString();
    return {};
}
