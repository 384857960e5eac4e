// Tests of the computed feast dates: the Gregorian day count, Easter and the
// Hebrew calendar.
#include "calendar/feast_computus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace feston {

std::ostream& operator<<(std::ostream& out, const MonthDay& date) {
  return out << date.month << "/" << date.day;
}

namespace {

// The fourteen feasts of 2021 to 2030, computed independently of this code.
TEST(ComputeFeastDates, Vectors2021To2030) {
  struct Case {
    int year;
    MonthDay dates[kFeastsPerYear];
  };
  // clang-format off
  static const Case kCases[] = {
    {2021, {{2,16}, {2,17}, {3,28}, {3,28}, {4, 1}, {4, 2}, {4, 4}, {5, 9}, {5,13}, {5,23}, {5,30}, { 9, 7}, { 9,16}, {11,29}}},
    {2022, {{3, 1}, {3, 2}, {4,10}, {4,16}, {4,14}, {4,15}, {4,17}, {5,22}, {5,26}, {6, 5}, {6,12}, { 9,26}, {10, 5}, {12,19}}},
    {2023, {{2,21}, {2,22}, {4, 2}, {4, 6}, {4, 6}, {4, 7}, {4, 9}, {5,14}, {5,18}, {5,28}, {6, 4}, { 9,16}, { 9,25}, {12, 8}}},
    {2024, {{2,13}, {2,14}, {3,24}, {4,23}, {3,28}, {3,29}, {3,31}, {5, 5}, {5, 9}, {5,19}, {5,26}, {10, 3}, {10,12}, {12,26}}},
    {2025, {{3, 4}, {3, 5}, {4,13}, {4,13}, {4,17}, {4,18}, {4,20}, {5,25}, {5,29}, {6, 8}, {6,15}, { 9,23}, {10, 2}, {12,15}}},
    {2026, {{2,17}, {2,18}, {3,29}, {4, 2}, {4, 2}, {4, 3}, {4, 5}, {5,10}, {5,14}, {5,24}, {5,31}, { 9,12}, { 9,21}, {12, 5}}},
    {2027, {{2, 9}, {2,10}, {3,21}, {4,22}, {3,25}, {3,26}, {3,28}, {5, 2}, {5, 6}, {5,16}, {5,23}, {10, 2}, {10,11}, {12,25}}},
    {2028, {{2,29}, {3, 1}, {4, 9}, {4,11}, {4,13}, {4,14}, {4,16}, {5,21}, {5,25}, {6, 4}, {6,11}, { 9,21}, { 9,30}, {12,13}}},
    {2029, {{2,13}, {2,14}, {3,25}, {3,31}, {3,29}, {3,30}, {4, 1}, {5, 6}, {5,10}, {5,20}, {5,27}, { 9,10}, { 9,19}, {12, 2}}},
    {2030, {{3, 5}, {3, 6}, {4,14}, {4,18}, {4,18}, {4,19}, {4,21}, {5,26}, {5,30}, {6, 9}, {6,16}, { 9,28}, {10, 7}, {12,21}}},
  };
  // clang-format on
  for (const Case& c : kCases) {
    const auto dates = ComputeFeastDates(c.year);
    for (int k = 0; k < kFeastsPerYear; ++k) {
      SCOPED_TRACE(testing::Message() << c.year << " feast " << k + 1);
      EXPECT_EQ(c.dates[k], dates[k]);
    }
  }
}

TEST(ComputeFeastDates, CenturyYearsUseTheGregorianLeapRule) {
  // With every fourth year a leap year, 1900 and 2100 would get a 29th of
  // February and the days 47 and 46 before Easter would come out a day late.
  struct Case {
    int year;
    MonthDay shrove, ash, easter;
  };
  static const Case kCases[] = {
      {1900, {2, 27}, {2, 28}, {4, 15}},
      {2100, {2, 9}, {2, 10}, {3, 28}},
      {2000, {3, 7}, {3, 8}, {4, 23}},  // a leap century
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    const auto dates = ComputeFeastDates(c.year);
    EXPECT_EQ(c.shrove, dates[0]);
    EXPECT_EQ(c.ash, dates[1]);
    EXPECT_EQ(c.easter, dates[6]);
  }
}

TEST(ComputeFeastDates, HanukkahSlippingIntoJanuaryLeavesTheYearUndated) {
  // 25 Kislev 6792 falls on 1 January 3032, and 25 Kislev 6791 fell in
  // December 3030: 3031 has no first day of Hanukkah.
  EXPECT_EQ(MonthDay{}, ComputeFeastDates(3031)[13]);
  EXPECT_EQ((MonthDay{12, 13}), ComputeFeastDates(3030)[13]);
  EXPECT_EQ(12, ComputeFeastDates(3032)[13].month);
  for (int year = kFirstComputedYear; year <= 3030; ++year) {
    ASSERT_NE(0, ComputeFeastDates(year)[13].month) << year;
  }
}

TEST(GregorianDayNumber, KnownDays) {
  EXPECT_EQ(1, GregorianDayNumber(1, 1, 1));
  EXPECT_EQ(719163, GregorianDayNumber(1970, 1, 1));
  EXPECT_EQ(730179, GregorianDayNumber(2000, 2, 29));
  EXPECT_EQ(GregorianDayNumber(1900, 3, 1), GregorianDayNumber(1900, 2, 28) + 1);
  EXPECT_EQ(GregorianDayNumber(2000, 3, 1), GregorianDayNumber(2000, 2, 28) + 2);
}

TEST(IsGregorianLeapYear, CenturyRule) {
  struct Case {
    int year;
    bool leap;
  };
  static const Case kCases[] = {{1600, true}, {1700, false}, {1900, false}, {1996, true},
                                {2000, true}, {2023, false}, {2024, true},  {2100, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(c.leap, IsGregorianLeapYear(c.year));
  }
}

TEST(MonthDayInYear, RoundTripsEveryDayOfTheComputedYears) {
  std::int64_t number = GregorianDayNumber(kFirstComputedYear, 1, 1);
  for (int year = kFirstComputedYear; year <= kLastComputedYear; ++year) {
    ASSERT_EQ(MonthDay{}, MonthDayInYear(year, number - 1)) << year;
    const int length = IsGregorianLeapYear(year) ? 366 : 365;
    for (int i = 0; i < length; ++i, ++number) {
      const MonthDay date = MonthDayInYear(year, number);
      ASSERT_NE(0, date.month) << year << " day " << i + 1;
      ASSERT_EQ(number, GregorianDayNumber(year, date.month, date.day)) << year;
    }
    ASSERT_EQ(MonthDay{}, MonthDayInYear(year, number)) << year;
  }
}

TEST(EasterSunday, KnownDates) {
  struct Case {
    int year;
    MonthDay easter;
  };
  static const Case kCases[] = {
      {1583, {4, 10}}, {1818, {3, 22}}, {1886, {4, 25}}, {1943, {4, 25}},
      {1961, {4, 2}},  {2019, {4, 21}}, {2038, {4, 25}}, {2285, {3, 22}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(c.easter, EasterSunday(c.year));
  }
}

TEST(EasterSunday, ASundayFrom22MarchTo25April) {
  for (int year = kFirstComputedYear; year <= kLastComputedYear; ++year) {
    const MonthDay easter = EasterSunday(year);
    // Day 1 of the count is a Monday, so Sundays are the multiples of 7.
    ASSERT_EQ(0, GregorianDayNumber(year, easter.month, easter.day) % 7) << year;
    const int key = easter.month * 100 + easter.day;
    ASSERT_GE(key, 322) << year;
    ASSERT_LE(key, 425) << year;
  }
}

TEST(HebrewNewYear, KnownDatesAndEachPostponement) {
  struct Case {
    int hebrew_year, year;
    MonthDay rosh_hashanah;
    const char* why;
  };
  static const Case kCases[] = {
      {5700, 1939, {9, 14}, "a Thursday"},
      {5756, 1995, {9, 25}, "molad after noon: the next day"},
      {5760, 1999, {9, 11}, "molad after noon"},
      {5761, 2000, {9, 30}, "after noon, then not on a Friday"},
      {5766, 2005, {10, 4}, "Monday molad late after a leap year: Tuesday"},
      {5784, 2023, {9, 16}, "not on a Friday: Saturday"},
      {5786, 2025, {9, 23}, "molad after noon"},
      {5787, 2026, {9, 12}, "Rosh Hashanah 2026"},
      {5789, 2028, {9, 21}, "Tuesday molad late in a common year: Thursday"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.rosh_hashanah, MonthDayInYear(c.year, HebrewNewYear(c.hebrew_year)));
  }
}

TEST(HebrewNewYear, Passover2027) {
  // 15 Nisan 5787 is 163 days before 1 Tishrei 5788.
  EXPECT_EQ((MonthDay{4, 22}), ComputeFeastDates(2027)[3]);
  EXPECT_EQ((MonthDay{4, 22}), MonthDayInYear(2027, HebrewNewYear(5788) - 163));
}

TEST(HebrewYearLength, AroundALeapYear) {
  // 5784 (2023-24) has thirteen months; the years either side have twelve.
  // 5783 and 5785 are complete years, with a 30-day Heshvan.
  struct Case {
    int hebrew_year;
    bool leap;
    int length;
    MonthDay hanukkah;
    int year;
  };
  static const Case kCases[] = {
      {5783, false, 355, {12, 19}, 2022},
      {5784, true, 383, {12, 8}, 2023},
      {5785, false, 355, {12, 26}, 2024},
      {5786, false, 354, {12, 15}, 2025},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.hebrew_year);
    EXPECT_EQ(c.leap, IsHebrewLeapYear(c.hebrew_year));
    EXPECT_EQ(c.length, HebrewYearLength(c.hebrew_year));
    EXPECT_EQ(c.hanukkah, ComputeFeastDates(c.year)[13]);
  }
  // With a 29-day Heshvan, 25 Kislev 5785 would have been 25 December.
  EXPECT_EQ((MonthDay{12, 25}), MonthDayInYear(2024, HebrewNewYear(5785) + 30 + 29 + 24));
}

TEST(HebrewYearLength, OnlyTheSixLengths) {
  // Without the two postponements for Tuesday and Monday moladot, common
  // years of 356 days and leap years of 382 would appear.
  for (int hebrew_year = kFirstComputedYear + 3760; hebrew_year <= kLastComputedYear + 3761;
       ++hebrew_year) {
    const int length = HebrewYearLength(hebrew_year);
    if (IsHebrewLeapYear(hebrew_year)) {
      ASSERT_TRUE(length >= 383 && length <= 385) << hebrew_year << ": " << length;
    } else {
      ASSERT_TRUE(length >= 353 && length <= 355) << hebrew_year << ": " << length;
    }
    // Rosh Hashanah never falls on a Sunday, Wednesday or Friday.
    const std::int64_t weekday = HebrewNewYear(hebrew_year) % 7;  // 0 Sunday
    ASSERT_TRUE(weekday != 0 && weekday != 3 && weekday != 5) << hebrew_year;
  }
}

// The same calendar as Dershowitz and Reingold write it: the day count from
// the molad shifted by six hours, with the postponements folded into a weekday
// test and a correction by the neighbouring years' lengths.
std::int64_t ElapsedDays(int hebrew_year) {
  const std::int64_t months = (235 * static_cast<std::int64_t>(hebrew_year) - 234) / 19;
  const std::int64_t parts = 12084 + 13753 * months;
  std::int64_t days = 29 * months + parts / 25920;
  if ((3 * (days + 1)) % 7 < 3) {
    ++days;
  }
  return days;
}

std::int64_t ReferenceNewYear(int hebrew_year) {
  const std::int64_t before = ElapsedDays(hebrew_year - 1);
  const std::int64_t now = ElapsedDays(hebrew_year);
  const std::int64_t after = ElapsedDays(hebrew_year + 1);
  int correction = 0;
  if (after - now == 356) {
    correction = 2;
  } else if (now - before == 382) {
    correction = 1;
  }
  return -1373427 + now + correction;
}

TEST(HebrewNewYear, AgreesWithTheReferenceArithmetic) {
  for (int hebrew_year = kFirstComputedYear + 3760; hebrew_year <= kLastComputedYear + 3762;
       ++hebrew_year) {
    ASSERT_EQ(ReferenceNewYear(hebrew_year), HebrewNewYear(hebrew_year)) << hebrew_year;
  }
}

}  // namespace
}  // namespace feston
