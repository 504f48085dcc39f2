#pragma once
#include <QString>
#include <QTime>

namespace Invx_WagesGL {

// Hours worked between two clock times: whole hours plus the minutes as
// hundredths of an hour (rounded half to even); seconds are ignored and
// the rest hours are not subtracted. An end before the start is refused by
// the form (no night shifts), so the difference is never negative here.
int HoursWorkedHundredths(const QTime& begin, const QTime& end);
// The same as stored text: "9.5", "0.33", "0".
QString HoursWorkedText(const QTime& begin, const QTime& end);
// True when the end time lies before the start (minutes compared).
bool EndsBeforeStart(const QTime& begin, const QTime& end);

} // namespace Invx_WagesGL
