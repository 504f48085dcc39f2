#pragma once
#include "VnReportExport.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace VnReport {

// One named data set of a report run: column names and the rows as read.
// Dates read from the database are text "yyyy-MM-dd HH:mm:ss".
struct VNREPORT_EXPORT TReportDataSet {
    QString name;
    QStringList fields;
    QList<QVariantList> rows;

    // Index of a field, ignoring letter case; -1 when absent.
    int FieldIndex(const QString& field) const {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

} // namespace VnReport
