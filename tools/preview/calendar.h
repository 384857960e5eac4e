// The year at a glance: twelve month grids in the manner of cal(1), three
// across, with the days that have a holiday marked, and the holidays listed
// below. Tested by tests/tools/preview/calendar_test.cc.
#pragma once

#include <string>
#include <vector>

namespace feston {

/// One holiday entry of the year as feston dates it.
struct CalendarHoliday {
  int month = 0;
  int day = 0;
  std::string name;         // CP437, as the database holds it
  std::string screen_file;  // CP437
  bool on = true;           // an off holiday is listed but not marked
};

/// The weekday of a date of the Gregorian calendar, 0 Sunday to 6 Saturday.
int GregorianWeekday(int year, int month, int day);

/// How the days are marked.
enum class CalendarStyle {
  kMarks,   // "*" after a holiday, "<" after today, "#" after a holiday today
  kColour,  // SGR: holidays in bright red, today in reverse video
};

/// The calendar of `year`: the year centred, then four rows of three months,
/// each 21 columns wide (a day is its number and a mark column) with two
/// between them, and six week rows (Sunday first) to a month; then a legend
/// and one line a holiday in the order of the date: "MM/DD Www", "off" or
/// blanks, the name and the screen. `today_month` and `today_day` are 0
/// when today is not in the year. Lines end in "\n", without trailing blanks.
std::string YearCalendar(int year, const std::vector<CalendarHoliday>& holidays, int today_month,
                         int today_day, CalendarStyle style);

}  // namespace feston
