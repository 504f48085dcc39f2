/*
 * Holds a document's detail lines in memory and writes them to their table when the document is
 * saved. InitData reads the rows and matches each query field against the table's columns, both
 * for its binding type and for whether it is written at all. Edits change m_rows, while rows read
 * from the database and then removed are kept only as ids. ApplyUpdates turns these differences
 * into delete, insert and update statements; afterwards the caller calls CommitUpdates on commit
 * or RevertDrawnIds on rollback, and CancelUpdates brings back the rows as read. TCachedLinesModel
 * resets on every LinesChanged, and TADOCachedForm edits the current row through the control.
 */
#include "ADOCachedControl.h"
#include "DbError.h"
#include "VnDbAction.h"
#include <algorithm>

namespace {

// Null, invalid or empty-text values count as empty; a 0 is not empty, since its text is "0".
bool isEmptyValue(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().isEmpty();
}

} // namespace

TADOCachedControl::TADOCachedControl(QObject* owner) : QObject(owner) {}

void TADOCachedControl::InitData(const QString& masterKey, const QString& table, const QString& sql,
                                 const QString& idName, const QVariantList& params) {
    // Table and id names are checked because they are later joined into SQL text rather than bound
    // as parameters.
    if (!TSqlBuilder::IsPlainName(table) || !TSqlBuilder::IsPlainName(idName))
        throw TDbError(QStringLiteral("非法的表名或列名：") + table + "." + idName);
    TDBAction* db = CurDBAction;
    if (!db)
        throw TDbError(QStringLiteral("数据库连接失败，请检查网络设置！"));
    MasterKey = masterKey;
    MyTbName = table;
    MyIdName = idName;
    // The match ignores letter case, so a query field "goodsid" finds a table column "GoodsId". A
    // field the table lacks gets dtString and false in m_inTable, and ApplyUpdates skips it.
    const QList<TSQLColumnItem> tableColumns = TSqlBuilder::TableColumns(db, table);
    TVnQuery q;
    db->Query(sql, params, q);
    m_fields = q.FieldNames();
    m_types.clear();
    m_inTable.clear();
    for (const QString& f : m_fields) {
        auto it = std::find_if(tableColumns.cbegin(), tableColumns.cend(), [&](const TSQLColumnItem& c) {
            return c.Name.compare(f, Qt::CaseInsensitive) == 0;
        });
        m_inTable << (it != tableColumns.cend());
        m_types << (it != tableColumns.cend() ? it->DataType : dtString);
    }
    m_rows.clear();
    for (int r = 0; r < q.RecordCount(); ++r) {
        Row row;
        for (int c = 0; c < m_fields.size(); ++c)
            row.values << q.Value(r, c);
        // A row read here has original equal to its values, so isNew is false; only rows made by
        // Append keep an empty original.
        row.original = row.values;
        m_rows << row;
    }
    m_loaded = m_rows;
    m_deletedIds.clear();
    m_drawnRows.clear();
    m_cur = 0;
    emit LinesChanged();
}

int TADOCachedControl::FieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TVnField TADOCachedControl::FieldByName(const QString& name) const {
    const int c = FieldIndex(name);
    // Returns an empty field when the name is unknown or the cursor is past the last row.
    if (c < 0 || Eof())
        return TVnField();
    return TVnField(m_rows[m_cur].values[c]);
}

QVariant TADOCachedControl::Value(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return QVariant();
    return m_rows[row].values[column];
}

TDataType TADOCachedControl::FieldType(int column) const {
    return column >= 0 && column < m_types.size() ? m_types[column] : dtString;
}

void TADOCachedControl::Append() {
    Row row;
    for (int c = 0; c < m_fields.size(); ++c)
        row.values << QVariant();
    m_rows << row;
    m_cur = int(m_rows.size()) - 1;
    emit LinesChanged();
}

void TADOCachedControl::SetFieldValue(const QString& name, const QVariant& value) {
    SetValue(m_cur, FieldIndex(name), value);
}

void TADOCachedControl::SetValue(int row, int column, const QVariant& value) {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return;
    m_rows[row].values[column] = value;
    emit LinesChanged();
}

// Only a row read from the database, and only when the id column exists, queues its original id
// for deletion; a new row simply vanishes. The cursor keeps its index, which now names the next
// row; removing the last of 3 rows at index 2 moves it back to 1.
void TADOCachedControl::Delete() {
    if (Eof())
        return;
    const Row& row = m_rows[m_cur];
    const int id = FieldIndex(MyIdName);
    if (!row.isNew() && id >= 0)
        m_deletedIds << row.original[id];
    m_rows.removeAt(m_cur);
    if (m_cur >= m_rows.size() && m_cur > 0)
        --m_cur;
    emit LinesChanged();
}

void TADOCachedControl::AddData(const std::function<TADOCachedForm*()>& makeForm) {
    TADOCachedForm::ShowForm(makeForm(), this, caAdd);
}

void TADOCachedControl::EditData(const std::function<TADOCachedForm*()>& makeForm) {
    if (IsEmpty())
        return;
    const int row = m_cur;
    TADOCachedForm::ShowForm(makeForm(), this, caEdit);
    // Restores the row the edit started on; the clamp allows the position just past the end when
    // the form removed rows.
    m_cur = std::min(row, int(m_rows.size()));
}

void TADOCachedControl::DelData() {
    if (!IsEmpty())
        Delete();
}

void TADOCachedControl::DelEmptyData() {
    DelEmptyData_FileName(MyIdName);
}

// Walks backwards so removing row r does not shift rows still to be checked. Each removal goes
// through Delete, so rows read from the database are queued for deletion.
void TADOCachedControl::DelEmptyData_FileName(const QString& column) {
    const int c = FieldIndex(column);
    if (c < 0)
        return;
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        if (!isEmptyValue(m_rows[r].values[c]))
            continue;
        m_cur = r;
        Delete();
    }
    m_cur = 0;
}

void TADOCachedControl::FillMyEmptyId() {
    const int c = FieldIndex(MyIdName);
    if (c < 0 || !CurDBAction)
        return;
    for (int r = 0; r < m_rows.size(); ++r) {
        if (!isEmptyValue(m_rows[r].values[c]))
            continue;
        // Each empty id draws a new one from the prefixed table's counter; the row index is kept
        // so RevertDrawnIds can clear it after a rollback.
        m_rows[r].values[c] = CurDBAction->GetTbId(TDBAction::Prefix() + MyTbName, MyIdName).toLongLong();
        m_drawnRows << r;
    }
    emit LinesChanged();
}

void TADOCachedControl::FillMyFileValue(const QString& column, const QVariant& value) {
    const int c = FieldIndex(column);
    if (c < 0)
        return;
    for (Row& row : m_rows)
        if (isEmptyValue(row.values[c]))
            row.values[c] = value;
    emit LinesChanged();
}

QString TADOCachedControl::GetFileAllValue(const QString& column) const {
    const int c = FieldIndex(column);
    if (c < 0)
        return QString();
    QStringList values;
    for (const Row& row : m_rows)
        values << row.values[c].toString();
    return values.join(QStringLiteral("、"));
}

void TADOCachedControl::ApplyUpdates(TDBAction* db, const QString& masterKey) {
    const int idColumn = FieldIndex(MyIdName);
    // Column 1 is written as the head's link below, so at least two fields are needed besides a
    // known id column.
    if (idColumn < 0 || m_fields.size() < 2)
        throw TDbError(QStringLiteral("明细资料缺少编号列：") + MyIdName);
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_inTable[c] && !TSqlBuilder::IsPlainName(m_fields[c]))
            throw TDbError(QStringLiteral("非法的列名：") + m_fields[c]);
    const QString table = TDBAction::Prefix() + MyTbName;
    const QString idWhere = " where " + MyIdName + "=?";
    // Deletes run first, then ids are drawn, then column 1 of every row is overwritten with the
    // head key bound to that column's type.
    for (const QVariant& id : m_deletedIds)
        db->Exec("delete from " + table + idWhere, {id});
    MasterKey = masterKey;
    FillMyEmptyId();
    const QVariant master = VnValueCheck::Bound(masterKey, FieldType(1));
    for (Row& row : m_rows) {
        row.values[1] = master;
        // An insert lists only table columns with non-empty values, so empty ones take the table's
        // own defaults.
        if (row.isNew()) {
            QStringList names, marks;
            QVariantList params;
            for (int c = 0; c < m_fields.size(); ++c) {
                if (!m_inTable[c] || isEmptyValue(row.values[c]))
                    continue;
                names << m_fields[c];
                marks << QStringLiteral("?");
                params << VnValueCheck::Bound(row.values[c].toString(), m_types[c]);
            }
            db->Exec("insert into " + table + "(" + names.join(',') + ")values(" + marks.join(',') + ")",
                     params);
            continue;
        }
        QStringList pairs;
        QVariantList params;
        for (int c = 0; c < m_fields.size(); ++c) {
            if (!m_inTable[c] || c == idColumn)
                continue;
            // Values are compared after VnValueCheck::Normalised for the column type, and only
            // differing columns are set. The id column is never set, and the where clause uses the
            // original id. A row with no changed columns gets no statement.
            if (VnValueCheck::Normalised(row.values[c], m_types[c]) ==
                VnValueCheck::Normalised(row.original[c], m_types[c]))
                continue;
            pairs << m_fields[c] + "=?";
            params << VnValueCheck::Bound(row.values[c].toString(), m_types[c]);
        }
        if (pairs.isEmpty())
            continue;
        params << row.original[idColumn];
        db->Exec("update " + table + " set " + pairs.join(',') + idWhere, params);
    }
}

// After the commit the current values become the baseline: new rows get an original and stop being
// new, and the pending deletes and drawn ids are forgotten.
void TADOCachedControl::CommitUpdates() {
    for (Row& row : m_rows)
        row.original = row.values;
    m_loaded = m_rows;
    m_deletedIds.clear();
    m_drawnRows.clear();
}

// The rows stay new until a commit, so clearing their drawn ids lets the next ApplyUpdates draw
// fresh ones.
void TADOCachedControl::RevertDrawnIds() {
    const int c = FieldIndex(MyIdName);
    for (int r : m_drawnRows)
        if (c >= 0 && r < m_rows.size())
            m_rows[r].values[c] = QVariant();
    m_drawnRows.clear();
    emit LinesChanged();
}

void TADOCachedControl::CancelUpdates() {
    m_rows = m_loaded;
    m_deletedIds.clear();
    m_drawnRows.clear();
    m_cur = 0;
    emit LinesChanged();
}

// Uses exact QVariant comparison, unlike ApplyUpdates' normalised one, so a value that only
// changed representation still counts as pending here.
bool TADOCachedControl::HasPendingUpdates() const {
    if (!m_deletedIds.isEmpty())
        return true;
    for (const Row& row : m_rows)
        if (row.isNew() || row.values != row.original)
            return true;
    return false;
}

TCachedLinesModel::TCachedLinesModel(TADOCachedControl* lines, QObject* parent)
    : QAbstractTableModel(parent), m_lines(lines) {
    // Every change resets the whole model, so attached views re-read all rows rather than single
    // cells.
    connect(lines, &TADOCachedControl::LinesChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int TCachedLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_lines->RecordCount();
}

int TCachedLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines->FieldNames().size());
}

QVariant TCachedLinesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return m_lines->Value(index.row(), index.column());
}

QVariant TCachedLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_lines->FieldNames().value(section);
}

TADOCachedForm::TADOCachedForm(QWidget* parent) : TVnForm(parent), FSQLBuilder(new TSqlBuilder(this)) {}

// A null form is ignored. The form is deleted after its modal exec whatever its result, so callers
// must not keep the pointer.
void TADOCachedForm::ShowForm(TADOCachedForm* form, TADOCachedControl* lines, TCachedAction action) {
    if (!form)
        return;
    form->FCachedControl = lines;
    form->FCachedAction = action;
    form->InitForm();
    form->exec();
    delete form;
}

void TADOCachedForm::InitForm() {
    PrepareControls(); // option lists first, so the row's values are not replaced by a list default
    FSQLBuilder->Columns.clear();
    const QStringList fields = FCachedControl->FieldNames();
    for (int c = 0; c < fields.size(); ++c) {
        TSQLColumnItem item;
        // Names are upper-cased before the controls are bound; FieldByName ignores case, so the
        // edit branch below still finds each field.
        item.Name = fields[c].toUpper();
        item.DataType = FCachedControl->FieldType(c);
        FSQLBuilder->Columns << item;
    }
    FSQLBuilder->ControlOwner = this;
    FSQLBuilder->SetAllControl();
    if (FCachedAction == caAdd) {
        setWindowTitle(windowTitle() + QStringLiteral("[添加]"));
        return;
    }
    setWindowTitle(windowTitle() + QStringLiteral("[修改]"));
    for (TSQLColumnItem& item : FSQLBuilder->Columns) {
        item.Value = FCachedControl->FieldByName(item.Name).AsString();
        item.SetControlValue();
    }
}

// On add, Append runs only after CheckValue passes, so a rejected form leaves no empty row; Append
// also makes the new row current, so RecNo targets it. Column 0 is left as it is, empty on a new
// line, and from column 2 on only columns with a bound control are written.
bool TADOCachedForm::SubmitForm() {
    if (!FSQLBuilder->CheckValue())
        return false;
    // A new line gets its id when the document is saved, inside its transaction.
    if (FCachedAction == caAdd)
        FCachedControl->Append();
    const QStringList fields = FCachedControl->FieldNames();
    FCachedControl->SetValue(FCachedControl->RecNo(), 1, FCachedControl->MasterKey);
    for (int c = 2; c < fields.size(); ++c) {
        const TSQLColumnItem* item = FSQLBuilder->ColumnByName(fields[c]);
        if (item && item->Control)
            FCachedControl->SetValue(FCachedControl->RecNo(), c, item->Value);
    }
    return true;
}
