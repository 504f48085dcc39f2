#pragma once
#include "SqlBuilder.h"
#include "VnDbExport.h"
#include "VnForm.h"
#include "VnQuery.h"
#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>

class TDBAction;
class TADOCachedForm;

// The detail lines of a document, edited in memory: rows added, changed and
// deleted stay pending until the head's save writes them (ApplyUpdates) in
// the same transaction as the head. The first field is the line id
// (MyIdName), the second the link to the head (set to the head's key when
// written). Fields of the query that the table lacks (names and amounts
// shown beside the lines) are kept in memory and never written.
//
// Reading follows the data-set pattern of TVnQuery: First/Next/Eof,
// FieldByName (no letter case), RecordCount, RecNo/SetRecNo.
class VNDB_EXPORT TADOCachedControl : public QObject {
    Q_OBJECT
public:
    explicit TADOCachedControl(QObject* owner = nullptr);

    QString MasterKey;
    QString MyTbName;
    QString MyIdName;
    QString XhFileName;

    // Opens the lines of one head: `sql` with bound `params`, rows of table
    // `table` keyed by `idName`. Throws TDbError.
    void InitData(const QString& masterKey, const QString& table, const QString& sql, const QString& idName,
                  const QVariantList& params = {});

    bool IsEmpty() const { return m_rows.isEmpty(); }
    int RecordCount() const { return int(m_rows.size()); }
    void First() { m_cur = 0; }
    void Next() {
        if (m_cur < m_rows.size())
            ++m_cur;
    }
    bool Eof() const { return m_cur >= m_rows.size(); }
    int RecNo() const { return m_cur; }
    void SetRecNo(int row) { m_cur = row; }
    QStringList FieldNames() const { return m_fields; }
    int FieldIndex(const QString& name) const;
    TVnField FieldByName(const QString& name) const;
    QVariant Value(int row, int column) const;
    // The column's type for binding (from the table; dtString for others).
    TDataType FieldType(int column) const;

    // A new empty row at the end, made current.
    void Append();
    void SetFieldValue(const QString& name, const QVariant& value);
    void SetValue(int row, int column, const QVariant& value);
    // Removes the current row (a row read from the database is deleted at
    // the next ApplyUpdates).
    void Delete();

    // Opens the line form (see TADOCachedForm) to add or edit the current row.
    void AddData(const std::function<TADOCachedForm*()>& makeForm);
    void EditData(const std::function<TADOCachedForm*()>& makeForm);
    void DelData();
    // Removes every row whose id (or the given column) is empty.
    void DelEmptyData();
    void DelEmptyData_FileName(const QString& column);
    // Gives rows without id a new id (GetTbId of MyTbName).
    void FillMyEmptyId();
    void FillMyFileValue(const QString& column, const QVariant& value);
    // The column's values joined with "、".
    QString GetFileAllValue(const QString& column) const;

    // Writes the pending deletes, updates (changed columns only) and inserts
    // with `masterKey` in the link column, drawing ids for rows without one.
    // Call it inside the head's transaction; it throws TDbError. After the
    // commit call CommitUpdates; after a rollback RevertDrawnIds.
    void ApplyUpdates(TDBAction* db, const QString& masterKey);
    void CommitUpdates();
    // Forgets the ids drawn by a save that was rolled back, so a retry draws
    // new ones (the rolled-back counter would hand them out again).
    void RevertDrawnIds();
    // Discards every pending change: the lines as read.
    void CancelUpdates();
    bool HasPendingUpdates() const;

signals:
    void LinesChanged();

private:
    struct Row {
        QVariantList values;
        QVariantList original; // empty for a new row
        bool isNew() const { return original.isEmpty(); }
    };
    QList<Row> m_rows;
    QList<Row> m_loaded;          // the rows as read, for CancelUpdates
    QList<QVariant> m_deletedIds; // rows read from the database and removed
    QStringList m_fields;
    QList<TDataType> m_types;
    QList<bool> m_inTable;
    QList<int> m_drawnRows; // rows whose id the running save drew
    int m_cur = 0;
};

// The line grid's model over the cached lines (read-only; edits go through
// the line form or the caller).
class VNDB_EXPORT TCachedLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCachedLinesModel(TADOCachedControl* lines, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TADOCachedControl* m_lines;
};

enum TCachedAction { caAdd, caEdit };

// The entry form of one line: its controls are bound to the line fields by
// the name + "W" rule. SubmitForm checks and writes the row into the cached
// lines (memory only); the document's save writes the lines.
class VNDB_EXPORT TADOCachedForm : public TVnForm {
    Q_OBJECT
public:
    explicit TADOCachedForm(QWidget* parent = nullptr);

    // Creates the form, shows it modally and frees it.
    static void ShowForm(TADOCachedForm* form, TADOCachedControl* lines, TCachedAction action);

    // Binds the controls and, for caAdd / caEdit, sets the caption and loads
    // the current row. Runs before the form is shown (also in tests).
    void InitForm();
    // True when the row was checked and written to the lines.
    bool SubmitForm();
    void CloseForm() { close(); }

    TCachedAction FCachedAction = caAdd;
    TSqlBuilder* FSQLBuilder;
    TADOCachedControl* FCachedControl = nullptr;
};
