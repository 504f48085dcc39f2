/*
 * Turns two clock times into hours worked, as hundredths and as stored text, comparing only hours
 * and minutes.
 */
#include "WagesHours.h"
#include "SqlValue.h"
#include <cmath>

namespace Invx_WagesGL {

namespace {
// Seconds play no part: 08:00:59 counts as 08:00.
int minuteOfDay(const QTime& t) {
    return t.hour() * 60 + t.minute();
}
} // namespace

bool EndsBeforeStart(const QTime& begin, const QTime& end) {
    return minuteOfDay(end) < minuteOfDay(begin);
}

int HoursWorkedHundredths(const QTime& begin, const QTime& end) {
    const int minutes = minuteOfDay(end) - minuteOfDay(begin);
    // Equal times or an end before the start give 0.
    if (minutes <= 0)
        return 0;
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    // The leftover minutes become hundredths rounded to nearest: 9 h 20 min gives 900 + 33 = 933.
    return hours * 100 + int(std::nearbyint(rest * 100.0 / 60.0));
}

QString HoursWorkedText(const QTime& begin, const QTime& end) {
    // Divides back by 100, so 950 is formatted as 9.5.
    return SqlValue::Number(HoursWorkedHundredths(begin, end) / 100.0);
}

} // namespace Invx_WagesGL
