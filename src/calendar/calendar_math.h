// Today's date and the weekday arithmetic of the holiday rules. The weekday
// numbers are the program's own: 1 Friday, 2 Saturday, ... 7 Thursday.
// Tested by tests/calendar/calendar_math_test.cc.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Fills run.today from the system date and resets the run counters.
void ReadToday(RunState& run, Platform& os);

/// The weekday number (1 Friday .. 7 Thursday) by the program's day count,
/// which has no century rule. Raises 5 for a month of 0 or less.
int DayOfWeek(int year, int month, int day);

/// Days in `month` of `year` (every fourth year leap, no century rule); 0
/// outside 1 to 12.
int DaysInMonth(int year, int month);

/// Sets `result` to 1, 8, 15 or 22 for weeks 1 to 4; leaves it for any other week.
void WeekStartDay(int week, int& result);

}  // namespace feston
