#pragma once
#include "VnReportExport.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

// Value conversions and the Delphi-style formats report templates carry
// (FormatFloat patterns, Format specifiers such as "%2.2n", FormatDateTime
// patterns where "mm" is the month and "nn" the minutes). Numbers are always
// written in the C locale.
namespace VnReport::ReportFormat {
// True for integer and floating point values (not for text holding digits).
VNREPORT_EXPORT bool IsNumber(const QVariant& value);
// A number from a numeric value or a text in the C locale; an empty value
// or blank text is 0. False when the text is not a number.
VNREPORT_EXPORT bool ToNumber(const QVariant& value, double* number);
// A date or date-time from a QDate/QDateTime or a text "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]".
VNREPORT_EXPORT bool ToDateTime(const QVariant& value, QDateTime* dateTime);
// The shortest text of a number ("12", "0.3", "1234567.5").
VNREPORT_EXPORT QString NumberText(double number);
// A value as plain text: numbers by NumberText, dates at midnight without
// their time, booleans as True/False.
VNREPORT_EXPORT QString ValueText(const QVariant& value);
// Delphi FormatFloat: "#,##0.00", "0.00", "0", sections "pos;neg;zero", quoted literals.
VNREPORT_EXPORT QString FormatFloat(const QString& format, double number);
// Delphi Format with one numeric argument: "%2.2n", "%2.2f", "%g", "%d",
// "%m" (¥ and two decimals), "%e", text around the specifier kept.
VNREPORT_EXPORT QString FormatNumber(const QString& format, double number);
// Delphi FormatDateTime: yyyy yy mm m dd d hh h nn n ss s zzz, quoted literals.
VNREPORT_EXPORT QString FormatDateTime(const QString& format, const QDateTime& dateTime);
// A number rounded half away from zero to `decimals` places.
VNREPORT_EXPORT double RoundHalfAway(double number, int decimals);
} // namespace VnReport::ReportFormat
