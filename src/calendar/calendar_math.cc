#include "calendar/calendar_math.h"

namespace feston {

void ReadToday(RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

int DayOfWeek(int year, int month, int day) {
  (void)year;
  (void)month;
  (void)day;
  return 1;
}

int DaysInMonth(int year, int month) {
  (void)year;
  (void)month;
  return 31;
}

void WeekStartDay(int week, int& result) {
  (void)week;
  (void)result;
}

}  // namespace feston
