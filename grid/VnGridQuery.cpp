/*
 * Implements the block-cached table model. Open resets the model, wraps the statement in a
 * TGridSql and calls requery. requery applies the filters and sort, reads the first page and runs
 * a count statement only when that page is full. readFirstBlock derives per-field numeric flags
 * and value kinds, then buildColumns or updateFormats derive the shown columns and their formats.
 * Later row reads go through block(), which fetches pages by row index and evicts the least
 * recently used page once m_maxBlocks are held. Sorting, filtering, sums and searching each run a
 * statement built by m_sql instead of scanning cached rows, and every statement goes through run()
 * with the bound params.
 */
#include "VnGridQuery.h"
#include "MessageService.h"
#include "VnDbAction.h"
#include <QRegularExpression>
#include <optional>

namespace {

// Key columns ("Goods_Id", "SaHead_ID", "TipsId") get no default sum.
bool looksLikeKey(const QString& field) {
    // This pattern ignores case, so "ID" and "Posi_ID" both match. The camel pattern below is
    // case-sensitive and needs a lower-case letter before "Id", so "TipsId" matches while "valid"
    // and "Paid" match neither.
    static const QRegularExpression key(QStringLiteral("(^id$|_id$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression camel(QStringLiteral("[a-z]Id$"));
    return key.match(field).hasMatch() || camel.match(field).hasMatch();
}

} // namespace

TVnGridQuery::TVnGridQuery(QObject* parent) : QAbstractTableModel(parent) {}

TDBAction* TVnGridQuery::Database() const {
    // CurDBAction is read again on every call rather than captured, so a query without SetDatabase
    // follows whichever connection is current at that moment.
    return m_db ? m_db : CurDBAction;
}

// A missing connection is thrown as a TDbError carrying the statement, so callers that catch
// TDbError handle it like a failed statement.
TDBAction* TVnGridQuery::connection(const QString& sql) const {
    TDBAction* db = Database();
    if (!db)
        throw TDbError(QStringLiteral("数据库连接失败，请检查网络设置！"), sql);
    return db;
}

// Inside a transaction its mode is fixed; the statement is still only a
// query around the module's own, which rejects stacked statements.
bool TVnGridQuery::readsInReadOnlyMode(TDBAction* db) const {
    return m_readOnly && !db->InTransaction();
}

// m_params is bound to every statement, including the page, count, sum and find statements built
// around the base, so all of them share its "?" placeholders. The TDbReadOnly guard lasts only for
// this one Query call.
TVnQuery TVnGridQuery::run(const QString& sql) const {
    TDBAction* db = connection(sql);
    TVnQuery q;
    if (readsInReadOnlyMode(db)) {
        TDbReadOnly readOnly(db);
        db->Query(sql, m_params, q);
    } else {
        db->Query(sql, m_params, q);
    }
    return q;
}

// What Open and Close both forget: the rows, their count and fields.
void TVnGridQuery::clearRows() {
    // invalidate runs first so that no cached page or sum outlives the reset.
    invalidate();
    m_active = false;
    m_count = 0;
    m_recNo = 0;
    m_fields.clear();
    m_numeric.clear();
    m_valueKinds.clear();
}

// Everything runs between beginResetModel and endResetModel, so views drop all rows. The sort and
// filters of a previous statement are discarded and params replace the old ones. On success it
// emits Opened and then SumsChanged; on failure the error text stays in m_lastError.
bool TVnGridQuery::Open(const QString& sql, const QVariantList& params) {
    beginResetModel();
    clearRows();
    m_params = params;
    m_sortField.clear();
    m_filters.clear();
    // The dialect comes from the connection when one exists, otherwise from a default SqlDialect.
    // The statement passes through TDBAction::ApplyPrefix before it is stored as the base.
    m_sql = TGridSql(Database() ? Database()->Dialect() : SqlDialect());
    m_sql.SetBase(TDBAction::ApplyPrefix(sql));
    bool ok = false;
    try {
        ok = requery(true);
    } catch (const TDbError& e) {
        m_lastError = e.message();
    }
    // On failure the fields and columns are cleared, so rowCount and columnCount are both zero by
    // the time endResetModel runs.
    if (!ok) {
        m_fields.clear();
        m_columns.clear();
        m_shown.clear();
        m_shownField.clear();
        m_shownFormat.clear();
        m_count = 0;
    }
    m_active = ok;
    endResetModel();
    if (!ok) {
        // The message is shown after endResetModel, so attached views are already consistent while
        // it is on screen.
        Msg::error(m_sql.Base(), QStringLiteral("SQL语句错误"));
        return false;
    }
    emit Opened();
    emit SumsChanged();
    return true;
}

void TVnGridQuery::Close() {
    beginResetModel();
    clearRows();
    m_columns.clear();
    m_shown.clear();
    m_shownField.clear();
    m_shownFormat.clear();
    endResetModel();
    emit SumsChanged();
}

bool TVnGridQuery::Refresh() {
    if (m_sql.Base().isEmpty())
        return false;
    if (!m_active) {
        // These copies are taken because Open reassigns m_sql and m_params while reading its
        // arguments. Open also clears the sort and filters.
        const QString sql = m_sql.Base();
        const QVariantList params = m_params;
        return Open(sql, params);
    }
    // The current record is clamped after the recount. For example, keep 120 with 50 rows left
    // gives 49, and keep 120 with no rows gives 0.
    const int keep = m_recNo;
    beginResetModel();
    bool ok = false;
    try {
        ok = requery(true);
    } catch (const TDbError& e) {
        m_lastError = e.message();
    }
    // Only the count and the active flag drop here; the fields and columns stay, so the next
    // Refresh goes through Open.
    if (!ok) {
        m_count = 0;
        m_active = false;
    }
    endResetModel();
    if (!ok) {
        Msg::error(m_sql.Base(), QStringLiteral("SQL语句错误"));
        return false;
    }
    m_recNo = qMin(keep, qMax(0, m_count - 1));
    emit SumsChanged();
    return true;
}

// The cached pages and sums are forgotten but the count is kept, so the next Value or sum request
// fetches again from the database.
void TVnGridQuery::invalidate() {
    m_blocks.clear();
    m_sums.clear();
    m_sumsDirty = true;
}

// Reads the first block (and the count when the block is full); throws TDbError.
bool TVnGridQuery::requery(bool recount) {
    m_blocks.clear();
    if (recount) { // a new order keeps the sums
        m_sums.clear();
        m_sumsDirty = true;
    }
    // Conditions and order are rebuilt from m_filters and m_sortField before any statement runs,
    // so the first page, the count and later sums all see the same filter.
    applyConditions();
    // The first block and the count switch into read-only mode once, not
    // once each (a round trip per switch on PostgreSQL).
    TDBAction* db = connection(m_sql.Base());
    std::optional<TDbReadOnly> readOnly;
    if (readsInReadOnlyMode(db))
        readOnly.emplace(db);
    const TVnQuery first = run(m_sql.PageSql(m_blockSize, 0));
    if (recount) {
        // A short first page is the whole result, so the count statement is skipped. With block
        // size 500, 120 rows give a count of 120 from one statement, while exactly 500 rows still
        // need the count.
        if (first.RecordCount() < m_blockSize)
            m_count = first.RecordCount();
        else
            m_count = int(run(m_sql.CountSql()).Field(0).AsLargeInt());
    }
    readFirstBlock(first);
    return true;
}

// Numeric flags and value kinds are derived again from the first block on every requery. A field
// whose first-block values are all null keeps its earlier flags. If the field list is new, such a
// field is numeric only when a null value still reports a number type.
void TVnGridQuery::readFirstBlock(const TVnQuery& first) {
    // The whole name lists are compared, so a rename or reorder counts as new fields and rebuilds
    // the columns. Otherwise only the formats are refreshed and the current columns survive.
    const bool newFields = first.FieldNames() != m_fields;
    if (newFields) {
        m_fields = first.FieldNames();
        m_numeric = QList<bool>(m_fields.size(), false);
        m_valueKinds = QList<GridFormat::ValueKind>(m_fields.size(), GridFormat::ValueKind::Other);
    }
    for (int f = 0; f < m_fields.size(); ++f) {
        bool seen = false, allNumbers = true, typedNull = false;
        QList<QVariant> values;
        for (int r = 0; r < first.RecordCount(); ++r) {
            const QVariant v = first.Value(r, f);
            values << v;
            if (v.isNull()) {
                typedNull = typedNull || GridFormat::IsNumber(v);
                continue;
            }
            seen = true;
            allNumbers = allNumbers && GridFormat::IsNumber(v);
        }
        if (seen) {
            m_numeric[f] = allNumbers;
            m_valueKinds[f] = GridFormat::KindOfValues(values);
        } else if (newFields) {
            m_numeric[f] = typedNull;
        }
    }
    Block b;
    for (int r = 0; r < first.RecordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < m_fields.size(); ++f)
            row << first.Value(r, f);
        b.rows << row;
    }
    // The stamp marks this block as the most recently used, which block() relies on when it
    // evicts.
    b.used = ++m_useSeq;
    m_rowsRead += b.rows.size();
    m_blocks.insert(0, b);
    if (newFields)
        buildColumns();
    else
        updateFormats();
}

// Requested columns come first, in layout order. Each is matched to a field case-insensitively and
// renamed to the field's own spelling, and a field the layout names twice is placed only once. The
// remaining fields are appended in statement order; they are visible and summed only when the
// layout is empty.
void TVnGridQuery::buildColumns() {
    m_columns.clear();
    QList<bool> placed(m_fields.size(), false);
    for (const TGridColumn& c : m_requested.columns) {
        const int f = FieldIndex(c.field);
        if (f < 0 || placed[f])
            continue;
        placed[f] = true;
        TGridColumn col = c;
        col.field = m_fields[f];
        m_columns << col;
    }
    const bool defaults = m_requested.isEmpty();
    for (int f = 0; f < m_fields.size(); ++f) {
        if (placed[f])
            continue;
        TGridColumn col;
        col.field = m_fields[f];
        col.visible = defaults;
        // A default sum goes only to numeric fields that are not keys. For example, "Amount"
        // holding numbers is summed, while "Goods_Id" is not.
        col.footerSum = defaults && m_numeric[f] && !looksLikeKey(m_fields[f]);
        m_columns << col;
    }
    // For columns A (visible), B (hidden) and C (visible), m_shown becomes {0, 2}, and
    // m_shownField holds each one's field index.
    m_shown.clear();
    m_shownField.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].visible) {
            m_shown << i;
            m_shownField << FieldIndex(m_columns[i].field);
        }
    updateFormats();
}

void TVnGridQuery::updateFormats() {
    m_shownFormat.clear();
    for (int c = 0; c < m_shown.size(); ++c) {
        const TGridColumn& col = m_columns[m_shown[c]];
        const int f = m_shownField[c];
        // An explicit layout format wins. Otherwise AutoFormat picks a format from the field's
        // value kind, name and title.
        m_shownFormat << (col.format.isEmpty() && f >= 0 && f < m_valueKinds.size()
                              ? GridFormat::AutoFormat(m_valueKinds[f], col.field, col.title)
                              : col.format);
    }
}

// Filters on fields no longer in the result are skipped, and a text that yields an empty condition
// adds nothing.
void TVnGridQuery::applyConditions() {
    QStringList conditions;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const int f = FieldIndex(it.key());
        if (f < 0)
            continue;
        bool valid = true;
        const QString c = m_sql.FilterCondition(m_fields[f], it.value(), IsNumericField(f), &valid);
        if (!c.isEmpty())
            conditions << c;
    }
    m_sql.SetConditions(conditions);
    // A sort field missing from the current fields removes the order rather than producing a
    // failing statement.
    if (m_sortField.isEmpty() || FieldIndex(m_sortField) < 0)
        m_sql.ClearOrder();
    else
        m_sql.SetOrder(m_sortField, m_sortOrder == Qt::DescendingOrder);
}

// Returns the cached page for a block index and fetches it on a miss. When the cache is full, the
// block with the smallest use stamp is evicted first; the scan is linear over at most m_maxBlocks
// entries. A fetch that fails still caches an empty block, so its rows read as null until
// invalidate or requery clears the cache.
const TVnGridQuery::Block* TVnGridQuery::block(int index) const {
    auto it = m_blocks.find(index);
    if (it != m_blocks.end()) {
        it->used = ++m_useSeq;
        return &*it;
    }
    if (m_blocks.size() >= m_maxBlocks) {
        auto oldest = m_blocks.begin();
        for (auto b = m_blocks.begin(); b != m_blocks.end(); ++b)
            if (b->used < oldest->used)
                oldest = b;
        m_blocks.erase(oldest);
    }
    Block b;
    try {
        // The offset is computed in 64 bits. For example, block 3 with size 500 reads 500 rows
        // from offset 1500.
        const TVnQuery q = run(m_sql.PageSql(m_blockSize, qint64(index) * m_blockSize));
        for (int r = 0; r < q.RecordCount(); ++r) {
            QVariantList row;
            for (int f = 0; f < q.FieldCount(); ++f)
                row << q.Value(r, f);
            b.rows << row;
        }
        m_rowsRead += b.rows.size();
    } catch (const TDbError& e) {
        m_lastError = e.message(); // shown as empty rows; the next refresh tries again
    }
    b.used = ++m_useSeq;
    // The returned pointer points into m_blocks, so it is only usable until a later insertion or
    // eviction changes the hash.
    return &*m_blocks.insert(index, b);
}

// A row is split into a block and an offset: row 1234 with block size 500 is row 234 of block 2.
// Rows beyond the fetched data give null.
QVariant TVnGridQuery::Value(int row, int field) const {
    if (row < 0 || row >= m_count || field < 0 || field >= m_fields.size())
        return QVariant();
    const Block* b = block(row / m_blockSize);
    const int r = row % m_blockSize;
    if (r >= b->rows.size() || field >= b->rows[r].size())
        return QVariant();
    return b->rows[r][field];
}

// This bypasses the cache with its own page statement, so it neither fills nor evicts blocks and
// does not add to RowsRead.
QList<QVariantList> TVnGridQuery::ReadRows(int first, int count) const {
    QList<QVariantList> rows;
    if (!m_active || count <= 0)
        return rows;
    const TVnQuery q = run(m_sql.PageSql(count, first));
    for (int r = 0; r < q.RecordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < q.FieldCount(); ++f)
            row << q.Value(r, f);
        rows << row;
    }
    return rows;
}

void TVnGridQuery::Next() {
    if (m_recNo < m_count)
        ++m_recNo;
}

// m_count itself is allowed and means Eof. With 10 rows, SetRecNo(15) gives 10 and SetRecNo(-3)
// gives 0.
void TVnGridQuery::SetRecNo(int row) {
    m_recNo = qBound(0, row, qMax(0, m_count));
}

// The search is linear and case-insensitive; when names differ only in case, the first one wins.
int TVnGridQuery::FieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TVnField TVnGridQuery::FieldByName(const QString& name) const {
    // An unknown name gives index -1, which Value turns into a null field.
    return TVnField(Value(m_recNo, FieldIndex(name)));
}

// At Eof the output carries the field names and no rows.
void TVnGridQuery::CurrentRecord(TVnQuery& out) const {
    QList<QVariantList> rows;
    if (!Eof()) {
        QVariantList row;
        for (int f = 0; f < m_fields.size(); ++f)
            row << Value(m_recNo, f);
        rows << row;
    }
    out.SetData(m_fields, rows);
}

// The layout is stored even before a statement is open; buildColumns applies it once fields exist.
// The sums are dropped because the set of summed columns may change.
void TVnGridQuery::SetLayout(const TGridLayout& layout) {
    beginResetModel();
    m_requested = layout;
    if (!m_fields.isEmpty())
        buildColumns();
    m_sums.clear();
    m_sumsDirty = true;
    endResetModel();
    emit SumsChanged();
}

// Before any fields exist this returns the stored request. Afterwards it returns the effective
// columns, including the hidden fields the layout did not name.
TGridLayout TVnGridQuery::Layout() const {
    if (m_fields.isEmpty())
        return m_requested;
    TGridLayout l;
    l.columns = m_columns;
    return l;
}

int TVnGridQuery::ColumnField(int column) const {
    return column >= 0 && column < m_shownField.size() ? m_shownField[column] : -1;
}

TGridColumn TVnGridQuery::Column(int column) const {
    return column >= 0 && column < m_shown.size() ? m_columns[m_shown[column]] : TGridColumn();
}

QString TVnGridQuery::DisplayFormat(int column) const {
    return m_shownFormat.value(column);
}

int TVnGridQuery::ColumnOfField(const QString& name) const {
    const int f = FieldIndex(name);
    // Gives -1 when the field is unknown or not shown.
    return f < 0 ? -1 : int(m_shownField.indexOf(f));
}

// Ignored when closed or when the field is unknown; the field's own spelling is stored.
// requery(false) keeps the count and sums while the pages are read again in the new order, wrapped
// in layoutAboutToBeChanged and layoutChanged. On failure the sort field is dropped and the cache
// cleared.
void TVnGridQuery::SetSort(const QString& field, Qt::SortOrder order) {
    if (!m_active || FieldIndex(field) < 0)
        return;
    m_sortField = m_fields[FieldIndex(field)];
    m_sortOrder = order;
    emit layoutAboutToBeChanged();
    try {
        requery(false);
    } catch (const TDbError& e) {
        m_lastError = e.message();
        m_sortField.clear();
        invalidate();
    }
    emit layoutChanged();
}

// The field is cleared even when closed; an active query reloads its first page without the order.
void TVnGridQuery::ClearSort() {
    if (m_sortField.isEmpty())
        return;
    m_sortField.clear();
    if (!m_active)
        return;
    emit layoutAboutToBeChanged();
    try {
        requery(false);
    } catch (const TDbError& e) {
        m_lastError = e.message();
        invalidate();
    }
    emit layoutChanged();
}

bool TVnGridQuery::SetFilter(const QString& field, const QString& text) {
    // An unknown field returns false without touching the filters.
    return FieldIndex(field) >= 0 && SetFilters({{field, text}}).isEmpty();
}

// Each text is checked through FilterCondition and stored trimmed under the lower-case field name.
// A blank or unusable text removes that field's filter. Refresh runs once, and only if the map
// actually changed, so setting the same text again does nothing.
QStringList TVnGridQuery::SetFilters(const QList<QPair<QString, QString>>& fieldTexts) {
    QStringList refused;
    const QMap<QString, QString> before = m_filters;
    for (const auto& [field, text] : fieldTexts) {
        const int f = FieldIndex(field);
        if (f < 0)
            continue;
        bool valid = true;
        m_sql.FilterCondition(m_fields[f], text, IsNumericField(f), &valid);
        const QString key = m_fields[f].toLower();
        if (valid && !text.trimmed().isEmpty())
            m_filters.insert(key, text.trimmed());
        else
            m_filters.remove(key);
        if (!valid)
            refused << field;
    }
    if (m_filters != before)
        Refresh();
    return refused;
}

void TVnGridQuery::ClearFilter() {
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    Refresh();
}

// Toggling drops the sums and notifies the footer; no statement runs until a sum is asked for.
void TVnGridQuery::SetSumsEnabled(bool on) {
    if (m_sumsEnabled == on)
        return;
    m_sumsEnabled = on;
    m_sums.clear();
    m_sumsDirty = true;
    emit SumsChanged();
}

// Runs at most once per invalidation. The dirty flag is cleared before the statement, so a failure
// is not retried until something marks the sums dirty again. One statement sums every numeric
// column with footerSum, hidden ones included. Result column i is stored under m_columns index
// columns[i], and a null sum becomes 0.
void TVnGridQuery::computeSums() const {
    if (!m_sumsDirty)
        return;
    m_sumsDirty = false;
    m_sums.clear();
    if (!m_active || !m_sumsEnabled)
        return;
    QStringList fields;
    QList<int> columns;
    for (int i = 0; i < m_columns.size(); ++i) {
        const int f = FieldIndex(m_columns[i].field);
        if (m_columns[i].footerSum && IsNumericField(f)) {
            fields << m_fields[f];
            columns << i;
        }
    }
    if (fields.isEmpty())
        return;
    try {
        const TVnQuery q = run(m_sql.SumSql(fields));
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.Value(0, i);
            m_sums.insert(columns[i], v.isNull() ? QVariant(0) : v);
        }
    } catch (const TDbError& e) {
        m_lastError = e.message();
    }
}

void TVnGridQuery::UpdateSums() {
    // SumsChanged is emitted only when a computation actually had to run.
    if (SumsReady())
        return;
    computeSums();
    emit SumsChanged();
}

QVariant TVnGridQuery::ColumnSum(int column) const {
    if (column < 0 || column >= m_shown.size())
        return QVariant();
    computeSums();
    // The model column is mapped to its m_columns index, since the sums are keyed that way.
    return m_sums.value(m_shown[column]);
}

QString TVnGridQuery::ColumnSumText(int column) const {
    return GridFormat::Display(ColumnSum(column), DisplayFormat(column));
}

QString TVnGridQuery::SumText(const QString& field) const {
    computeSums();
    // The scan runs backwards, so the later summed column wins when a field appears twice. Columns
    // whose sum is null are skipped.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        const QVariant v = m_sums.value(i);
        if (!v.isNull())
            return GridFormat::Display(v, QString());
    }
    return QStringLiteral("0");
}

// The search runs in the database, restricted to one shown column or covering all shown ones. The
// start is passed as afterRow + 1 and the returned number is reduced by one. For example, afterRow
// -1 starts at 1, and a returned 5 gives row 4.
int TVnGridQuery::FindRow(const QString& text, int column, int afterRow, bool prefixOnly) const {
    if (!m_active || text.isEmpty())
        return -1;
    QStringList fields;
    if (column >= 0 && column < m_shownField.size())
        fields << m_fields[m_shownField[column]];
    else
        for (int f : m_shownField)
            fields << m_fields[f];
    try {
        const TVnQuery q =
            run(m_sql.FindSql(m_sql.MatchCondition(fields, text, prefixOnly), qint64(afterRow) + 1));
        if (q.IsEmpty())
            return -1;
        return int(q.Field(0).AsLargeInt()) - 1;
    } catch (const TDbError& e) {
        m_lastError = e.message();
        return -1;
    }
}

void TVnGridQuery::SetBlockSize(int rows) {
    // Every block holds at least one row. Cached blocks are dropped because their indexes depend
    // on the size.
    m_blockSize = qMax(1, rows);
    m_blocks.clear();
}

int TVnGridQuery::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

int TVnGridQuery::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

// DisplayRole gives text formatted with the column's format, EditRole gives the raw value, and
// numeric fields align right.
QVariant TVnGridQuery::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const int f = ColumnField(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return GridFormat::Display(Value(index.row(), f), DisplayFormat(index.column()));
    case Qt::EditRole:
        return Value(index.row(), f);
    case Qt::TextAlignmentRole:
        return IsNumericField(f) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

// Vertical headers number rows from 1. Horizontal headers pass the title, or the field name when
// there is no title, through GridFormat::TitleLines.
QVariant TVnGridQuery::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    const TGridColumn c = Column(section);
    switch (role) {
    case Qt::DisplayRole:
        return GridFormat::TitleLines(c.title.isEmpty() ? c.field : c.title);
    case Qt::ToolTipRole:
        return c.field;
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

// A header sort from a view is routed to SetSort by field name; columns without a field are
// ignored.
void TVnGridQuery::sort(int column, Qt::SortOrder order) {
    const int f = ColumnField(column);
    if (f >= 0)
        SetSort(m_fields[f], order);
}
