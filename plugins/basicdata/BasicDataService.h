#pragma once
#include "EntityService.h"
#include <QList>
#include <QString>

class TDBAction;

namespace Invx_JbzlGL {

// The four kinds of basic data; the module caption decides which one a
// frame shows (any caption not named below shows customers).
enum class TBasicKind { Customer, Supplier, Staff, Warehouse };

TBasicKind KindOfModule(const QString& moduleCaption);
// The entity section of Config/EntityParams.ini that stores the kind.
QString EntityCaption(TBasicKind kind);
// "1" for suppliers, "0" for the other kinds: the client form's ClientType.
QString ClientTypeOf(TBasicKind kind);

// A column of another table that holds the key of a basic-data record.
struct TReferringColumn {
    QString table;
    QString column;
    QString refusal; // shown when a row refers to the record; "%1" = its name
};

// Every table that refers to a record of the kind, in the order tested.
QList<TReferringColumn> ReferringColumns(TBasicKind kind);

// Why the record `key` cannot be deleted (empty when nothing refers to it).
// Locks the record's row first, so that inside the delete's transaction no
// other workstation can name it between the test and the delete.
QString RecordInUse(TDBAction* db, TBasicKind kind, const QString& key);

// The use test and the delete in one transaction (message shown when asked).
TEntityOutcome DeleteBasicRecord(TBasicKind kind, const QString& key, bool showMessage = true);

} // namespace Invx_JbzlGL
