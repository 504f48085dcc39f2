#pragma once
#include "ReportModel.h"
#include <QByteArray>
#include <QString>

// Report templates in the .fr3 XML format. The reader takes templates from
// other installations as they come (comma or dot decimals, wrong declared
// encodings, data sets listed three ways, bands in any order, scripts and
// dialog pages) and never throws; what it does not support is named in
// TReportTemplate::skipped.
namespace VnReport::Fr3File {
// False with a Chinese reason when the file cannot be read or is not a template.
VNREPORT_EXPORT bool Read(const QString& path, TReportTemplate* out, QString* error);
VNREPORT_EXPORT bool FromBytes(const QByteArray& data, TReportTemplate* out, QString* error);
// Written whole or not at all (QSaveFile).
VNREPORT_EXPORT bool Write(const TReportTemplate& report, const QString& path, QString* error);
VNREPORT_EXPORT QByteArray ToBytes(const TReportTemplate& report);
} // namespace VnReport::Fr3File
