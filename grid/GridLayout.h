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
// A value as the grid shows it: numbers by the display format (decimals
// after ".", thousands separators when "," occurs, "%" multiplies by 100,
// text before and after the digits kept), other values as text.
VNGRID_EXPORT QString Display(const QVariant& value, const QString& format);
VNGRID_EXPORT bool IsNumber(const QVariant& value);
// Multi-line title text: "|" becomes a line break.
VNGRID_EXPORT QString TitleLines(const QString& title);
} // namespace GridFormat
