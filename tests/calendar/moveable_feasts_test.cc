// Tests of Friday the 13th, the late-April Wednesday and the merge of the
// moveable feasts.
#include "calendar/moveable_feasts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar_math.h"
#include "calendar/feast_computus.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

struct Date {
  int month, day;
  friend bool operator==(const Date&, const Date&) = default;
};

std::ostream& operator<<(std::ostream& out, const Date& date) {
  return out << date.month << "/" << date.day;
}

class MoveableFeastsTest : public ::testing::Test {
 protected:
  MoveableFeastsTest() : run(std::make_unique<RunState>()) {}

  void InYear(int year) {
    run->today.year = static_cast<std::int16_t>(year);
    run->year_count = 0;
    run->feast_count = 0;
  }

  // Adds `count` feast templates at record numbers 10, 11, ...
  void AddTemplates(int count) {
    for (int k = 1; k <= count; ++k) {
      AddMoveableFeast(
          *run, MakeRecord("Feast " + std::to_string(k), "FEAST.ANS", RuleMoveableFeast), 9 + k);
    }
  }

  std::vector<Date> Dates() const {
    std::vector<Date> dates;
    for (int i = 1; i <= run->year_count; ++i) {
      dates.push_back({run->year_list[i].month, run->year_list[i].day});
    }
    return dates;
  }

  // The fourteen dates the merge gives `year`.
  std::vector<Date> MergedDates(int year) {
    InYear(year);
    AddTemplates(kFeastsPerYear);
    MergeFeastDates(*run);
    return Dates();
  }

  std::unique_ptr<RunState> run;
};

TEST_F(MoveableFeastsTest, Friday13Dates) {
  struct Case {
    int year;
    std::vector<Date> dates;
  };
  const Case kCases[] = {
      {1992, {{3, 13}, {11, 13}}},
      {1993, {{8, 13}}},
      {1998, {{2, 13}, {3, 13}, {11, 13}}},
      {2026, {{2, 13}, {3, 13}, {11, 13}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    InYear(c.year);
    const HolidayRecord record =
        MakeRecord("Friday the 13th", "FRIDAY13.ANS", RuleMoveableFeast, 5, 6, 7, 8, 1);
    AddMoveableFeast(*run, record, 74);
    EXPECT_EQ(c.dates, Dates());
    for (int i = 1; i <= run->year_count; ++i) {
      EXPECT_EQ(record.name, run->year_list[i].name);
      EXPECT_EQ(record.screen_file, run->year_list[i].screen_file);
      EXPECT_EQ(1, run->year_list[i].state);
    }
    EXPECT_EQ(0, run->feast_count);
  }
}

TEST_F(MoveableFeastsTest, LateAprilWednesday) {
  struct Case {
    int year, april30_weekday, day;
  };
  static const Case kCases[] = {
      {1993, 1, 21},  // April 30 a Friday
      {1994, 2, 27},  // a Saturday
      {1995, 3, 26},  // a Sunday
      {2001, 4, 25},  // a Monday
      {1996, 5, 24},  // a Tuesday
      {1997, 6, 23},  // a Wednesday itself: the Wednesday of the week before
      {1998, 7, 22},  // a Thursday
      {2000, 3, 26},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    ASSERT_EQ(c.april30_weekday, DayOfWeek(c.year, 4, 30));
    InYear(c.year);
    AddMoveableFeast(*run, MakeRecord("Secretaries' Day", "SECRET.ANS", RuleMoveableFeast), 225);
    EXPECT_EQ(std::vector<Date>({{4, c.day}}), Dates());
    EXPECT_EQ(0, run->feast_count);
  }
}

TEST_F(MoveableFeastsTest, LateAprilIsAlwaysAWednesdayFrom21To27) {
  for (int year = 1901; year <= 2099; ++year) {
    InYear(year);
    AddLateAprilWednesday(*run, MakeRecord("Secretaries' Day", "SECRET.ANS", RuleMoveableFeast));
    ASSERT_EQ(1, run->year_count);
    const HolidayEntry& entry = run->year_list[1];
    EXPECT_EQ(6, DayOfWeek(year, 4, entry.day)) << year;
    EXPECT_GE(entry.day, 21) << year;
    EXPECT_LE(entry.day, 27) << year;
  }
}

TEST_F(MoveableFeastsTest, OtherRecordsBecomeTemplates) {
  InYear(1995);
  const HolidayRecord record =
      MakeRecord("Shrove Tuesday", "SHROVE.ANS", RuleMoveableFeast, 1, 2, 3, 4, 1);
  AddMoveableFeast(*run, record, 73);
  AddMoveableFeast(*run, record, 75);
  AddMoveableFeast(*run, record, 224);
  EXPECT_EQ(0, run->year_count);
  ASSERT_EQ(3, run->feast_count);
  EXPECT_EQ(record.name, run->feast_templates[1].name);
  EXPECT_EQ(record.screen_file, run->feast_templates[1].screen_file);
  EXPECT_EQ(1, run->feast_templates[1].state);
}

TEST_F(MoveableFeastsTest, ThreeTemplatesIn1995FollowTheWalk) {
  InYear(1995);
  AddTemplates(3);
  AddMoveableFeast(*run, MakeRecord("Friday the 13th", "FRIDAY13.ANS", RuleMoveableFeast), 74);
  MergeFeastDates(*run);
  EXPECT_EQ(std::vector<Date>({{1, 13}, {10, 13}, {2, 28}, {3, 1}, {4, 9}}), Dates());
  EXPECT_EQ(Field("Feast 1", kNameWidth), run->year_list[3].name);
  EXPECT_EQ(Field("Feast 3", kNameWidth), run->year_list[5].name);
}

TEST_F(MoveableFeastsTest, FourthTemplateIn1997IsUndated) {
  InYear(1997);
  AddTemplates(4);
  MergeFeastDates(*run);
  EXPECT_EQ(std::vector<Date>({{2, 11}, {2, 12}, {3, 23}, {0, 0}}), Dates());
  EXPECT_EQ(Field("Feast 4", kNameWidth), run->year_list[4].name);
}

TEST_F(MoveableFeastsTest, NoTemplatesNoEntries) {
  InYear(1995);
  MergeFeastDates(*run);
  EXPECT_EQ(0, run->year_count);
}

TEST_F(MoveableFeastsTest, FifteenthTemplateIsDropped) {
  InYear(2026);
  AddTemplates(15);
  ASSERT_EQ(kFeastCapacity, run->feast_count);
  EXPECT_EQ(Field("Feast 14", kNameWidth), run->feast_templates[14].name);
  MergeFeastDates(*run);
  ASSERT_EQ(kFeastsPerYear, run->year_count);
  EXPECT_EQ(Field("Feast 14", kNameWidth), run->year_list[14].name);
  EXPECT_EQ((Date{12, 5}), (Date{run->year_list[14].month, run->year_list[14].day}));
}

TEST_F(MoveableFeastsTest, YearsWithoutFeastDates) {
  // Before the Gregorian reform has settled in, and past the computed years,
  // the templates stay undated and add no entry.
  for (int year : {1582, 4100, 1000, -5}) {
    SCOPED_TRACE(year);
    InYear(year);
    AddTemplates(3);
    MergeFeastDates(*run);
    EXPECT_EQ(0, run->year_count);
  }
}

TEST_F(MoveableFeastsTest, YearsAroundTheTableAreComputed) {
  struct Case {
    int year;
    Date shrove, easter;
  };
  static const Case kCases[] = {
      {1583, {2, 22}, {4, 10}},
      {1991, {2, 12}, {3, 31}},
      {2001, {2, 27}, {4, 15}},
      {4099, {3, 3}, {4, 19}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    const std::vector<Date> dates = MergedDates(c.year);
    ASSERT_EQ(kFeastsPerYear, static_cast<int>(dates.size()));
    EXPECT_EQ(c.shrove, dates[0]);
    EXPECT_EQ(c.easter, dates[6]);
  }
}

// The built-in table against the computation in the table's complete years.
// The table is kept as it is; these are the cells where the two differ:
// - 1995, first day of Hanukkah: the table has 10/18, but 25 Kislev 5756 fell
//   on 18 December 1995. The day is right and the month is a slip.
TEST_F(MoveableFeastsTest, TableAgreesWithComputationIn1992To1996) {
  struct Difference {
    int year, feast;
    Date table;
  };
  static const Difference kDifferences[] = {{1995, 14, {10, 18}}};
  for (int year = 1992; year <= 1996; ++year) {
    const std::vector<Date> table = MergedDates(year);
    const auto computed = ComputeFeastDates(year);
    for (int k = 1; k <= kFeastsPerYear; ++k) {
      SCOPED_TRACE(testing::Message() << year << " feast " << k);
      const Date from_computation{computed[k - 1].month, computed[k - 1].day};
      bool differs = false;
      for (const Difference& d : kDifferences) {
        if (d.year == year && d.feast == k) {
          differs = true;
          EXPECT_EQ(d.table, table[k - 1]);
          EXPECT_NE(from_computation, table[k - 1]);
        }
      }
      if (!differs) {
        EXPECT_EQ(from_computation, table[k - 1]);
      }
    }
  }
}

// In 1997 to 2000 the table leaves Passover and the autumn feasts undated
// (0/0). Of its other dates, two differ from the computation:
// - 1997 and 2000, Ascension Day: the table has 5/9 and 6/2, a Friday each;
//   Ascension is the Thursday 39 days after Easter (30 March 1997, 23 April
//   2000), 8 May and 1 June.
TEST_F(MoveableFeastsTest, TableDatesOf1997To2000AgainstComputation) {
  for (int year = 1997; year <= 2000; ++year) {
    const std::vector<Date> table = MergedDates(year);
    const auto computed = ComputeFeastDates(year);
    for (int k = 1; k <= kFeastsPerYear; ++k) {
      SCOPED_TRACE(testing::Message() << year << " feast " << k);
      const Date from_computation{computed[k - 1].month, computed[k - 1].day};
      if (k == 4 || k >= 12) {
        EXPECT_EQ((Date{0, 0}), table[k - 1]);
      } else if (k == 9 && (year == 1997 || year == 2000)) {
        EXPECT_EQ(year == 1997 ? (Date{5, 8}) : (Date{6, 1}), from_computation);
        EXPECT_NE(from_computation, table[k - 1]);
      } else {
        EXPECT_EQ(from_computation, table[k - 1]);
      }
    }
  }
}

}  // namespace
}  // namespace feston
