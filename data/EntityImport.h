#pragma once
#include "VnDbExport.h"
#include <QList>
#include <QString>
#include <QStringList>

// One refused row of an import: its line in the file and the reason.
struct VNDB_EXPORT TImportRefusal {
    int line = 0;
    QString reason;
};

struct VNDB_EXPORT TImportResult {
    int saved = 0;                  // rows written (0 unless every row passed)
    QList<TImportRefusal> refusals; // rows refused; then nothing is written
    QString error;                  // the file or the entity could not be used at all
    bool ok() const { return error.isEmpty() && refusals.isEmpty(); }
};

// Reads a CSV file, UTF-8 (with or without BOM) or else GB18030, into rows
// of fields; `lines` receives the line on which each row starts. False with
// a reason for an unreadable file or an unclosed quote.
VNDB_EXPORT bool ReadCsvFile(const QString& path, QList<QStringList>* rows, QList<int>* lines,
                             QString* error);

// Imports the rows of a CSV file as new records of an entity of
// Config/EntityParams.ini through TEntitySave (checks, duplicate test,
// numbering, unique indexes), all in one transaction. The header names
// columns or their captions ([<entity>_字段名称]). Every row is tried so
// that all refusals are reported; when any row is refused nothing is written.
VNDB_EXPORT TImportResult ImportEntityCsv(const QString& entity, const QString& path);
