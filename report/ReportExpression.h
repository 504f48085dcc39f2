#pragma once
#include "VnReportExport.h"
#include <QString>
#include <QVariant>
#include <functional>

// The fixed expression language of report texts. No script is ever run:
// literals ('text', numbers), data fields (<DataSet."Field"> or
// DataSet."Field"), variables (Page, Page#, TotalPages#, Line#, Date, Time),
// + - * / div mod, comparisons, and/or/not, parentheses, and a fixed list of
// functions (Vn_MoneyCn, Vn_NumCn, FormatFloat, FormatDateTime, IIF, Copy,
// Length, Trim, UpperCase, LowerCase, IntToStr, FloatToStr, StrToFloat,
// Round, Abs, Date, Now) plus the aggregates SUM, COUNT, AVG, MIN, MAX.
namespace VnReport {

// What an expression can see while a band is drawn. Each callback returns
// false when it does not know the name.
struct VNREPORT_EXPORT TExpressionContext {
    // Value of a field in the data set's current row.
    std::function<bool(const QString& dataSet, const QString& field, QVariant* value)> field;
    // Value of a variable (Page, Page#, TotalPages#, Line#, ...).
    std::function<bool(const QString& name, QVariant* value)> variable;
    // An aggregate: the renderer evaluates `argument` (expression text) over
    // the rows the aggregate covers (the data band named by `band`, or the
    // band above the footer when empty) and combines them by `function`
    // ("SUM", "COUNT", "AVG", "MIN", "MAX", upper case).
    std::function<bool(const QString& function, const QString& argument, const QString& band, QVariant* value)>
        aggregate;
};

namespace ReportExpression {
// The value of one expression; an invalid QVariant and a Chinese reason in
// `error` when it cannot be evaluated.
VNREPORT_EXPORT QVariant Evaluate(const QString& expression, const TExpressionContext& context,
                                  QString* error = nullptr);
// A text with [expressions]: each one replaced by its value written by
// FormatValue. An expression that fails leaves its reason in `error` and
// prints as empty text.
VNREPORT_EXPORT QString ExpandText(const QString& text, const TExpressionContext& context,
                                   const QString& formatKind, const QString& displayFormat,
                                   QString* error = nullptr);
// A value written for print: by the display format when given; numbers
// without a format as the shortest text; a date or date-time at midnight
// without its time.
VNREPORT_EXPORT QString FormatValue(const QVariant& value, const QString& formatKind, const QString& displayFormat);
// The aggregates a text uses ("SUM(<ds."f">)" ...), for renderers that want
// to know before drawing; each entry is the whole call text.
VNREPORT_EXPORT QStringList AggregatesIn(const QString& text);
} // namespace ReportExpression

} // namespace VnReport
