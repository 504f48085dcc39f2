/*
 * Reads a query result into memory and hands its values back through typed conversions. TVnQuery
 * keeps the column names, every row as a list of values, and a row cursor. Field and FieldByName
 * read the cursor's row and wrap the value in a TVnField, whose As methods convert it and answer a
 * null with an empty or zero value. Date values are turned into fixed-format text on load, and
 * AsDateTime parses that same text back.
 */
#include "VnQuery.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

// Both engines hand back dates as the same text.
QVariant normalised(const QVariant& v) {
    // Null stays null, so IsNull still holds for it after loading.
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return v;
    }
}

} // namespace

QString TVnField::AsString() const {
    if (IsNull())
        return QString();
    if (m_value.typeId() == QMetaType::Double) {
        const double d = m_value.toDouble();
        // Fifteen significant digits in 'g' form: 12.5 gives "12.5" and 1e20 gives "1e+20".
        return QString::number(d, 'g', 15);
    }
    return m_value.toString();
}

int TVnField::AsInteger() const {
    return int(AsLargeInt());
}

qint64 TVnField::AsLargeInt() const {
    if (IsNull())
        return 0;
    bool ok = false;
    const qint64 v = m_value.toLongLong(&ok);
    if (ok)
        return v;
    // Text such as "12.6" fails the integer conversion and is rounded through AsFloat to 13; text
    // with no number gives 0.
    return qint64(std::llround(AsFloat()));
}

double TVnField::AsFloat() const {
    if (IsNull())
        return 0;
    bool ok = false;
    const double d = m_value.toDouble(&ok);
    return ok ? d : m_value.toString().trimmed().toDouble();
}

bool TVnField::AsBoolean() const {
    if (IsNull())
        return false;
    const QString s = m_value.toString().trimmed().toLower();
    // Case and surrounding spaces are ignored; any other text, such as "yes" or "2", is false.
    return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t") ||
           s == QLatin1String("y");
}

QDateTime TVnField::AsDateTime() const {
    if (IsNull())
        return {};
    const QString s = m_value.toString().trimmed();
    // Formats are tried in turn: the stored text, then its first ten characters as a date at
    // midnight, then ISO; if none fits, the result is invalid.
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    return dt;
}

QByteArray TVnField::AsBytes() const {
    return IsNull() ? QByteArray() : m_value.toByteArray();
}

void TVnQuery::Clear() {
    m_fields.clear();
    m_rows.clear();
    m_row = 0;
    m_active = false;
}

void TVnQuery::Load(QSqlQuery& query) {
    Clear();
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        m_fields << rec.fieldName(i);
    // next() moves the query forward, so after Load it stands past its last row.
    while (query.next()) {
        QVariantList row;
        row.reserve(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i)
            row << normalised(query.value(i));
        m_rows << row;
    }
    // Marked active even when no row came back.
    m_active = true;
}

void TVnQuery::SetData(const QStringList& fields, const QList<QVariantList>& rows) {
    Clear();
    m_fields = fields;
    m_rows = rows;
    m_active = true;
}

int TVnQuery::FieldIndex(const QString& name) const {
    // When two columns share a name, the first match wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TVnField TVnQuery::FieldByName(const QString& name) const {
    return Field(FieldIndex(name));
}

TVnField TVnQuery::Field(int column) const {
    if (column < 0 || Eof())
        return TVnField();
    // A column beyond the row's length yields a null field, because value() returns an invalid
    // variant.
    return TVnField(m_rows[m_row].value(column));
}

QVariant TVnQuery::Value(int row, int column) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(column);
}
