// Tests of the lunisolar calendars, the solar terms and the Persian calendar
// against published tables (tests/calendar/sky_reference.inc).
#include "calendar/sky_calendars.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "calendar/feast_computus.h"

namespace feston {
namespace {

#include "calendar/sky_reference.inc"

using MonthKey = std::tuple<int, int, bool>;  // lunar year, month, leap

std::map<MonthKey, std::int64_t> MonthStarts(SkyCalendar calendar, int first, int last) {
  std::map<MonthKey, std::int64_t> starts;
  for (const LunarMonth& month : LunarMonths(calendar, first, last)) {
    starts[{month.year, month.month, month.leap}] = month.first_day;
  }
  return starts;
}

// Months whose first day the computation puts a day from the published
// table, each for a reason: a new moon within minutes of local midnight,
// which an ephemeris of that time could place on the other day, or a table
// that followed an older computation.
const std::set<MonthKey> kChineseExceptions = {
    {1906, 4, false},   // new moon 23:52 Beijing mean time on the 23rd
    {1933, 6, false},   // new moon 00:03 on 23 July
    {1954, 11, false},  // new moon 20:30 on 25 November; the table has the 26th
    {1956, 11, false},  // new moon 16:12 on 2 December; the table has the 3rd
    {1978, 8, false},   // new moon 00:09 on 3 September
};

TEST(LunarMonths, ChineseMonthsMatchThePublishedTable1901To2098) {
  const std::map<MonthKey, std::int64_t> computed = MonthStarts(SkyCalendar::kChinese, 1901, 2099);
  std::set<MonthKey> differing;
  for (const ChineseYear& year : kChineseYears) {
    std::int64_t first = GregorianDayNumber(year.year, year.month, year.day);
    int place = 0;
    for (int month = 1; month <= 12; ++month) {
      for (const bool leap : {false, true}) {
        if (leap && month != year.leap) {
          continue;
        }
        const MonthKey key{year.year, month, leap};
        const auto found = computed.find(key);
        if (found == computed.end() || found->second != first) {
          differing.insert(key);
        }
        first += (year.lengths >> place & 1) != 0 ? 30 : 29;
        ++place;
      }
    }
  }
  EXPECT_EQ(kChineseExceptions, differing);
}

TEST(LunarMonths, NewYearWhereTheCalendarsDiffer) {
  struct Case {
    SkyCalendar calendar;
    int year, month, day;
    const char* why;
  };
  static const Case kCases[] = {
      {SkyCalendar::kChinese, 1985, 2, 20,
       "China: the 1984 solstice and a new moon both on 22 December"},
      {SkyCalendar::kVietnamese, 1985, 1, 21,
       "Vietnam: in UTC+7 the solstice is on 21 December, before that new moon"},
      {SkyCalendar::kChinese, 2007, 2, 18, "China: new moon 00:14 on the 18th, UTC+8"},
      {SkyCalendar::kVietnamese, 2007, 2, 17, "Vietnam: 23:14 on the 17th, UTC+7"},
      {SkyCalendar::kChinese, 1997, 2, 7, "China: new moon 23:06 on the 7th"},
      {SkyCalendar::kKorean, 1997, 2, 8, "Korea: 00:06 on the 8th, UTC+9"},
      {SkyCalendar::kChinese, 2026, 2, 17, "the Year of the Horse"},
      {SkyCalendar::kKorean, 2026, 2, 17, "Seollal"},
      {SkyCalendar::kVietnamese, 2026, 2, 17, "Tet"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::map<MonthKey, std::int64_t> starts = MonthStarts(c.calendar, c.year, c.year);
    const auto found = starts.find({c.year, 1, false});
    ASSERT_NE(found, starts.end());
    EXPECT_EQ(GregorianDayNumber(c.year, c.month, c.day), found->second);
  }
}

TEST(LunarMonths, EveryYearHasTwelveMonthsAndAtMostOneLeapMonth) {
  std::map<int, int> months;
  std::map<int, int> leaps;
  for (const LunarMonth& month : LunarMonths(SkyCalendar::kKorean, 1900, 2100)) {
    ++months[month.year];
    leaps[month.year] += month.leap ? 1 : 0;
  }
  for (int year = 1900; year <= 2099; ++year) {
    SCOPED_TRACE(year);
    EXPECT_EQ(12 + leaps[year], months[year]);
    EXPECT_LE(leaps[year], 1);
  }
}

// Solar terms within a few minutes of local midnight, which either day may hold.
bool NearMidnight(int year, int month) {
  return (year == 1917 && month == 9) || (year == 1927 && month == 3) ||
         (year == 2051 && month == 3) || (year == 2084 && month == 3);
}

void ExpectTermDay(SkyCalendar calendar, int year, int term, int month, int day) {
  SCOPED_TRACE(testing::Message() << "year " << year << " term " << term);
  const std::int64_t computed = SolarTermDay(calendar, year, term);
  const std::int64_t expected = GregorianDayNumber(year, month, day);
  if (NearMidnight(year, month)) {
    EXPECT_LE(std::abs(computed - expected), 1);
  } else {
    EXPECT_EQ(expected, computed);
  }
}

TEST(SolarTermDay, EquinoxesAndQingmingMatchTheEphemeris1901To2100) {
  for (const TermYear& year : kTermYears) {
    ExpectTermDay(SkyCalendar::kChinese, year.year, 4, 3, year.march);
    ExpectTermDay(SkyCalendar::kChinese, year.year, 5, 4, year.qingming);
    ExpectTermDay(SkyCalendar::kChinese, year.year, 16, 9, year.september);
    ExpectTermDay(SkyCalendar::kJapanese, year.year, 4, 3, year.march_jp);
    ExpectTermDay(SkyCalendar::kJapanese, year.year, 16, 9, year.september_jp);
  }
}

TEST(SolarTermDay, TheTermsOfOneYearInOrder) {
  // 2026 in China: Lichun 4 February ... the two January terms of 2026.
  EXPECT_EQ(GregorianDayNumber(2026, 2, 4), SolarTermDay(SkyCalendar::kChinese, 2026, 1));
  EXPECT_EQ(GregorianDayNumber(2026, 6, 21), SolarTermDay(SkyCalendar::kChinese, 2026, 10));
  EXPECT_EQ(GregorianDayNumber(2026, 12, 22), SolarTermDay(SkyCalendar::kChinese, 2026, 22));
  EXPECT_EQ(GregorianDayNumber(2026, 1, 5), SolarTermDay(SkyCalendar::kChinese, 2026, 23));
  EXPECT_EQ(GregorianDayNumber(2026, 1, 20), SolarTermDay(SkyCalendar::kChinese, 2026, 24));
}

TEST(PersianNewYear, MatchesThePublishedCalendar1925To2100) {
  for (const NowruzYear& year : kNowruzYears) {
    SCOPED_TRACE(year.persian_year);
    EXPECT_EQ(GregorianDayNumber(year.persian_year + 621, 3, year.march_day),
              PersianNewYear(year.persian_year));
  }
}

TEST(PersianDayNumber, MonthsOfThirtyOneThenThirtyDays) {
  // 1405 begins on 21 March 2026.
  EXPECT_EQ(GregorianDayNumber(2026, 3, 21), PersianDayNumber(1405, 1, 1));
  EXPECT_EQ(GregorianDayNumber(2026, 4, 2), PersianDayNumber(1405, 1, 13));   // Nature Day
  EXPECT_EQ(GregorianDayNumber(2026, 9, 22), PersianDayNumber(1405, 6, 31));  // last of the 31s
  EXPECT_EQ(GregorianDayNumber(2026, 9, 23), PersianDayNumber(1405, 7, 1));
  EXPECT_EQ(GregorianDayNumber(2026, 9, 23), PersianDayNumber(1405, 6, 32));  // counts on
}

}  // namespace
}  // namespace feston
