/*
 * Reads tables, views and columns through the dialect's catalogue queries, and maps declared
 * column types to the names used by the structure text and by the data viewer. TableNames and
 * DbStructure build on TablesAndViews and Columns. FieldTypeName is derived from
 * StructureTypeName, so one keyword test decides both names.
 */
#include "DbCatalog.h"
#include "VnDbAction.h"
#include <QRegularExpression>

namespace DbCatalog {

QList<DbObjectInfo> TablesAndViews(TDBAction* db) {
    TVnQuery q;
    db->Query(db->Dialect().listTablesAndViewsSql(), {}, q);
    QList<DbObjectInfo> out;
    for (q.First(); !q.Eof(); q.Next())
        out.append({q.FieldByName("name").AsString(), q.FieldByName("kind").AsString() == "VIEW"});
    return out;
}

QStringList TableNames(TDBAction* db) {
    QStringList out;
    for (const DbObjectInfo& o : TablesAndViews(db))
        if (!o.isView)
            out << o.name;
    return out;
}

static int declaredLength(const QString& declaredType) {
    // Captures the first run of digits after an opening parenthesis: varchar(40) gives 40,
    // numeric(10,2) gives 10, and text gives 0.
    static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = length.match(declaredType);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QList<DbColumnInfo> Columns(TDBAction* db, const QString& table) {
    TVnQuery q;
    db->Query(db->Dialect().listColumnsSql(), {table}, q);
    QList<DbColumnInfo> out;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString type = q.FieldByName("type").AsString();
        out.append({q.FieldByName("name").AsString(), type, declaredLength(type)});
    }
    return out;
}

QString ViewDefinition(TDBAction* db, const QString& view) {
    TVnQuery q;
    db->Query(db->Dialect().viewDefinitionSql(), {view}, q);
    q.First();
    // No row, as for a table, yields an empty string.
    return q.IsEmpty() ? QString() : q.FieldByName("definition").AsString();
}

QString StructureTypeName(const QString& declaredType) {
    const QString t = declaredType.toLower();
    // Order matters here: smallint is tested before int, which it contains, so smallint gives
    // Short while integer and bigint give Long.
    if (t.contains("smallint"))
        return QStringLiteral("Short");
    if (t.contains("int"))
        return QStringLiteral("Long");
    if (t.contains("bool"))
        return QStringLiteral("Boolean");
    if (t.contains("char") || t.contains("text") || t.contains("clob"))
        return QStringLiteral("Text");
    if (t.contains("real") || t.contains("double") || t.contains("float") || t.contains("numeric") ||
        t.contains("decimal"))
        return QStringLiteral("Double");
    if (t.contains("date") || t.contains("time"))
        return QStringLiteral("DateTime");
    if (t.contains("blob") || t.contains("bytea"))
        return QStringLiteral("LongBinary");
    return QStringLiteral("Unknown");
}

QString FieldTypeName(const QString& declaredType) {
    const QString s = StructureTypeName(declaredType);
    // Each structure name maps to exactly one field type name, and Unknown maps to ftUnknown.
    if (s == "Short")
        return QStringLiteral("ftSmallint");
    if (s == "Long")
        return QStringLiteral("ftInteger");
    if (s == "Boolean")
        return QStringLiteral("ftBoolean");
    if (s == "Text")
        return QStringLiteral("ftString");
    if (s == "Double")
        return QStringLiteral("ftFloat");
    if (s == "DateTime")
        return QStringLiteral("ftDateTime");
    if (s == "LongBinary")
        return QStringLiteral("ftBlob");
    return QStringLiteral("ftUnknown");
}

bool IsNumericFieldType(const QString& fieldTypeName) {
    // ftBCD is accepted in addition to the names FieldTypeName returns.
    return fieldTypeName == "ftInteger" || fieldTypeName == "ftSmallint" || fieldTypeName == "ftFloat" ||
           fieldTypeName == "ftBCD";
}

} // namespace DbCatalog
