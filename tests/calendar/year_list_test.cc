// Tests of dating the database rules for the current year.
#include "calendar/year_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

struct Expected {
  int month, day;
  const char* name;
  int state = kStateOn;
};

class YearListTest : public ::testing::Test {
 protected:
  YearListTest() : run(std::make_unique<RunState>()) {}

  // Puts `records` in the table as records 1, 2, ..., with the count in record 1.
  void Load(int year, std::vector<HolidayRecord> records) {
    run->today.year = static_cast<std::int16_t>(year);
    for (std::size_t i = 0; i < records.size() && i < kRecordCapacity; ++i) {
      run->record_table[i + 1] = records[i];
    }
    run->record_table[1].month = static_cast<std::int16_t>(records.size());
  }

  void ExpectYearList(const std::vector<Expected>& expected) {
    ASSERT_EQ(static_cast<int>(expected.size()), run->year_count);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const HolidayEntry& entry = run->year_list[i + 1];
      SCOPED_TRACE(testing::Message() << "entry " << i + 1 << ": " << expected[i].name);
      EXPECT_EQ(Field(expected[i].name, kNameWidth), entry.name);
      EXPECT_EQ(expected[i].month, entry.month);
      EXPECT_EQ(expected[i].day, entry.day);
      EXPECT_EQ(expected[i].state, entry.state);
    }
  }

  // The date AddFixedDate gives month/day + offset in `year`.
  HolidayEntry FixedDate(int year, int month, int day, int offset) {
    run->today.year = static_cast<std::int16_t>(year);
    run->year_count = 0;
    AddFixedDate(*run, MakeRecord("Fixed", "FIXED.ANS", RuleFixedDate, month, day, offset));
    EXPECT_EQ(1, run->year_count);
    return run->year_list[1];
  }

  HolidayEntry WeekdayInMonth(int year, int month, int weekday, int week, int offset = 0) {
    run->today.year = static_cast<std::int16_t>(year);
    run->year_count = 0;
    AddWeekdayInMonth(
        *run, MakeRecord("Weekday", "WEEK.ANS", RuleWeekdayInMonth, month, weekday, week, offset));
    EXPECT_EQ(1, run->year_count);
    return run->year_list[1];
  }

  std::unique_ptr<RunState> run;
};

TEST_F(YearListTest, FixedDateMonthRolls) {
  struct Case {
    int year, month, day, offset, want_month, want_day;
    const char* why;
  };
  static const Case kCases[] = {
      {1997, 12, 25, 0, 12, 25, "no roll"},
      {1997, 12, 31, 1, 1, 1, "past December into January"},
      {1997, 1, 1, -1, 12, 31, "before January into December"},
      {1997, 2, 1, -1, 1, 31, "rolled back, not forward again"},
      {1997, 4, 1, -1, 3, 31, "rolled back into a 31-day month"},
      {1997, 3, 1, -1, 2, 28, "back into a 28-day February"},
      {1996, 3, 1, -1, 2, 29, "back into a 29-day February"},
      {2100, 3, 1, -1, 2, 29, "every fourth year has a 29th of February here"},
      {1997, 4, 31, 0, 5, 1, "a day past the month's end"},
      {1997, 1, 1, 60, 3, 2, "two steps forward over a 28-day February"},
      {1996, 1, 1, 60, 3, 1, "two steps forward over a 29-day February"},
      {1996, 1, 1, 90, 3, 31, "two steps reach the 31st of March"},
      {1997, 1, 1, 90, 3, 32, "no third step: left beyond the month's end"},
      {1997, 3, 1, -40, 2, -11, "one step back only: left below 1"},
      {1997, 13, 5, 0, 1, 5, "month 13 has no days: it rolls to January"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const HolidayEntry entry = FixedDate(c.year, c.month, c.day, c.offset);
    EXPECT_EQ(c.want_month, entry.month);
    EXPECT_EQ(c.want_day, entry.day);
  }
}

TEST_F(YearListTest, WeekdayInMonth1993) {
  struct Case {
    int month, weekday, week, offset, want_month, want_day;
    const char* why;
  };
  static const Case kCases[] = {
      {5, 3, 2, 0, 5, 9, "second Sunday of May"},
      {5, 4, 5, 0, 5, 31, "last Monday of May is its last day"},
      {5, 1, 5, 0, 5, 28, "last Friday of May, three days before the end"},
      {11, 7, 4, 1, 11, 26, "the day after the fourth Thursday of November"},
      {9, 4, 1, 0, 9, 6, "first Monday of September"},
      {1, 1, 1, 0, 1, 1, "week 1 when the 1st is the wanted weekday"},
      {1, 7, 1, 0, 1, 7, "first Thursday: six days on from the 1st"},
      {9, 4, 0, 0, 9, 6, "week 0 is dated in the first week"},
      {9, 4, 6, 0, 9, 6, "week 6 is dated in the first week"},
      {9, 4, -2, 0, 9, 6, "a negative week is dated in the first week"},
      {11, 7, 4, 10, 12, 5, "an offset past the month's end rolls forward"},
      {3, 4, 1, -3, 2, 26, "an offset before the 1st rolls back"},
      {12, 5, 5, 7, 1, 4, "last Tuesday of December and a week rolls into January"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const HolidayEntry entry = WeekdayInMonth(1993, c.month, c.weekday, c.week, c.offset);
    EXPECT_EQ(c.want_month, entry.month);
    EXPECT_EQ(c.want_day, entry.day);
  }
}

TEST_F(YearListTest, EntryKeepsRecordFields) {
  run->today.year = 1993;
  const HolidayRecord record = MakeRecord("Off day", "OFF.ANS", RuleFixedDate, 7, 4, 0, 0, 1);
  AddFixedDate(*run, record);
  ASSERT_EQ(1, run->year_count);
  EXPECT_EQ(record.name, run->year_list[1].name);
  EXPECT_EQ(record.screen_file, run->year_list[1].screen_file);
  EXPECT_EQ(1, run->year_list[1].state);
}

TEST_F(YearListTest, PoolScreenGoesToDefaultPoolOnly) {
  Load(1993,
       {MakeRecord("Header", "HEADER.ANS", 0),
        MakeRecord("New Year", "NEWYEAR.ANS", RuleFixedDate, 1, 1),
        MakeRecord("Pool one", "POOL1.ANS", RulePoolScreen, 0, 0, 0, 0, 1),
        MakeRecord("Nothing", "ZERO.ANS", 0, 3, 3), MakeRecord("Nothing", "FIVE.ANS", 5, 3, 3),
        MakeRecord("Pool two", "POOL2.ANS", RulePoolScreen)});
  BuildYearList(*run);
  ExpectYearList({{1, 1, "New Year"}});
  ASSERT_EQ(2, run->pool_count);
  EXPECT_EQ(Field("Pool one", kNameWidth), run->default_pool[1].name);
  EXPECT_EQ(Field("POOL1.ANS", kScreenFileWidth), run->default_pool[1].screen_file);
  EXPECT_EQ(1, run->default_pool[1].state);
  EXPECT_EQ(Field("Pool two", kNameWidth), run->default_pool[2].name);
}

TEST_F(YearListTest, WeekdayRuleWithMonthZeroRaises5) {
  Load(1993, {MakeRecord("Header", "HEADER.ANS", 0),
              MakeRecord("New Year", "NEWYEAR.ANS", RuleFixedDate, 1, 1),
              MakeRecord("Broken", "BROKEN.ANS", RuleWeekdayInMonth, 0, 3, 2),
              MakeRecord("Christmas", "XMAS.ANS", RuleFixedDate, 12, 25)});
  EXPECT_EQ("FESTON.DAT record 3 (Broken): a weekday rule in month 0",
            ExpectFailure(ErrIllegalCall, [&] { BuildYearList(*run); }));
  // The run ends at the broken record: the records after it are never dated.
  ExpectYearList({{1, 1, "New Year"}});
}

TEST_F(YearListTest, FixedDateWithMonthZeroIsDatedMechanically) {
  // Month 0 has no days, so the day steps on through month 0 into January.
  const HolidayEntry entry = FixedDate(1993, 0, 5, 0);
  EXPECT_EQ(1, entry.month);
  EXPECT_EQ(5, entry.day);
}

TEST_F(YearListTest, CountBelowOneEvaluatesNothing) {
  for (int count : {0, -3}) {
    SCOPED_TRACE(count);
    Load(1993, {MakeRecord("New Year", "NEWYEAR.ANS", RuleFixedDate, 1, 1),
                MakeRecord("Pool", "POOL.ANS", RulePoolScreen)});
    run->record_table[1].month = static_cast<std::int16_t>(count);
    run->year_count = 7;
    run->pool_count = 7;
    BuildYearList(*run);
    EXPECT_EQ(0, run->year_count);
    EXPECT_EQ(0, run->pool_count);
  }
}

TEST_F(YearListTest, RecordOneIsARuleToo) {
  // Record 1's month word is the count, so as a fixed date it is dated in
  // "month" 2, the number of records.
  Load(1993, {MakeRecord("Count", "COUNT.ANS", RuleFixedDate, 0, 14),
              MakeRecord("Christmas", "XMAS.ANS", RuleFixedDate, 12, 25)});
  BuildYearList(*run);
  ExpectYearList({{2, 14, "Count"}, {12, 25, "Christmas"}});
}

// A small database with a rule of every kind: fixed dates (one rolled back
// into February), weekday rules, a pool screen, an ignored record, Friday the
// 13th at record 74, the late-April Wednesday at record 225 and seven feast
// templates. The rest of the 226 records are of rule type 0 and take no part.
std::vector<HolidayRecord> SmallDatabase() {
  std::vector<HolidayRecord> records(226, MakeRecord("", "", 0));
  // Record 1 carries the record count in its month word, so it is the pool screen.
  records[0] = MakeRecord("Default", "DEFAULT.ANS", RulePoolScreen);
  records[1] = MakeRecord("Mother's Day", "MOTHER.ANS", RuleWeekdayInMonth, 5, 3, 2);
  records[2] = MakeRecord("Memorial Day", "MEMORIAL.ANS", RuleWeekdayInMonth, 5, 4, 5, 0, 1);
  records[3] = MakeRecord("Thanksgiving", "TURKEY.ANS", RuleWeekdayInMonth, 11, 7, 4);
  records[4] = MakeRecord("Black Friday", "SHOP.ANS", RuleWeekdayInMonth, 11, 7, 4, 1);
  records[5] = MakeRecord("New Year's Day", "NEWYEAR.ANS", RuleFixedDate, 1, 1);
  const char* const kFeasts[] = {"Shrove Tuesday",  "Ash Wednesday", "Palm Sunday",  "Passover",
                                 "Maundy Thursday", "Good Friday",   "Easter Sunday"};
  for (int k = 0; k < 7; ++k) {
    records[static_cast<std::size_t>(6 + k)] =
        MakeRecord(kFeasts[k], "FEAST.ANS", RuleMoveableFeast);
  }
  records[73] = MakeRecord("Friday the 13th", "FRIDAY13.ANS", RuleMoveableFeast);
  records[99] = MakeRecord("Last of February", "FEBEND.ANS", RuleFixedDate, 3, 1, -1);
  records[149] = MakeRecord("Ignored", "IGNORED.ANS", 5, 6, 6);
  records[224] = MakeRecord("Secretaries' Day", "SECRET.ANS", RuleMoveableFeast);
  records[225] = MakeRecord("Christmas", "XMAS.ANS", RuleFixedDate, 12, 25);
  return records;
}

// Every entry of the small database, in order, in five years. The walk's
// entries come first, in record order: the weekday rules, New Year's Day,
// Friday the 13th (record 74), the end of February (record 100), the
// late-April Wednesday (record 225) and Christmas; the feasts follow.
TEST_F(YearListTest, SmallDatabaseInFiveYears) {
  struct Case {
    int year;
    const char* why;
    std::vector<Expected> entries;
  };
  const Case kCases[] = {
      {1993,
       "Friday the 13th once; Passover from the table",
       {{5, 9, "Mother's Day"},
        {5, 31, "Memorial Day", 1},
        {11, 25, "Thanksgiving"},
        {11, 26, "Black Friday"},
        {1, 1, "New Year's Day"},
        {8, 13, "Friday the 13th"},
        {2, 28, "Last of February"},
        {4, 21, "Secretaries' Day"},
        {12, 25, "Christmas"},
        {2, 23, "Shrove Tuesday"},
        {2, 24, "Ash Wednesday"},
        {4, 4, "Palm Sunday"},
        {4, 6, "Passover"},
        {4, 8, "Maundy Thursday"},
        {4, 9, "Good Friday"},
        {4, 11, "Easter Sunday"}}},
      {1995,
       "Friday the 13th twice",
       {{5, 14, "Mother's Day"},
        {5, 29, "Memorial Day", 1},
        {11, 23, "Thanksgiving"},
        {11, 24, "Black Friday"},
        {1, 1, "New Year's Day"},
        {1, 13, "Friday the 13th"},
        {10, 13, "Friday the 13th"},
        {2, 28, "Last of February"},
        {4, 26, "Secretaries' Day"},
        {12, 25, "Christmas"},
        {2, 28, "Shrove Tuesday"},
        {3, 1, "Ash Wednesday"},
        {4, 9, "Palm Sunday"},
        {4, 15, "Passover"},
        {4, 13, "Maundy Thursday"},
        {4, 14, "Good Friday"},
        {4, 16, "Easter Sunday"}}},
      {1997,
       "the table leaves Passover undated: its entry stays, as 0/0",
       {{5, 11, "Mother's Day"},
        {5, 26, "Memorial Day", 1},
        {11, 27, "Thanksgiving"},
        {11, 28, "Black Friday"},
        {1, 1, "New Year's Day"},
        {6, 13, "Friday the 13th"},
        {2, 28, "Last of February"},
        {4, 23, "Secretaries' Day"},
        {12, 25, "Christmas"},
        {2, 11, "Shrove Tuesday"},
        {2, 12, "Ash Wednesday"},
        {3, 23, "Palm Sunday"},
        {0, 0, "Passover"},
        {3, 27, "Maundy Thursday"},
        {3, 28, "Good Friday"},
        {3, 30, "Easter Sunday"}}},
      {2000,
       "a 29-day February; Passover undated",
       {{5, 14, "Mother's Day"},
        {5, 29, "Memorial Day", 1},
        {11, 23, "Thanksgiving"},
        {11, 24, "Black Friday"},
        {1, 1, "New Year's Day"},
        {10, 13, "Friday the 13th"},
        {2, 29, "Last of February"},
        {4, 26, "Secretaries' Day"},
        {12, 25, "Christmas"},
        {3, 7, "Shrove Tuesday"},
        {3, 8, "Ash Wednesday"},
        {4, 16, "Palm Sunday"},
        {0, 0, "Passover"},
        {4, 20, "Maundy Thursday"},
        {4, 21, "Good Friday"},
        {4, 23, "Easter Sunday"}}},
      {2026,
       "Friday the 13th three times; the feasts computed past the table",
       {{5, 10, "Mother's Day"},
        {5, 25, "Memorial Day", 1},
        {11, 26, "Thanksgiving"},
        {11, 27, "Black Friday"},
        {1, 1, "New Year's Day"},
        {2, 13, "Friday the 13th"},
        {3, 13, "Friday the 13th"},
        {11, 13, "Friday the 13th"},
        {2, 28, "Last of February"},
        {4, 22, "Secretaries' Day"},
        {12, 25, "Christmas"},
        {2, 17, "Shrove Tuesday"},
        {2, 18, "Ash Wednesday"},
        {3, 29, "Palm Sunday"},
        {4, 2, "Passover"},
        {4, 2, "Maundy Thursday"},
        {4, 3, "Good Friday"},
        {4, 5, "Easter Sunday"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.year << ": " << c.why);
    run = std::make_unique<RunState>();
    Load(c.year, SmallDatabase());
    BuildYearList(*run);
    ExpectYearList(c.entries);
    ASSERT_EQ(1, run->pool_count);
    EXPECT_EQ(Field("Default", kNameWidth), run->default_pool[1].name);
  }
}

TEST_F(YearListTest, SpecialPositionsWithOtherRuleTypes) {
  std::vector<HolidayRecord> records(225, MakeRecord("", "", 0));
  records[0] = MakeRecord("Count", "COUNT.ANS", 0);
  records[73] = MakeRecord("Not Friday 13th", "SEVENTY4.ANS", RuleFixedDate, 7, 4);
  records[100] = MakeRecord("A feast", "FEAST.ANS", RuleMoveableFeast);
  records[224] = MakeRecord("Not late April", "TWO25.ANS", RuleWeekdayInMonth, 9, 4, 1);
  Load(1993, records);
  BuildYearList(*run);
  ExpectYearList({{7, 4, "Not Friday 13th"}, {9, 6, "Not late April"}, {2, 23, "A feast"}});
}

TEST_F(YearListTest, CountIsCappedToTheTable) {
  // A count of 1000 cannot read past the 999 records the table holds.
  std::vector<HolidayRecord> records(kRecordCapacity,
                                     MakeRecord("Fixed", "FIXED.ANS", RuleFixedDate, 6, 1));
  Load(1993, records);
  run->record_table[1].month = 1000;
  BuildYearList(*run);
  EXPECT_EQ(kYearListCapacity, run->year_count);
}

TEST_F(YearListTest, FullYearListDropsFurtherEntries) {
  // 998 fixed dates and Friday the 13th three times over in 1998 would make
  // 1001 entries; the list keeps the first 999.
  std::vector<HolidayRecord> records(kRecordCapacity,
                                     MakeRecord("Fixed", "FIXED.ANS", RuleFixedDate, 6, 1));
  records[73] = MakeRecord("Friday the 13th", "FRIDAY13.ANS", RuleMoveableFeast);
  Load(1998, records);
  run->record_table[1].month = kRecordCapacity;
  BuildYearList(*run);
  ASSERT_EQ(kYearListCapacity, run->year_count);
  EXPECT_EQ(Field("Friday the 13th", kNameWidth), run->year_list[74].name);
  EXPECT_EQ(2, run->year_list[74].month);
  EXPECT_EQ(Field("Fixed", kNameWidth), run->year_list[999].name);
}

TEST_F(YearListTest, PoolKeepsEveryRecordUpToCapacity) {
  std::vector<HolidayRecord> records(kRecordCapacity,
                                     MakeRecord("Pool", "POOL.ANS", RulePoolScreen));
  Load(1993, records);
  run->record_table[1].month = 1000;
  BuildYearList(*run);
  EXPECT_EQ(kPoolCapacity, run->pool_count);
  EXPECT_EQ(0, run->year_count);
}

}  // namespace
}  // namespace feston
