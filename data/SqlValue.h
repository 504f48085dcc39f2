#pragma once
#include "VnDbExport.h"
#include <QDate>
#include <QDateTime>
#include <QString>

// The one quoting helper: every value pasted into statement text goes
// through here (or through bound parameters).
namespace SqlValue {
// 'text' with single quotes doubled, so O'Brien matches O'Brien.
VNDB_EXPORT QString Quoted(const QString& text);
// Plain decimal text in the C locale, up to 15 significant digits.
VNDB_EXPORT QString Number(double value);
VNDB_EXPORT QString Integer(qint64 value);
// True for a plain decimal number such as -12, 3.5 or .5 (no exponent, no separators).
VNDB_EXPORT bool IsNumber(const QString& text);
// A well-formed number as SQL text, or an empty string when `text` is not one.
VNDB_EXPORT QString NumberFromText(const QString& text);
// 'yyyy-MM-dd' / 'yyyy-MM-dd HH:mm:ss' literals (dates are stored as such text).
VNDB_EXPORT QString Date(const QDate& date);
VNDB_EXPORT QString DateTime(const QDateTime& dateTime);
// Escapes % and _ for a LIKE pattern with ESCAPE '\'.
VNDB_EXPORT QString LikeEscaped(const QString& text);
} // namespace SqlValue
