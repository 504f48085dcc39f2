#pragma once
#include "VnReportExport.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

// What templates saved by other installations need before their XML can be
// read: the right text encoding, and the Delphi binary property streams some
// versions store as hex text.
namespace VnReport::Fr3Legacy {
// The file's text. A UTF-8 BOM or valid UTF-8 is UTF-8; a declared GB or
// Western encoding is honoured. Bytes that are not valid UTF-8 although the
// file says so are GB18030 when they decode as GB18030 without error into
// Chinese characters and punctuation only, otherwise Windows-1252.
VNREPORT_EXPORT QString DecodeText(const QByteArray& bytes);
// Bytes of a hex text ("0A1B…"); empty when it is not hex.
VNREPORT_EXPORT QByteArray FromHex(const QString& hex);
// The strings listed under property `property` ("Datasets") in a Delphi
// binary property stream; empty when the stream cannot be followed.
VNREPORT_EXPORT QStringList PropertyStrings(const QByteArray& stream, const QString& property);
// The encoded image (PNG, JPEG, BMP or GIF) inside a stored picture
// property; empty when none is recognised.
VNREPORT_EXPORT QByteArray ImageInPictureData(const QByteArray& data);
} // namespace VnReport::Fr3Legacy
