#pragma once
#include "VnReportExport.h"
#include <QImage>
#include <QList>
#include <QString>

// Code 128, code set B (printable ASCII), drawn by hand: a barcode on a
// document needs no library.
namespace VnReport::Barcode128 {
// Bar and space widths (in modules) of a symbol value 0..106; 106 is the stop
// symbol with its final bar.
VNREPORT_EXPORT QString Widths(int value);
// The symbol values of `text`: start B, one per character, the checksum,
// stop. Empty when a character lies outside printable ASCII (32..126).
VNREPORT_EXPORT QList<int> Symbols(const QString& text);
// The check symbol: start B plus each character's value times its position,
// modulo 103.
VNREPORT_EXPORT int Checksum(const QString& text);
// Bars as "1" and spaces as "0", one character per module, without quiet zones.
VNREPORT_EXPORT QString Modules(const QString& text);
// Black bars on white with quiet zones of ten modules, `moduleWidth` pixels
// each; a null image when the text cannot be encoded.
VNREPORT_EXPORT QImage Image(const QString& text, int moduleWidth = 3, int height = 60);
} // namespace VnReport::Barcode128
