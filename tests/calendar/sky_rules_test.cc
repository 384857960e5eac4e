// Tests of the dates the sky rules give in one year.
#include "calendar/sky_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace feston {
namespace {

std::vector<MonthDay> Dates(const RuleDates& found) {
  return {found.dates.begin(), found.dates.begin() + found.count};
}

using Days = std::vector<MonthDay>;

TEST(LunisolarRuleDates, KnownDates) {
  struct Case {
    int year, month, day, offset, calendar;
    Days expected;
    const char* why;
  };
  const Case kCases[] = {
      {2026, 1, 1, 0, 0, {{2, 17}}, "Lunar New Year"},
      {2026, 8, 15, 0, 0, {{9, 25}}, "Mid-Autumn Festival"},
      {2026, 5, 5, 0, 0, {{6, 19}}, "Dragon Boat Festival"},
      {2026, 1, 1, -1, 1, {{2, 16}}, "Seollal's eve"},
      {2026, 4, 8, 0, 1, {{5, 24}}, "Buddha's Birthday in Korea"},
      {2023, 102, 1, 0, 0, {{3, 22}}, "the leap second month of 2023"},
      {2026, 102, 1, 0, 0, {}, "2026 has no leap second month"},
      {2026, 1, 1, -60, 0, {{12, 8}}, "an offset carries the 2027 New Year into 2026"},
      {2026, 2, 30, 0, 0, {{4, 17}}, "month 2 of 2026 has 29 days: day 30 is the 1st of month 3"},
      {2026, 13, 1, 0, 0, {}, "no month 13"},
      {2026, 1, 0, 0, 0, {}, "day 0"},
      {2026, 1, 31, 0, 0, {}, "day 31"},
      {2026, 1, 1, 0, 3, {}, "no lunisolar calendar 3"},
      {1899, 1, 1, 0, 0, {}, "before the years served"},
      {2101, 1, 1, 0, 0, {}, "after the years served"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.expected, Dates(LunisolarRuleDates(c.year, c.month, c.day, c.offset, c.calendar)));
  }
}

TEST(LunisolarRuleDates, TwiceInOneGregorianYear) {
  // A month 12 that begins in early January can be followed, a lunar year of
  // 354 days later, by the next month 12 in late December of the same year.
  int twice = 0;
  for (int year = 2000; year <= 2060 && twice == 0; ++year) {
    if (LunisolarRuleDates(year, 12, 1, 0, 0).count == 2) {
      twice = year;
    }
  }
  ASSERT_NE(0, twice);
  const RuleDates found = LunisolarRuleDates(twice, 12, 1, 0, 0);
  EXPECT_EQ(1, found.dates[0].month);
  EXPECT_EQ(12, found.dates[1].month);
}

TEST(SolarTermRuleDates, KnownDates) {
  struct Case {
    int year, term, offset, calendar;
    Days expected;
    const char* why;
  };
  const Case kCases[] = {
      {2026, 5, 0, 0, {{4, 5}}, "Qingming"},
      {2026, 4, 0, 3, {{3, 20}}, "Vernal Equinox Day in Japan"},
      {2026, 16, 0, 3, {{9, 23}}, "Autumnal Equinox Day in Japan"},
      {2026, 22, 0, 0, {{12, 22}}, "Dongzhi"},
      {2026, 24, -20, 0, {{12, 31}}, "Dahan of 2027 moved back into 2026"},
      {2026, 25, 0, 0, {}, "no term 25"},
      {2026, 5, 0, 4, {}, "no calendar 4"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.expected, Dates(SolarTermRuleDates(c.year, c.term, c.offset, c.calendar)));
  }
}

TEST(PersianRuleDates, KnownDates) {
  struct Case {
    int year, month, day, offset;
    Days expected;
    const char* why;
  };
  const Case kCases[] = {
      {2026, 1, 1, 0, {{3, 21}}, "Nowruz"},
      {2026, 1, 13, 0, {{4, 2}}, "Nature Day"},
      {2026, 3, 14, 0, {{6, 4}}, "Death of Khomeini"},
      {2026, 11, 22, 0, {{2, 11}}, "Revolution Day"},
      {2026, 1, 1, -1, {{3, 20}}, "the eve of Nowruz"},
      {2026, 13, 1, 0, {}, "no month 13"},
      {2026, 1, 32, 0, {}, "day 32"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.expected, Dates(PersianRuleDates(c.year, c.month, c.day, c.offset)));
  }
}

}  // namespace
}  // namespace feston
