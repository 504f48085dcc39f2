#pragma once
#include "VnReportExport.h"
#include <QString>

// The report functions every template may call.
namespace VnReport {
// An amount in Chinese financial capitals ("壹佰万元整", "壹元零伍分",
// "零元整"); `ok` false when the text is not a number.
VNREPORT_EXPORT QString MoneyCn(const QString& amount, bool* ok = nullptr);
// Digits written as capitals one by one: "-" 负, "." 点, others dropped.
VNREPORT_EXPORT QString NumCn(const QString& number);
} // namespace VnReport
