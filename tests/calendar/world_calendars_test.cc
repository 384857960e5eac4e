#include "calendar/world_calendars.h"

#include <gtest/gtest.h>

#include "calendar/feast_computus.h"

namespace feston {
namespace {

struct Ymd {
  int year, month, day;
};

std::int64_t Day(const Ymd& date) {
  return GregorianDayNumber(date.year, date.month, date.day);
}

// Easter Sunday by both reckonings, from python3-dateutil's easter().
TEST(WorldCalendars, BothEastersOverTheCenturies) {
  struct Case {
    int year;
    Ymd western, orthodox;
  };
  static const Case kCases[] = {
      {1583, {1583, 4, 10}, {1583, 4, 10}}, {1700, {1700, 4, 11}, {1700, 4, 11}},
      {1818, {1818, 3, 22}, {1818, 4, 26}}, {1900, {1900, 4, 15}, {1900, 4, 22}},
      {1954, {1954, 4, 18}, {1954, 4, 25}}, {2000, {2000, 4, 23}, {2000, 4, 30}},
      {2024, {2024, 3, 31}, {2024, 5, 5}},  {2025, {2025, 4, 20}, {2025, 4, 20}},
      {2038, {2038, 4, 25}, {2038, 4, 25}}, {2100, {2100, 3, 28}, {2100, 5, 2}},
      {2285, {2285, 3, 22}, {2285, 4, 26}}, {2400, {2400, 4, 16}, {2400, 4, 16}},
      {3000, {3000, 4, 13}, {3000, 4, 20}}, {4099, {4099, 4, 19}, {4099, 5, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(Day(c.western), WesternEaster(c.year));
    EXPECT_EQ(Day(c.orthodox), OrthodoxEaster(c.year));
    EXPECT_EQ(3, WeekdayOfDayNumber(OrthodoxEaster(c.year)));  // a Sunday
  }
}

// From python3-convertdate.
TEST(WorldCalendars, JulianDates) {
  struct Case {
    Ymd julian, gregorian;
  };
  static const Case kCases[] = {
      {{1582, 10, 5}, {1582, 10, 15}},  {{1600, 2, 29}, {1600, 3, 10}},
      {{1700, 2, 29}, {1700, 3, 11}},   {{1899, 12, 25}, {1900, 1, 6}},
      {{2024, 12, 25}, {2025, 1, 7}},   {{2100, 2, 29}, {2100, 3, 14}},
      {{2099, 12, 18}, {2099, 12, 31}}, {{2100, 12, 18}, {2101, 1, 1}},
      {{4099, 12, 25}, {4100, 1, 22}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.julian.year);
    EXPECT_EQ(Day(c.gregorian), JulianDayNumber(c.julian.year, c.julian.month, c.julian.day));
  }
  // A day past the month's end counts on; day 0 is the day before the 1st.
  EXPECT_EQ(JulianDayNumber(2024, 3, 1), JulianDayNumber(2024, 2, 30));
  EXPECT_EQ(JulianDayNumber(2023, 12, 31), JulianDayNumber(2024, 1, 0));
}

// From python3-convertdate; the Hebrew month numbers are the database's.
TEST(WorldCalendars, HebrewDates) {
  struct Case {
    int hebrew_year, month, day;
    Ymd gregorian;
  };
  static const Case kCases[] = {
      {5784, 13, 14, {2024, 3, 24}},  // Purim in a leap year: Adar II
      {5784, 12, 14, {2024, 2, 23}},  // Adar I
      {5785, 12, 14, {2025, 3, 14}},  // Purim in a common year
      {5785, 13, 14, {2025, 3, 14}},  // Adar II in a common year is its Adar
      {5785, 1, 15, {2025, 4, 13}},   // Passover
      {5785, 3, 6, {2025, 6, 2}},     // Shavuot
      {5786, 7, 1, {2025, 9, 23}},    // Rosh Hashanah
      {5786, 7, 15, {2025, 10, 7}},   // Sukkot
      {5785, 9, 25, {2024, 12, 26}},  // Hanukkah
      {5344, 7, 1, {1583, 9, 17}},   {7859, 7, 1, {4098, 10, 9}},
      {5785, 8, 30, {2024, 12, 1}},   // a complete year's 30 Heshvan
      {5784, 8, 30, {2023, 11, 14}},  // a deficient year's: 1 Kislev
      {5786, 6, 29, {2026, 9, 11}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.hebrew_year << " " << c.month << " " << c.day);
    EXPECT_EQ(Day(c.gregorian), HebrewDayNumber(c.hebrew_year, c.month, c.day));
  }
  EXPECT_EQ(29, HebrewMonthLength(5784, 8));
  EXPECT_EQ(29, HebrewMonthLength(5784, 9));
  EXPECT_EQ(30, HebrewMonthLength(5785, 8));
  EXPECT_EQ(30, HebrewMonthLength(5784, 12));
  EXPECT_EQ(29, HebrewMonthLength(5785, 12));
  EXPECT_EQ(0, HebrewMonthLength(5785, 14));
  // The months of a year add up to its length.
  for (int year = 5340; year < 5400; ++year) {
    int total = 0;
    for (int month = 1; month <= (IsHebrewLeapYear(year) ? 13 : 12); ++month) {
      total += HebrewMonthLength(year, month);
    }
    EXPECT_EQ(HebrewYearLength(year), total) << year;
  }
}

// From python3-convertdate's arithmetical Islamic calendar.
TEST(WorldCalendars, IslamicDates) {
  struct Case {
    int islamic_year, month, day;
    Ymd gregorian;
  };
  static const Case kCases[] = {
      {1, 1, 1, {622, 7, 19}},        {991, 1, 1, {1583, 1, 25}},    {1446, 9, 1, {2025, 3, 1}},
      {1446, 10, 1, {2025, 3, 31}},   {1446, 12, 10, {2025, 6, 7}},  {1447, 1, 1, {2025, 6, 27}},
      {1445, 12, 30, {2024, 7, 7}},   {1446, 12, 29, {2025, 6, 26}}, {2892, 1, 1, {3427, 6, 18}},
      {3515, 12, 29, {4032, 11, 15}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.islamic_year);
    EXPECT_EQ(Day(c.gregorian), IslamicDayNumber(c.islamic_year, c.month, c.day));
  }
  EXPECT_EQ(1, WeekdayOfDayNumber(IslamicDayNumber(1, 1, 1)));  // a Friday (Julian 16 July)
  int leap = 0;
  for (int year = 1; year <= 30; ++year) {
    leap += IsIslamicLeapYear(year) ? 1 : 0;
  }
  EXPECT_EQ(11, leap);
  EXPECT_TRUE(IsIslamicLeapYear(2) && IsIslamicLeapYear(29) && !IsIslamicLeapYear(30));
  // 30 Dhu al-Hijjah of a common year is 1 Muharram of the next.
  EXPECT_EQ(IslamicDayNumber(1447, 1, 1), IslamicDayNumber(1446, 12, 30));
}

TEST(WorldCalendars, YearsAndWeekdaysOfDayNumbers) {
  EXPECT_EQ(1583, GregorianYearOf(GregorianDayNumber(1583, 1, 1)));
  EXPECT_EQ(1582, GregorianYearOf(GregorianDayNumber(1583, 1, 1) - 1));
  EXPECT_EQ(2100, GregorianYearOf(GregorianDayNumber(2100, 12, 31)));
  EXPECT_EQ(4100, GregorianYearOf(GregorianDayNumber(4100, 1, 1)));
  EXPECT_EQ(1, WeekdayOfDayNumber(GregorianDayNumber(2026, 12, 25)));  // Friday
  EXPECT_EQ(5, WeekdayOfDayNumber(GregorianDayNumber(1900, 2, 27)));   // Tuesday
  EXPECT_EQ(4, WeekdayOfDayNumber(GregorianDayNumber(2100, 3, 1)));    // Monday
  EXPECT_EQ(2, WeekdayOfDayNumber(GregorianDayNumber(1583, 1, 1)));    // Saturday
}

}  // namespace
}  // namespace feston
