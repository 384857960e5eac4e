// Tests of the year-list entries of the rule types dated by the sky. The
// lunisolar dates are those of python3-lunardate (a published Chinese table)
// where the calendars agree; the equinoxes and Qingming those of the
// published almanacs; Nowruz that of the Iranian calendar.
#include "calendar/sky_record_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "calendar/world_rules.h"
#include "calendar/year_list.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

using Dates = std::vector<MonthDay>;

HolidayRecord Rule(int type, int month, int day, int offset, int calendar) {
  return MakeRecord("Rule", "R.ANS", type, month, day, offset, calendar);
}

// The dates go through the same dispatch the year list uses.
TEST(SkyRecordRules, DatesInTheCurrentYear) {
  struct Case {
    const char* what;
    HolidayRecord record;
    int year;
    Dates dates;
  };
  const Case kCases[] = {
      {"Lunar New Year", Rule(12, 1, 1, 0, 0), 2024, {{2, 10}}},
      {"Lunar New Year", Rule(12, 1, 1, 0, 0), 2025, {{1, 29}}},
      {"Lunar New Year's Eve", Rule(12, 1, 1, -1, 0), 2025, {{1, 28}}},
      {"Mid-Autumn", Rule(12, 8, 15, 0, 0), 2024, {{9, 17}}},
      {"Mid-Autumn", Rule(12, 8, 15, 0, 0), 2025, {{10, 6}}},
      {"the leap sixth month of 2025", Rule(12, 106, 1, 0, 0), 2025, {{7, 25}}},
      {"2024 has no leap sixth month", Rule(12, 106, 1, 0, 0), 2024, {}},
      {"Seollal's eve", Rule(12, 1, 1, -1, 1), 2026, {{2, 16}}},
      {"Tet 2007 a day before the Chinese New Year", Rule(12, 1, 1, 0, 2), 2007, {{2, 17}}},
      {"Chinese New Year 2007", Rule(12, 1, 1, 0, 0), 2007, {{2, 18}}},
      {"20th of month 11 twice in 2024", Rule(12, 11, 20, 0, 0), 2024, {{1, 1}, {12, 20}}},
      {"Lunar New Year +340 carried into the next year", Rule(12, 1, 1, 340, 0), 2025, {{1, 15}}},
      {"Qingming", Rule(13, 5, 0, 0, 0), 2025, {{4, 4}}},
      {"Qingming", Rule(13, 5, 0, 0, 0), 2024, {{4, 4}}},
      {"Japanese Vernal Equinox Day", Rule(13, 4, 0, 0, 3), 2025, {{3, 20}}},
      {"Japanese Autumnal Equinox Day", Rule(13, 16, 0, 0, 3), 2024, {{9, 22}}},
      {"Japanese Autumnal Equinox Day", Rule(13, 16, 0, 0, 3), 2025, {{9, 23}}},
      {"Nowruz, equinox before noon in Tehran", Rule(14, 1, 1, 0, 0), 2024, {{3, 20}}},
      {"Nowruz, equinox after noon in Tehran", Rule(14, 1, 1, 0, 0), 2025, {{3, 21}}},
      {"Sizdah Be-dar", Rule(14, 1, 13, 0, 0), 2025, {{4, 2}}},
      {"Nowruz -80 carried back into the year before", Rule(14, 1, 1, -80, 0), 2024, {{12, 31}}},
      {"before the years served", Rule(12, 1, 1, 0, 0), 1899, {}},
      {"after the years served", Rule(14, 1, 1, 0, 0), 2101, {}},
      {"no lunar month 13", Rule(12, 13, 1, 0, 0), 2025, {}},
      {"no leap month 113", Rule(12, 113, 1, 0, 0), 2025, {}},
      {"lunar day 31", Rule(12, 1, 31, 0, 0), 2025, {}},
      {"no lunisolar calendar 3", Rule(12, 1, 1, 0, 3), 2025, {}},
      {"no solar term 25", Rule(13, 25, 0, 0, 0), 2025, {}},
      {"no calendar 4 for the terms", Rule(13, 4, 0, 0, 4), 2025, {}},
      {"no Persian month 0", Rule(14, 0, 1, 0, 0), 2025, {}},
      {"Persian day 32", Rule(14, 1, 32, 0, 0), 2025, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.what << " in " << c.year);
    EXPECT_EQ(c.dates, WorldRuleDates(c.record, c.year));
  }
}

TEST(SkyRecordRules, ProblemsNameTheWordOutOfRange) {
  struct Problem {
    HolidayRecord record;
    const char* expected;  // "" for none
  };
  const Problem kProblems[] = {
      {Rule(12, 112, 30, 0, 2), ""},
      {Rule(12, 100, 1, 0, 0), "month 100 is no lunar month"},
      {Rule(12, 1, 0, 0, 0), "day 0"},
      {Rule(12, 1, 1, 0, -1), "calendar -1"},
      {Rule(13, 24, 0, 5, 3), ""},
      {Rule(13, 0, 0, 0, 0), "solar term 0"},
      {Rule(13, 5, 0, 0, 4), "calendar 4"},
      {Rule(14, 12, 31, 0, 0), ""},
      {Rule(14, 13, 1, 0, 0), "month 13 is no Persian month"},
      {Rule(14, 1, 32, 0, 0), "day 32"},
  };
  for (const Problem& p : kProblems) {
    const std::string problem = WorldRuleProblem(p.record);
    SCOPED_TRACE(problem);
    EXPECT_TRUE(IsWorldRuleType(p.record.rule_type));
    if (*p.expected == '\0') {
      EXPECT_EQ("", problem);
    } else {
      EXPECT_NE(std::string::npos, problem.find(p.expected));
    }
  }
}

// The entries stand at the record's place with its name, screen and state;
// a word out of range gives none and the run goes on.
TEST(SkyRecordRules, BuildYearListAddsTheirEntries) {
  auto run = std::make_unique<RunState>();
  run->today.year = 2025;
  run->record_table[1] = MakeRecord("Default", "D.ANS", 0, 5);
  run->record_table[2] = MakeRecord("Nowruz", "NOWRUZ.ANS", 14, 1, 1, 0, 0, 1);
  run->record_table[3] = MakeRecord("Bad term", "B.ANS", 13, 30, 0);
  run->record_table[4] = MakeRecord("Lunar New Year", "LNY.ANS", 12, 1, 1);
  run->record_table[5] = MakeRecord("Autumn equinox", "AUT.ANS", 13, 16, 0, 0, 3);
  run->record_table[1].month = 5;
  BuildYearList(*run);
  ASSERT_EQ(3, run->year_count);
  EXPECT_EQ(3, run->year_list[1].month);
  EXPECT_EQ(21, run->year_list[1].day);
  EXPECT_EQ(Field("Nowruz", kNameWidth), run->year_list[1].name);
  EXPECT_EQ(Field("NOWRUZ.ANS", kScreenFileWidth), run->year_list[1].screen_file);
  EXPECT_EQ(1, run->year_list[1].state);
  EXPECT_EQ(1, run->year_list[2].month);
  EXPECT_EQ(29, run->year_list[2].day);
  EXPECT_EQ(Field("LNY.ANS", kScreenFileWidth), run->year_list[2].screen_file);
  EXPECT_EQ(9, run->year_list[3].month);
  EXPECT_EQ(23, run->year_list[3].day);
}

}  // namespace
}  // namespace feston
