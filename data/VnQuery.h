#pragma once
#include "VnDbExport.h"
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// One value of the current row.
class VNDB_EXPORT TVnField {
public:
    TVnField() = default;
    explicit TVnField(const QVariant& value) : m_value(value) {}
    bool IsNull() const { return m_value.isNull() || !m_value.isValid(); }
    QVariant Value() const { return m_value; }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

private:
    QVariant m_value;
};

// A result set read into memory, so callers keep the data-set pattern:
//   q.First(); while (!q.Eof()) { q.FieldByName("X").AsString(); q.Next(); }
// Field names compare without letter case (PostgreSQL folds them to lower
// case). Dates read back as "yyyy-MM-dd HH:mm:ss" text on both engines.
class VNDB_EXPORT TVnQuery {
public:
    void Clear();
    // Reads every row of an executed query.
    void Load(QSqlQuery& query);
    // Fills the set by hand (tests, computed results).
    void SetData(const QStringList& fields, const QList<QVariantList>& rows);

    bool Active() const { return m_active; }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int RecordCount() const { return int(m_rows.size()); }
    void First() { m_row = 0; }
    void Next() {
        if (m_row < m_rows.size())
            ++m_row;
    }
    bool Eof() const { return m_row >= m_rows.size(); }
    int RecNo() const { return m_row; }
    void SetRecNo(int row) { m_row = row; }

    int FieldCount() const { return int(m_fields.size()); }
    QStringList FieldNames() const { return m_fields; }
    int FieldIndex(const QString& name) const;
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    // The named field of the current row; a null field when there is no row
    // or no such field.
    TVnField FieldByName(const QString& name) const;
    TVnField Field(int column) const;
    QVariant Value(int row, int column) const;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_row = 0;
    bool m_active = false;
};
