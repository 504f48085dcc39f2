#pragma once
#include "VnSoftSystemExport.h"
#include <QList>
#include <QString>
#include <QStringList>

class TDBAction;

// What the database says about its own tables and columns, read from the
// engine's catalogue (through SqlDialect), for the maintenance dialogs.
struct VNSOFTSYSTEM_EXPORT DbObjectInfo {
    QString name;
    bool isView = false;
};

struct VNSOFTSYSTEM_EXPORT DbColumnInfo {
    QString name;
    QString declaredType; // as the engine declares it, e.g. "varchar(40)"
    int size = 0;         // the declared length, 0 when none
};

namespace DbCatalog {
// Tables first, then views, each group by name. Throws TDbError.
VNSOFTSYSTEM_EXPORT QList<DbObjectInfo> TablesAndViews(TDBAction* db);
VNSOFTSYSTEM_EXPORT QStringList TableNames(TDBAction* db);
// Columns of one table or view in their order. Throws TDbError.
VNSOFTSYSTEM_EXPORT QList<DbColumnInfo> Columns(TDBAction* db, const QString& table);
// The view's defining text; empty for a table. Throws TDbError.
VNSOFTSYSTEM_EXPORT QString ViewDefinition(TDBAction* db, const QString& view);
// Type names of the structure text: Text, Short, Long, Boolean, Double,
// DateTime, LongBinary, Unknown.
VNSOFTSYSTEM_EXPORT QString StructureTypeName(const QString& declaredType);
// Field type names as the data viewer shows them: ftString, ftSmallint,
// ftInteger, ftBoolean, ftFloat, ftDateTime, ftBlob, ftUnknown.
VNSOFTSYSTEM_EXPORT QString FieldTypeName(const QString& declaredType);
// Whether the viewer searches a column of this type as a number.
VNSOFTSYSTEM_EXPORT bool IsNumericFieldType(const QString& fieldTypeName);
} // namespace DbCatalog
