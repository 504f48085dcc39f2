#pragma once
#include "ReportData.h"
#include "ReportRenderer.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TDBAction;
class TVnQuery;

// Report definitions (Report/Report.ini, HqTjbb/Tjbb.ini) turned into data
// sets and pages. Placeholders never paste values into SQL: each becomes
// bound parameters.
namespace VnReport::ReportRunner {

// A placeholder of report SQL ("@1", "D_B", "QT_TJ") and what replaces it:
// SQL text with one "?" for each of `params`.
struct VNREPORT_EXPORT TSqlFragment {
    QString token;
    QString sql;
    QVariantList params;
};

// The SQL with every placeholder replaced, the parameters appended to
// `params` in the order their "?" appear. A token written inside quotes
// ('@1', 'D_B') is replaced quotes and all; "@" tokens match whole, so "@1"
// never eats the start of "@10". "$SOFT_DATA." (any case) becomes `softData`.
VNREPORT_EXPORT QString BindPlaceholders(const QString& sql, const QList<TSqlFragment>& fragments,
                                         const QString& softData, QVariantList* params);

// Data sets 1..DS_NUM of section `name` in `iniPath`: SQLi bound as above,
// blank texts skipped, each opened read-only as one SELECT and named
// DS_ALIASi. False with a Chinese reason naming the report and data set.
VNREPORT_EXPORT bool LoadDataSets(TDBAction* db, const QString& iniPath, const QString& name,
                                  const QList<TSqlFragment>& fragments, QList<TReportDataSet>* out,
                                  QString* error);

// The company data set VnCs of report `name` from OptionList.ini
// [帐套用户资料]; `extra` fields are appended (TjQx of the statistics).
VNREPORT_EXPORT TReportDataSet CompanyDataSet(const QString& name,
                                              const QList<QPair<QString, QString>>& extra = {});

// <folder>/<name>.fr3 with the name mapped to a safe file name inside folder.
VNREPORT_EXPORT QString TemplatePath(const QString& folder, const QString& name);

// The template at `templatePath` rendered over `dataSets`; a missing or
// unreadable template is an error naming it (nothing is printed empty).
VNREPORT_EXPORT bool RenderReport(const QString& templatePath, const QList<TReportDataSet>& dataSets,
                                  TRenderedReport* out, QString* error);

// Report/Report.ini of the program home.
VNREPORT_EXPORT QString ReportIni();
// Report/ of the program home.
VNREPORT_EXPORT QString ReportFolder();

// "@1".."@n" bound to `values` in order.
VNREPORT_EXPORT QList<TSqlFragment> KeyFragments(const QVariantList& values);

// The key values of report `name`: for j = 1..MKEY_NUM the column MKEYj of
// the current row of `row`; an empty MKEYj is skipped (its @j stays unbound).
// False with a Chinese reason naming a column the row does not have.
VNREPORT_EXPORT bool KeyValuesOfRow(const QString& iniPath, const QString& name, const TVnQuery& row,
                                    QList<TSqlFragment>* out, QString* error);

// Number of keys report `name` asks for: MKEYj entries that are not empty.
VNREPORT_EXPORT int KeyCount(const QString& iniPath, const QString& name);

// Data sets of report `name` (Report/Report.ini) with the company data set
// VnCs first; false with a Chinese reason naming the report.
VNREPORT_EXPORT bool ReportDataSets(TDBAction* db, const QString& name, const QList<TSqlFragment>& keys,
                                    QList<TReportDataSet>* out, QString* error);

// Template Report/<name>.fr3 rendered over the data sets of one run.
VNREPORT_EXPORT bool RunReport(TDBAction* db, const QString& name, const QList<TSqlFragment>& keys,
                               TRenderedReport* out, QString* error);

} // namespace VnReport::ReportRunner
