#pragma once
#include "VnGridExport.h"
#include <QList>
#include <QString>
#include <QVariant>

// One column of a grid layout: which field it shows and how.
struct VNGRID_EXPORT TGridColumn {
    QString field;
    QString title; // "|" starts a new title line
    bool visible = true;
    int width = 0;  // pixels; 0 = sized from the contents
    QString format; // display format such as "0.00" or "#,##0.00"
    bool footerSum = false;
};

// The column layout of a grid, saved as UTF-8 JSON under Sys/:
//   {"kind":"VnGridLayout","version":1,"columns":[{"field":..,"title":..,
//    "visible":true,"width":80,"format":"0.00","footerSum":true}, ...]}
// Column order is the order of the list.
class VNGRID_EXPORT TGridLayout {
public:
    QList<TGridColumn> columns;

    bool isEmpty() const { return columns.isEmpty(); }
    int indexOf(const QString& field) const;

    // False (and the layout left empty) for a missing or damaged file.
    bool Load(const QString& path);
    bool Save(const QString& path) const;
    QByteArray ToJson() const;
    bool FromJson(const QByteArray& json);

    // "Sys/" + name + roleId + ".vn", the name mapped to a safe file name;
    // empty for an empty name.
    static QString FilePath(const QString& name, const QString& roleId = QString());
};

namespace GridFormat {
// A value as the grid shows it: numbers by the display format ("0" after
// "." a fixed decimal, "#" one shown only when not zero, thousands
// separators when "," occurs, "%" multiplies by 100, text before and after
// the digits kept); dates ("yyyy-MM-dd HH:mm:ss" text, as both engines hand
// them back) by a date format such as "yyyy-MM-dd"; other values as text.
VNGRID_EXPORT QString Display(const QVariant& value, const QString& format);
VNGRID_EXPORT bool IsNumber(const QVariant& value);
VNGRID_EXPORT bool IsFloating(const QVariant& value);

// What a column of fractional numbers holds, told by its name or title.
enum class NumberKind { Other, Amount, UnitPrice, Quantity };
VNGRID_EXPORT NumberKind KindOfName(const QString& name);
// "#,##0.00" for amounts, up to 4 decimals for unit prices, up to 3 for
// quantities, none for other numbers.
VNGRID_EXPORT QString FormatOfKind(NumberKind kind);
// What a column's values look like, from the rows seen.
enum class ValueKind { Other, Integer, Floating, Date, DateTime };
// Integer and Floating: numbers; Date: date text always at midnight;
// DateTime: date text with times.
VNGRID_EXPORT ValueKind KindOfValues(const QList<QVariant>& values);
// The format a column without a layout format is shown with: by its values
// (dates as "yyyy-MM-dd" unless the column holds times) and, for fractional
// numbers, by its field name or title.
VNGRID_EXPORT QString AutoFormat(ValueKind values, const QString& field, const QString& title);
// Multi-line title text: "|" becomes a line break.
VNGRID_EXPORT QString TitleLines(const QString& title);
} // namespace GridFormat
