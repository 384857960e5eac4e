// Today's date and the weekday arithmetic of the holiday rules. Tested by
// tests/calendar/calendar_math_test.cc.
#include "calendar/calendar_math.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/failure_codes.h"

namespace feston {

namespace {

// The days before each month of a common year, less 28 for every month
// passed: two digits per month, January first.
constexpr std::string_view kMonthOffsets = "000303060811131619212426";

constexpr const char* kWeekdayNames[] = {
    "", "Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
};

// Floor division, so that the day count runs on evenly before year 1.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The decimal value of a piece of the date text: leading spaces, an optional
// sign and the digits up to the first other character; 0 when there are none.
int DecimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Four digits at most reach this point, so the value stays small.
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::string_view Piece(std::string_view text, std::size_t from, std::size_t length) {
  return from < text.size() ? text.substr(from, length) : std::string_view();
}

}  // namespace

void ReadToday(RunState& run, Platform& os) {
  const std::string date = os.clock.SystemDate();
  run.today.date_text = date.substr(0, 10);
  const std::string_view text = run.today.date_text;
  run.today.month = static_cast<std::int16_t>(DecimalValue(Piece(text, 0, 2)));
  run.today.day = static_cast<std::int16_t>(DecimalValue(Piece(text, 3, 2)));
  run.today.year = static_cast<std::int16_t>(DecimalValue(Piece(text, 6, 4)));

  run.today.weekday_name = kWeekdayNames[DayOfWeek(run.today.year, run.today.month, run.today.day)];
}

int DayOfWeek(int year, int month, int day) {
  if (month <= 0) {
    Raise(ErrIllegalCall, "no weekday in month " + std::to_string(month));
  }
  // Past December there is no offset to read, so it counts as 0.
  int offset = 0;
  if (month <= 12) {
    const std::size_t at = static_cast<std::size_t>(2 * month - 2);
    offset = (kMonthOffsets[at] - '0') * 10 + (kMonthOffsets[at + 1] - '0');
  }
  // Every fourth year is a leap year here, 1900 and 2100 included.
  const int leap = (month > 2 && year % 4 == 0) ? 1 : 0;
  const int total = 365 * year + FloorDiv(year - 1, 4) + 28 * (month - 1) + offset + leap + day;
  return total - 7 * FloorDiv(total, 7) + 1;
}

int DaysInMonth(int year, int month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      // No century rule: 1900 and 2100 get a 29th of February too.
      return (year - 1992) % 4 == 0 ? 29 : 28;
    default:
      return 0;
  }
}

void WeekStartDay(int week, int& result) {
  if (week >= 1 && week <= 4) {
    result = 7 * (week - 1) + 1;
  }
}

}  // namespace feston
