// Tests that the run's tables live inside the RunState: creating it, dating a
// full database and choosing today's screens make no heap allocation per
// record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calendar/year_list.h"
#include "fakes/allocation_count.h"
#include "fakes/platform_test.h"
#include "settings/run_state.h"
#include "swap/screen_selection.h"

namespace feston {
namespace {

TEST(RunState, CreatingItAllocatesOnlyItsOwnBlock) {
  const AllocationCount allocations;
  const auto run = std::make_unique<RunState>();
  EXPECT_EQ(1, allocations.count());
  // A slot never filled holds NUL characters throughout.
  EXPECT_EQ(std::string(kNameWidth, '\0'), run->day_screens[1].name);
  EXPECT_EQ(std::string(kScreenFileWidth, '\0'), run->record_table[999].screen_file);
}

class RunStateTablesTest : public PlatformTest {
 protected:
  RunStateTablesTest() {
    run->today.year = 1996;
    run->today.month = 12;
    run->today.day = 25;
  }

  // A database of `count` records of every rule type; two are on today.
  void FillDatabase(int count) {
    static const int kTypes[] = {RuleFixedDate, RuleWeekdayInMonth, RuleMoveableFeast,
                                 RulePoolScreen};
    for (int n = 1; n <= count; ++n) {
      const std::string tag = std::to_string(n);
      const int type = kTypes[n % 4];
      run->record_table[n] = MakeRecord("Holiday number " + tag + " with a long name",
                                        "S" + tag + ".ANS", type, 1 + n % 12, 1 + n % 28, n % 5);
    }
    run->record_table[1].month = static_cast<std::int16_t>(count);
    run->record_table[2] = MakeRecord("Christmas Day", "XMAS.ANS", RuleFixedDate, 12, 25);
    run->record_table[3] = MakeRecord("Christmas again", "XMAS2.ANS", RuleFixedDate, 12, 25);
    run->record_count = count;
  }
};

TEST_F(RunStateTablesTest, DatingAFullDatabaseAllocatesNothing) {
  FillDatabase(kRecordCapacity);
  const AllocationCount allocations;
  BuildYearList(*run);
  EXPECT_EQ(0, allocations.count());
  EXPECT_GT(run->year_count, 500);
}

TEST_F(RunStateTablesTest, ChoosingScreensAllocatesNoMoreForMoreHolidays) {
  // Only the display allocates, and the same for three holidays as for 999.
  long counts[2] = {0, 0};
  const int kSizes[2] = {3, kRecordCapacity};
  for (int i = 0; i < 2; ++i) {
    run = std::make_unique<RunState>();
    run->today = {"12-25-1996", 1996, 12, 25, "Wednesday"};
    FillDatabase(kSizes[i]);
    BuildYearList(*run);
    console.ClearScreen();
    const AllocationCount allocations;
    SelectTodayScreens(*run, os);
    counts[i] = allocations.count();
    EXPECT_EQ(2, run->match_count);
    EXPECT_EQ("XMAS2.ANS   ", run->day_screens[2].screen_file);
  }
  EXPECT_EQ(counts[0], counts[1]);
}

}  // namespace
}  // namespace feston
