#pragma once
#include "VnDbExport.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class TVnQuery;

// How a column's value is checked and bound.
enum TDataType { dtString, dtNumber, dtDate, dtDateTime };

// The value rules shared by the SQL builder, the entity save and the
// import: what counts as empty, what is a number or a date, and the typed
// value that goes into a statement as a bound parameter.
namespace VnValueCheck {
// Empty, blank or "null" in any letter case.
VNDB_EXPORT bool IsEmptyValue(const QString& value);
// A date "yyyy-MM-dd" (one-digit month and day too) or, unless dateOnly, a
// date-time "yyyy-MM-dd HH:mm[:ss]" (also with "T").
VNDB_EXPORT bool ParseDateTime(const QString& value, bool dateOnly, QDateTime* out = nullptr);
// The message for a value that fails the column's rule, empty when it
// passes: "对不起，【caption】不能为空！", "…为数值！", "…为日期！".
VNDB_EXPORT QString Problem(const QString& value, TDataType type, bool allowNull, const QString& caption,
                            bool dateOnly = false);
// The parameter for a statement: text as typed; numbers as numbers (C
// locale; an integer stays an integer); dates as "yyyy-MM-dd HH:mm:ss";
// empty numbers and dates (and "null") as NULL.
VNDB_EXPORT QVariant Bound(const QString& value, TDataType type);
// The same value the way it reads back from the database, for comparing an
// edited value with the one loaded ("5" and "5.0" are equal numbers).
VNDB_EXPORT QString Normalised(const QVariant& value, TDataType type);
} // namespace VnValueCheck

// One column of TVnDataSetCheckValue: a value set by the caller.
struct VNDB_EXPORT TCheckColumnItem {
    QString Name;
    QString Value;
    QString Msg;
    bool AllowNull = true;
    TDataType DataType = dtString;
    int MaxLength = 0;
};

// Checks caller-supplied values without controls. As in the entry forms the
// first column (the record id) is never checked; a dtDate column accepts a
// date only. The first failure is shown (caption "提示") and ends the check.
class VNDB_EXPORT TVnDataSetCheckValue {
public:
    QList<TCheckColumnItem> Columns;
    TVnQuery* DataSet = nullptr;

    bool CheckValue();
    // The first failure's message without showing it; empty when all pass.
    QString FirstProblem() const;
    TCheckColumnItem* ColumnByName(const QString& name);
};
