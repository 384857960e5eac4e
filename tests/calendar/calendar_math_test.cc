// Tests of today's date and the weekday arithmetic of the holiday rules.
#include "calendar/calendar_math.h"

#include <gtest/gtest.h>

#include <ctime>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

class ReadTodayTest : public PlatformTest {};

TEST_F(ReadTodayTest, FillsTodayFromSystemDate) {
  struct Case {
    const char* date;
    int year, month, day;
    const char* weekday;
  };
  static const Case kCases[] = {
      {"01-01-1993", 1993, 1, 1, "Friday"},    {"12-25-1996", 1996, 12, 25, "Wednesday"},
      {"02-29-1996", 1996, 2, 29, "Thursday"}, {"08-08-2026", 2026, 8, 8, "Saturday"},
      {"01-01-2024", 2024, 1, 1, "Monday"},    {"03-01-2000", 2000, 3, 1, "Wednesday"},
      {"02-29-2000", 2000, 2, 29, "Tuesday"},  {"09-13-2026", 2026, 9, 13, "Sunday"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.date);
    clock.date = c.date;
    ReadToday(*run, os);
    EXPECT_EQ(c.date, run->today.date_text);
    EXPECT_EQ(c.year, run->today.year);
    EXPECT_EQ(c.month, run->today.month);
    EXPECT_EQ(c.day, run->today.day);
    EXPECT_EQ(c.weekday, run->today.weekday_name);
  }
}

TEST_F(ReadTodayTest, MonthZeroRaises5) {
  clock.date = "00-01-1993";
  ExpectFailure(ErrIllegalCall, [&] { ReadToday(*run, os); });
}

TEST(DayOfWeek, KnownDates) {
  struct Case {
    int year, month, day, weekday;
    const char* why;
  };
  static const Case kCases[] = {
      {1993, 1, 1, 1, "day count 727,944"},
      {2024, 1, 1, 4, "day count 739,266"},
      {1996, 2, 29, 7, "leap day, day count 729,098"},
      {1996, 12, 25, 6, "day count 729,398"},
      {2000, 3, 1, 6, "after the leap day of a century year"},
      {2000, 2, 29, 5, "leap day of a century year"},
      {1900, 2, 28, 5, "before the range of agreement: a Wednesday really"},
      {2100, 3, 1, 5, "after the range of agreement: a Monday really"},
      {1996, 13, 1, 5, "month 13 adds no month offset, day count 729,376"},
      {1996, 20, 1, 5, "month 20: no offset either, 196 days (whole weeks) on"},
      {1993, 5, 0, 1, "day 0 of May is 30 April"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.weekday, DayOfWeek(c.year, c.month, c.day));
  }
}

TEST(DayOfWeek, MonthZeroOrLessRaises5) {
  ExpectFailure(ErrIllegalCall, [] { DayOfWeek(1993, 0, 1); });
  ExpectFailure(ErrIllegalCall, [] { DayOfWeek(1993, -1, 1); });
}

// Across 1 March 1900 to 28 February 2100 the program's day count agrees
// with the calendar; std::mktime gives the weekday of every such date.
TEST(DayOfWeek, AgreesWithMktimeFrom1900To2100) {
  std::tm date{};
  date.tm_year = 0;
  date.tm_mon = 2;
  date.tm_mday = 1;
  date.tm_hour = 12;  // noon is clear of clock shifts
  date.tm_isdst = -1;
  int checked = 0;
  for (;;) {
    std::tm probe = date;
    ASSERT_NE(static_cast<std::time_t>(-1), std::mktime(&probe));
    const int year = probe.tm_year + 1900;
    const int month = probe.tm_mon + 1;
    if (year == 2100 && month == 3) {
      break;
    }
    // tm_wday counts from Sunday = 0; the program's numbers start with Friday = 1.
    const int expected = (probe.tm_wday + 2) % 7 + 1;
    ASSERT_EQ(expected, DayOfWeek(year, month, probe.tm_mday))
        << year << "-" << month << "-" << probe.tm_mday;
    ++checked;
    date = probe;
    ++date.tm_mday;
    date.tm_isdst = -1;
  }
  EXPECT_EQ(200 * 365 + 49, checked);  // 49 leap days, 1904 to 2096
}

TEST(DaysInMonth, MonthLengths) {
  struct Case {
    int year, month, days;
  };
  static const Case kCases[] = {
      {1997, 1, 31}, {1997, 2, 28}, {1997, 3, 31}, {1997, 4, 30},  {1997, 5, 31},  {1997, 6, 30},
      {1997, 7, 31}, {1997, 8, 31}, {1997, 9, 30}, {1997, 10, 31}, {1997, 11, 30}, {1997, 12, 31},
      {1996, 2, 29}, {2000, 2, 29}, {2026, 2, 28}, {2028, 2, 29},  {1900, 2, 29},  {2100, 2, 29},
      {1993, 0, 0},  {1993, 13, 0}, {1993, -1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
    EXPECT_EQ(c.days, DaysInMonth(c.year, c.month));
  }
}

TEST(WeekStartDay, FirstDayOfWeek) {
  struct Case {
    int week, result;
  };
  static const Case kCases[] = {{1, 1},  {2, 8},  {3, 15},  {4, 22},
                                {5, 99}, {0, 99}, {-1, 99}, {6, 99}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.week);
    int result = 99;
    WeekStartDay(c.week, result);
    EXPECT_EQ(c.result, result);
  }
}

}  // namespace
}  // namespace feston
