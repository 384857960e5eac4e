// Tests of choosing today's screens: the holiday scan, its display at column
// 40 and the default screen by SEQUENCE=.
#include "swap/screen_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure_codes.h"
#include "base/text.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

ScreenChoice Choice(std::string_view name, std::string_view screen_file, int state = kStateOn) {
  ScreenChoice choice;
  choice.name = Field(name, kNameWidth);
  choice.screen_file = Field(screen_file, kScreenFileWidth);
  choice.state = static_cast<std::int16_t>(state);
  return choice;
}

void ExpectSameChoice(const ScreenChoice& expected, const ScreenChoice& actual) {
  EXPECT_EQ(expected.name, actual.name);
  EXPECT_EQ(expected.screen_file, actual.screen_file);
  EXPECT_EQ(expected.state, actual.state);
}

// The 13 lines of a FESTON.INI with the given LAST= line.
std::string IniWithLast(std::string_view last_line) {
  return "BBS=Test Board\r\nTARGETFILE1=WELCOME\r\nTARGETFILE2=\r\nTARGETFILE3=\r\n"
         "SOURCEPATH=C:\\SCREENS\r\nTARGETPATH=C:\\BBS\r\nSEQUENCE=2\r\n" +
         std::string(last_line) + "\r\nARCHIVE=\r\nANSI=.ANS\r\nASCII=.ASC\r\n; remark\r\n\r\n";
}

class ScreenSelectionTest : public PlatformTest {
 protected:
  ScreenSelectionTest() {
    run->today.year = 1996;
    run->today.month = 12;
    run->today.day = 25;
    run->record_table[1] = MakeRecord("Default Screen", "DEFAULT.ANS", 0, 0, 0, 0, 0, 7);
    run->record_count = 1;
  }

  void AddHoliday(int month, int day, std::string_view name, std::string_view screen_file,
                  int state = kStateOn) {
    HolidayEntry& entry = run->year_list[++run->year_count];
    entry.month = static_cast<std::int16_t>(month);
    entry.day = static_cast<std::int16_t>(day);
    entry.name = Field(name, kNameWidth);
    entry.screen_file = Field(screen_file, kScreenFileWidth);
    entry.state = static_cast<std::int16_t>(state);
  }

  void FillPool(int count) {
    for (int i = 1; i <= count; ++i) {
      run->default_pool[i] =
          Choice("Pool " + std::to_string(i), "POOL" + std::to_string(i) + ".ANS");
    }
    run->pool_count = count;
  }

  // Row `row` as the display should show it: `label` and `value` at column 40.
  static std::string DisplayRow(std::string_view label, std::string_view value) {
    return TrimTrailingSpaces(std::string(39, ' ') + std::string(label) + std::string(value));
  }

  void ExpectColoursOfPair(int row) {
    for (int column = 40; column <= 48; ++column) {
      EXPECT_EQ(9, console.At(row, column).fg) << "row " << row << " column " << column;
      EXPECT_EQ(0, console.At(row, column).bg);
    }
    EXPECT_EQ(13, console.At(row, 49).fg) << "row " << row;
    EXPECT_EQ(0, console.At(row, 49).bg);
  }
};

TEST_F(ScreenSelectionTest, TodaysHolidaysFillSlotsInYearListOrder) {
  AddHoliday(12, 25, "Christmas Day", "XMAS.ANS");
  AddHoliday(12, 24, "Christmas Eve", "EVE.ANS");
  AddHoliday(12, 25, "Switched Off", "OFF.ANS", 1);
  AddHoliday(0, 0, "Undated Feast", "FEAST.ANS");
  AddHoliday(12, 25, "A Holiday Name Thirty Long...X", "TWELVE.CHARS");

  SelectTodayScreens(*run, os);

  EXPECT_EQ(2, run->match_count);
  ExpectSameChoice(Choice("Christmas Day", "XMAS.ANS"), run->day_screens[1]);
  ExpectSameChoice(Choice("A Holiday Name Thirty Long...X", "TWELVE.CHARS"), run->day_screens[2]);
  ExpectSameChoice(ScreenChoice(), run->day_screens[3]);
  EXPECT_EQ(3, run->slot_index);
  EXPECT_EQ(0, random.seeds + random.draws);
}

TEST_F(ScreenSelectionTest, ShowsEachSlotAtColumn40FromRow8) {
  AddHoliday(12, 25, "Christmas Day", "XMAS.ANS");
  AddHoliday(12, 25, "A Holiday Name Thirty Long...X", "TWELVE.CHARS");

  SelectTodayScreens(*run, os);

  EXPECT_EQ(DisplayRow("Holiday: ", "Christmas Day"), console.Row(8));
  EXPECT_EQ(DisplayRow("Screen:  ", "XMAS.ANS"), console.Row(9));
  EXPECT_EQ(DisplayRow("Holiday: ", "A Holiday Name Thirty Long...X"), console.Row(10));
  EXPECT_EQ(DisplayRow("Screen:  ", "TWELVE.CHARS"), console.Row(11));
  for (int row = 8; row <= 11; ++row) {
    ExpectColoursOfPair(row);
  }
  // The values are written whole: the name's padding is in colour 13 too.
  EXPECT_EQ(13, console.At(8, 78).fg);
  EXPECT_EQ(' ', console.At(8, 78).ch);
  EXPECT_EQ('X', console.At(10, 78).ch);
  EXPECT_EQ('S', console.At(11, 60).ch);
  EXPECT_EQ("", console.Row(7));
  EXPECT_EQ("", console.Row(12));
  EXPECT_EQ(15, console.screen().fg());
  EXPECT_EQ(0, console.screen().bg());
}

TEST_F(ScreenSelectionTest, NoHolidayTodayTakesDefaultSilently) {
  AddHoliday(12, 24, "Christmas Eve", "EVE.ANS");
  AddHoliday(12, 25, "Switched Off", "OFF.ANS", 1);
  run->settings.sequence = 0;

  SelectTodayScreens(*run, os);

  EXPECT_EQ(0, run->match_count);
  EXPECT_EQ(1, run->slot_index);
  // Record 1's state comes along, though it is not 0.
  ExpectSameChoice(Choice("Default Screen", "DEFAULT.ANS", 7), run->day_screens[1]);
  EXPECT_EQ(std::string(24, '\n'), console.Screen());
}

TEST_F(ScreenSelectionTest, NameStartingWithNulIsReplacedByDefault) {
  AddHoliday(12, 25, std::string("\0Nameless", 9), "NAMELESS.ANS");
  AddHoliday(12, 25, " Leading Space", "SPACE.ANS");
  run->settings.sequence = 0;

  SelectTodayScreens(*run, os);

  EXPECT_EQ(2, run->match_count);
  ExpectSameChoice(Choice("Default Screen", "DEFAULT.ANS", 7), run->day_screens[1]);
  ExpectSameChoice(Choice(" Leading Space", "SPACE.ANS"), run->day_screens[2]);
  EXPECT_EQ(DisplayRow("Holiday: ", "Default Screen"), console.Row(8));
  EXPECT_EQ(DisplayRow("Screen:  ", "DEFAULT.ANS"), console.Row(9));
  EXPECT_EQ(DisplayRow("Holiday: ", " Leading Space"), console.Row(10));
}

TEST_F(ScreenSelectionTest, NineHolidaysReachRow25) {
  for (int i = 1; i <= 9; ++i) {
    AddHoliday(12, 25, "Holiday " + std::to_string(i), "H" + std::to_string(i) + ".ANS");
  }

  SelectTodayScreens(*run, os);

  EXPECT_EQ(9, run->match_count);
  // The ninth screen line is written on row 25, and its new line scrolls the
  // screen up by one: the pairs end up one row higher, on rows 7 to 24.
  EXPECT_EQ(1, console.screen().scroll_count());
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(DisplayRow("Holiday: ", "Holiday " + std::to_string(i)), console.Row(2 * i + 5));
    EXPECT_EQ(DisplayRow("Screen:  ", "H" + std::to_string(i) + ".ANS"), console.Row(2 * i + 6));
  }
  EXPECT_EQ("", console.Row(25));
}

TEST_F(ScreenSelectionTest, TenthHolidayEndsRunWithCode5) {
  for (int i = 1; i <= 10; ++i) {
    AddHoliday(12, 25, "Holiday " + std::to_string(i), "H" + std::to_string(i) + ".ANS");
  }

  EXPECT_EQ("FESTON.DAT: 10 or more holidays today; the screen has room for 9",
            ExpectFailure(ErrIllegalCall, [&] { SelectTodayScreens(*run, os); }));

  EXPECT_EQ(10, run->match_count);
  EXPECT_EQ(10, run->slot_index);
  ExpectSameChoice(Choice("Holiday 10", "H10.ANS"), run->day_screens[10]);
}

TEST_F(ScreenSelectionTest, MoreThanTenHolidaysKeepTheFirstTen) {
  for (int i = 1; i <= 14; ++i) {
    AddHoliday(12, 25, "Holiday " + std::to_string(i), "H" + std::to_string(i) + ".ANS");
  }

  ExpectFailure(ErrIllegalCall, [&] { SelectTodayScreens(*run, os); });

  EXPECT_EQ(kDayScreenCapacity, run->match_count);
  for (int i = 1; i <= kDayScreenCapacity; ++i) {
    SCOPED_TRACE(i);
    ExpectSameChoice(Choice("Holiday " + std::to_string(i), "H" + std::to_string(i) + ".ANS"),
                     run->day_screens[i]);
  }
}

TEST_F(ScreenSelectionTest, TwoNamelessHolidaysAdvanceRotationTwice) {
  files.Add("FESTON.INI", IniWithLast("LAST=3"));
  FillPool(5);
  run->settings.sequence = 2;
  run->settings.last = 3;
  AddHoliday(12, 25, std::string(kNameWidth, '\0'), "FIRST.ANS");
  AddHoliday(12, 25, std::string(kNameWidth, '\0'), "SECOND.ANS");

  SelectTodayScreens(*run, os);

  ExpectSameChoice(run->default_pool[4], run->day_screens[1]);
  ExpectSameChoice(run->default_pool[5], run->day_screens[2]);
  EXPECT_EQ(5.0f, run->settings.last);
  EXPECT_EQ(IniWithLast("LAST= 5"), files.Content("FESTON.INI"));
}

TEST_F(ScreenSelectionTest, TwoNamelessHolidaysReseedBeforeEachRandomPick) {
  FillPool(4);
  run->settings.sequence = 1;
  random.values = {0.0, 0.9};
  AddHoliday(12, 25, std::string(kNameWidth, '\0'), "FIRST.ANS");
  AddHoliday(12, 25, std::string(kNameWidth, '\0'), "SECOND.ANS");

  SelectTodayScreens(*run, os);

  EXPECT_EQ(2, random.seeds);
  EXPECT_EQ(2, random.draws);
  ExpectSameChoice(run->default_pool[1], run->day_screens[1]);
  ExpectSameChoice(run->default_pool[4], run->day_screens[2]);
}

class PickDefaultScreenTest : public ScreenSelectionTest {
 protected:
  PickDefaultScreenTest() { run->slot_index = 1; }
};

TEST_F(PickDefaultScreenTest, SequenceZeroCopiesRecordOne) {
  run->settings.sequence = 0;
  run->settings.last = 3;
  run->slot_index = 4;

  PickDefaultScreen(*run, os);

  ExpectSameChoice(Choice("Default Screen", "DEFAULT.ANS", 7), run->day_screens[4]);
  ExpectSameChoice(ScreenChoice(), run->day_screens[1]);
  EXPECT_EQ(3.0f, run->settings.last);
  EXPECT_EQ(0, random.seeds + random.draws);
}

TEST_F(PickDefaultScreenTest, SequenceOnePicksRandomPoolEntry) {
  struct Case {
    double fraction;
    int pool_count;
    int entry;
  };
  static const Case kCases[] = {
      {0.0, 4, 1},
      {0.2499, 4, 1},
      {0.25, 4, 2},
      {0.99, 4, 4},
      {0.5, 1, 1},
      {0.3, 0, 1},
      {0.9999999999999999, 999, 999},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.fraction << " of " << c.pool_count);
    FillPool(c.pool_count);
    run->settings.sequence = 1;
    run->settings.last = 2;
    run->day_screens[1] = ScreenChoice();
    random.values = {c.fraction};
    random.seeds = 0;

    PickDefaultScreen(*run, os);

    EXPECT_EQ(1, random.seeds);
    ExpectSameChoice(run->default_pool[c.entry], run->day_screens[1]);
    EXPECT_EQ(2.0f, run->settings.last);
  }
  EXPECT_FALSE(files.Has("FESTON.INI"));
}

TEST_F(PickDefaultScreenTest, SequenceTwoRotatesThroughPool) {
  struct Case {
    float last;
    int pool_count;
    int entry;
    float saved;
    const char* why;
  };
  static const Case kCases[] = {
      {3, 5, 4, 4, "the next entry"},
      {5, 5, 1, 1, "the last entry wraps"},
      {0, 5, 2, 2, "below 1 counts as 1"},
      {-7, 5, 2, 2, "a negative value counts as 1"},
      {9, 5, 1, 1, "beyond the pool counts as its end"},
      {2.5f, 5, 4, 3.5f, "a fraction is kept; 3.5 goes to the even 4"},
      {1.5f, 5, 2, 2.5f, "2.5 goes to the even 2"},
      {1.4f, 5, 2, 2.4f, "2.4 goes to 2"},
      {1.6f, 5, 3, 2.6f, "2.6 goes to 3"},
      {4.5f, 5, 1, 1, "5.5 is past the end and wraps"},
      {1, 1, 1, 1, "a pool of one"},
      {4, 0, 1, 1, "an empty pool gives its never-filled entry 1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    files.Add("FESTON.INI", IniWithLast("LAST=0"));
    FillPool(c.pool_count);
    run->settings.sequence = 2;
    run->settings.last = c.last;
    run->day_screens[1] = Choice("Before", "BEFORE.ANS");

    PickDefaultScreen(*run, os);

    ExpectSameChoice(run->default_pool[c.entry], run->day_screens[1]);
    EXPECT_EQ(c.saved, run->settings.last);
  }
  EXPECT_EQ(0, random.seeds + random.draws);
}

TEST_F(PickDefaultScreenTest, SequenceTwoSavesLastAtOnce) {
  files.Add("FESTON.INI", IniWithLast("last=3"));
  FillPool(5);
  run->settings.sequence = 2;
  run->settings.last = 3;

  PickDefaultScreen(*run, os);

  EXPECT_EQ(IniWithLast("LAST= 4"), files.Content("FESTON.INI"));
}

TEST_F(PickDefaultScreenTest, SequenceTwoWithoutConfigRaises255) {
  FillPool(5);
  run->settings.sequence = 2;
  run->settings.last = 3;

  ExpectFailure(ErrConfigMissing, [&] { PickDefaultScreen(*run, os); });

  // The slot was filled before the save failed.
  ExpectSameChoice(run->default_pool[4], run->day_screens[1]);
}

TEST_F(PickDefaultScreenTest, OtherSequenceLeavesSlotAsItWas) {
  for (float sequence : {3.0f, 1.5f, -1.0f, 0.25f}) {
    SCOPED_TRACE(sequence);
    FillPool(5);
    run->settings.sequence = sequence;
    run->settings.last = 3;
    run->day_screens[1] = Choice("Before", "BEFORE.ANS", 2);

    PickDefaultScreen(*run, os);

    ExpectSameChoice(Choice("Before", "BEFORE.ANS", 2), run->day_screens[1]);
    EXPECT_EQ(3.0f, run->settings.last);
  }
  EXPECT_EQ(0, random.seeds + random.draws);
  EXPECT_TRUE(files.opened.empty());
}

TEST_F(ScreenSelectionTest, OtherSequenceWithoutHolidayLeavesSlotEmpty) {
  FillPool(3);
  run->settings.sequence = 3;

  SelectTodayScreens(*run, os);

  EXPECT_EQ(0, run->match_count);
  ExpectSameChoice(ScreenChoice(), run->day_screens[1]);
}

}  // namespace
}  // namespace feston
