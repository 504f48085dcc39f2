#pragma once
#include "VnSoftSystemExport.h"
#include <QString>

class TDBAction;

// A settings text kept in the database, in the blob PicOle of the row of
// Jb_OleData with the given ObjType and ObjId -1 (the initialisation script,
// the sample statements). It is read into memory, never written into the
// program folder, which may be shared or read-only.
namespace OleDataText {
// False when there is no such row. Throws TDbError.
VNSOFTSYSTEM_EXPORT bool Load(TDBAction* db, const QString& objType, QString* text);
// Creates the row when missing and stores the text, in one transaction.
// Throws TDbError (nothing changed).
VNSOFTSYSTEM_EXPORT void Save(TDBAction* db, const QString& objType, const QString& text);
} // namespace OleDataText
