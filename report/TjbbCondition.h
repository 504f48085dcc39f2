#pragma once
#include "ReportRunner.h"
#include "VnReportExport.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The rules of the statistics dialog without its widgets: the period menu,
// the operator lists and the additional condition. Condition values reach
// SQL only as bound parameters; columns come only from HqTjbb/TjSearch.ini.
namespace VnReport::TjbbCondition {

enum class TPeriod { Today, ThisWeek, LastWeek, ThisMonth, LastMonth, ThisQuarter, ThisYear };

struct VNREPORT_EXPORT TDateRange {
    QDate start;
    QDate end;
    bool operator==(const TDateRange&) const = default;
};

// The menu entries in order, as the period button shows them.
VNREPORT_EXPORT QList<QPair<TPeriod, QString>> PeriodMenu();
// Weeks run from Sunday to Saturday.
VNREPORT_EXPORT TDateRange PeriodRange(TPeriod period, const QDate& today);

// D_B and D_E of report SQL as bound dates. The end day counts whole: D_E is
// its last second, so "col <= 'D_E'" (or "between 'D_B' and 'D_E'") takes a
// document dated on that day at any time, on both engines.
VNREPORT_EXPORT QList<ReportRunner::TSqlFragment> PeriodFragments(const QDate& start, const QDate& end);
// "2026-01-01 至 2026-01-31" for VnCs.TjQx.
VNREPORT_EXPORT QString PeriodText(const QDate& start, const QDate& end);

// One condition field of a report: the caption shown, the column as the
// settings write it, and its type STRING, NUMBER or DATE (upper case).
struct VNREPORT_EXPORT TConditionField {
    QString caption;
    QString column;
    QString type;
};

// The condition section of a report: [附加条件转换] <report>, else the report name.
VNREPORT_EXPORT QString ConditionSection(const QString& tjSearchIni, const QString& report);
// The fields of a report's condition section, in file order.
VNREPORT_EXPORT QList<TConditionField> ConditionFields(const QString& tjSearchIni, const QString& report);
// "等于", "包含于", … for NUMBER and DATE; "等于", "不等于" for anything else.
VNREPORT_EXPORT QStringList Operators(const QString& type);

// One row of the condition panel as the user set it. `field` is a caption
// from ConditionFields; `orWithPrevious` is the row's "或者" connector.
struct VNREPORT_EXPORT TConditionRow {
    QString field;
    QString op;
    QString value;
    bool orWithPrevious = false;
};

enum class TBuildResult { Built, Empty, Refused };

// The additional condition: " and (…)" with "?" for each value, or empty.
// Empty when no row has a value (the dialog then says "您还没有输入查询条件!");
// Refused with a Chinese reason naming the field when a value is not a
// number or an ISO date where one is needed: the run must not start.
// `exact` is the "精确" box (text equal instead of contained).
VNREPORT_EXPORT TBuildResult BuildCondition(const QList<TConditionField>& fields,
                                            const QList<TConditionRow>& rows, bool exact,
                                            ReportRunner::TSqlFragment* condition, QString* error);

} // namespace VnReport::TjbbCondition
