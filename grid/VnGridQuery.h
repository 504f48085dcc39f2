#pragma once
#include "GridLayout.h"
#include "GridSql.h"
#include "VnGridExport.h"
#include "VnQuery.h"
#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QStringList>

class TDBAction;

// The data set behind a grid: the module's statement, read from the
// database in blocks only when rows are looked at. Opening runs a count and
// reads the first block; scrolling reads the block a row lies in (a few
// blocks are kept); sorting, filtering, finding and the footer sums are
// statements around the module's own (see TGridSql), never a walk over rows.
//
// Modules use it like a query: Open(sql), Refresh(), RecordCount(), and the
// current record (the grid's current row) through FieldByName, or walk it
// with First/Next/Eof.
class VNGRID_EXPORT TVnGridQuery : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TVnGridQuery(QObject* parent = nullptr);

    // The connection used; CurDBAction when none is set.
    void SetDatabase(TDBAction* db) { m_db = db; }
    TDBAction* Database() const;
    // Reads run in read-only mode (TDbReadOnly) unless a transaction is open;
    // on by default, since every statement of a grid is a query.
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool ReadOnly() const { return m_readOnly; }

    // Runs the statement ("$SOFT_DATA." allowed); on failure shows the
    // statement under "SQL语句错误", closes and returns false. `params` bind
    // the statement's "?" placeholders (typed text never enters the SQL).
    bool Open(const QString& sql, const QVariantList& params = {});
    void Close();
    // Reopens the current statement with its sort and filter.
    bool Refresh();
    bool Active() const { return m_active; }
    QString Sql() const { return m_sql.Base(); }

    // The current record and a walk over all rows.
    int RecordCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    void First() { m_recNo = 0; }
    void Next();
    bool Eof() const { return m_recNo >= m_count; }
    int RecNo() const { return m_recNo; }
    void SetRecNo(int row);
    TVnField FieldByName(const QString& name) const;
    // The current record as a one-row result set (for printing it).
    void CurrentRecord(TVnQuery& out) const;

    // Fields of the result in statement order.
    QStringList FieldNames() const { return m_fields; }
    int FieldIndex(const QString& name) const;
    bool IsNumericField(int field) const {
        return field >= 0 && field < m_numeric.size() && m_numeric[field];
    }
    QVariant Value(int row, int field) const;
    // Rows [first, first + count) of the current order, read at once and not
    // kept (export, copy); values in statement field order.
    QList<QVariantList> ReadRows(int first, int count) const;

    // Column layout: an empty layout gives default columns (every field,
    // sums on number columns that are not keys). Fields the layout does not
    // name are added hidden.
    void SetLayout(const TGridLayout& layout);
    TGridLayout Layout() const;
    // Shown columns (model columns) and their fields.
    int ColumnField(int column) const;
    TGridColumn Column(int column) const;
    // The format a column is shown with: the layout's, else one by the
    // column's values and name (GridFormat::AutoFormat). Values, sums and
    // exports keep full precision.
    QString DisplayFormat(int column) const;
    int ColumnOfField(const QString& name) const;

    // Sorting and the filter row, done in the database.
    void SetSort(const QString& field, Qt::SortOrder order);
    void ClearSort();
    QString SortField() const { return m_sortField; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    // False when the text is not usable for that column (it is then ignored).
    bool SetFilter(const QString& field, const QString& text);
    // Sets the filters of several fields at once, reopening once; an empty
    // text clears that field's filter. Gives the fields whose text was not usable.
    QStringList SetFilters(const QList<QPair<QString, QString>>& fieldTexts);
    QString Filter(const QString& field) const { return m_filters.value(field.toLower()); }
    void ClearFilter();

    // Footer sums, one statement for all summed columns, run when first asked.
    void SetSumsEnabled(bool on);
    bool SumsEnabled() const { return m_sumsEnabled; }
    // Null when the column has no sum (not summed, not a number, sums off).
    QVariant ColumnSum(int column) const;
    QString ColumnSumText(int column) const;
    // The footer sum of the last column showing `field` with a sum, or "0".
    QString SumText(const QString& field) const;
    // False while the sums still have to be computed.
    bool SumsReady() const { return !m_sumsDirty || !m_sumsEnabled || !m_active; }
    // Runs the sums statement now when needed and tells the footer.
    void UpdateSums();

    // Row of the first match after `afterRow` (-1 to start at the top), or -1.
    // column -1 looks in every shown column.
    int FindRow(const QString& text, int column, int afterRow, bool prefixOnly) const;

    // Blocks read on demand.
    void SetBlockSize(int rows);
    int BlockSize() const { return m_blockSize; }
    int CachedBlockCount() const { return int(m_blocks.size()); }
    qint64 RowsRead() const { return m_rowsRead; }
    QString LastError() const { return m_lastError; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    void Opened();
    void SumsChanged();

private:
    struct Block {
        QList<QVariantList> rows;
        quint64 used = 0;
    };
    bool requery(bool recount);
    const Block* block(int index) const;
    void readFirstBlock(const TVnQuery& first);
    void buildColumns();
    void updateFormats();
    void applyConditions();
    void computeSums() const;
    void clearRows();
    void invalidate();
    TDBAction* connection(const QString& sql) const;
    bool readsInReadOnlyMode(TDBAction* db) const;
    TVnQuery run(const QString& sql) const;

    TDBAction* m_db = nullptr;
    bool m_readOnly = true;
    TGridSql m_sql;
    QVariantList m_params; // bound to the module's statement in every query
    bool m_active = false;
    int m_count = 0;
    int m_recNo = 0;
    int m_blockSize = 500;
    int m_maxBlocks = 40;
    QStringList m_fields;
    QList<bool> m_numeric;
    QList<GridFormat::ValueKind> m_valueKinds; // per field, from the first block
    TGridLayout m_requested;
    QList<TGridColumn> m_columns; // all columns, layout order
    QList<int> m_shown;           // m_columns index of each model column
    QList<int> m_shownField;      // field index of each model column
    QStringList m_shownFormat;    // display format of each model column
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QMap<QString, QString> m_filters; // lower-case field -> text
    bool m_sumsEnabled = true;
    mutable bool m_sumsDirty = true;
    mutable QHash<int, QVariant> m_sums; // m_columns index -> sum
    mutable QHash<int, Block> m_blocks;
    mutable quint64 m_useSeq = 0;
    mutable qint64 m_rowsRead = 0;
    mutable QString m_lastError;
};
