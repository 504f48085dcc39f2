#pragma once
#include "GridLayout.h"
#include "InvxAppUiExport.h"
#include <QAbstractTableModel>
#include <QTableView>

class TADOCachedControl;

// The document lines as a grid: the columns, titles and display formats of
// the stored layout Sys/<hint>.vn, or every field when there is none. Shows
// the cached lines themselves, so a change to them is seen at once.
class INVXAPPUI_EXPORT TLinesGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLinesGridModel(TADOCachedControl* lines, QObject* parent = nullptr);

    void SetLayout(const TGridLayout& layout);
    QString ColumnField(int column) const;
    // Fields the user may type into (the line's own columns, not the
    // names and amounts shown beside them); none by default.
    void SetEditableFields(const QStringList& fields);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    void rebuildColumns();
    bool isEditable(int column) const;

    TADOCachedControl* m_lines;
    TGridLayout m_layout;
    QList<TGridColumn> m_columns;
    QStringList m_editable;
};

class INVXAPPUI_EXPORT TLinesGrid : public QTableView {
    Q_OBJECT
public:
    explicit TLinesGrid(TADOCachedControl* lines, QWidget* parent = nullptr);

    // Loads Sys/<hint>.vn when present; true when a layout was found.
    bool LoadLayout(const QString& hint);
    QString Hint() const { return m_hint; }
    TLinesGridModel* LinesModel() const { return m_model; }
    // The text a cell shows, by line and field ("" when the field is not shown).
    QString CellText(int row, const QString& field) const;

private:
    TLinesGridModel* m_model;
    QString m_hint;
};
