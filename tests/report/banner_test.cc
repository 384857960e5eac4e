// Tests of the title box and the date line, cell by cell.
#include "report/banner.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/platform_test.h"

namespace feston {
namespace {

class ShowBannerTest : public PlatformTest {
 protected:
  ShowBannerTest() { SetToday(1992, 12, 25, "Friday"); }

  void SetToday(int year, int month, int day, const char* weekday) {
    run->today.year = static_cast<std::int16_t>(year);
    run->today.month = static_cast<std::int16_t>(month);
    run->today.day = static_cast<std::int16_t>(day);
    run->today.weekday_name = weekday;
  }

  void ExpectCell(int row, int column, unsigned char ch, int fg, int bg) {
    const Cell& cell = console.At(row, column);
    EXPECT_EQ(ch, cell.ch) << "row " << row << " column " << column;
    EXPECT_EQ(fg, cell.fg) << "row " << row << " column " << column;
    EXPECT_EQ(bg, cell.bg) << "row " << row << " column " << column;
  }
};

TEST_F(ShowBannerTest, BoxFillsRowsOneToThreeInBlueOnGrey) {
  ShowBanner(*run, os);

  struct BoxRow {
    int row;
    unsigned char left, fill, right;
  };
  static const BoxRow kRows[] = {{1, 0xDA, 0xC4, 0xBF}, {3, 0xC0, 0xC4, 0xD9}};
  for (const BoxRow& r : kRows) {
    ExpectCell(r.row, 1, ' ', 1, 7);
    ExpectCell(r.row, 2, r.left, 1, 7);
    for (int column = 3; column <= 78; ++column) {
      ExpectCell(r.row, column, r.fill, 1, 7);
    }
    ExpectCell(r.row, 79, r.right, 1, 7);
    ExpectCell(r.row, 80, ' ', 1, 7);
  }
  ExpectCell(2, 1, ' ', 1, 7);
  ExpectCell(2, 2, 0xB3, 1, 7);
  ExpectCell(2, 79, 0xB3, 1, 7);
  ExpectCell(2, 80, ' ', 1, 7);
}

TEST_F(ShowBannerTest, TitleAtRowTwoColumnFive) {
  ShowBanner(*run, os);

  const std::string name = kProductName;
  const std::string version = std::string("  Version ") + kVersion;
  EXPECT_EQ(
      " \xB3  " + name + version + std::string(76 - 2 - name.size() - version.size(), ' ') + "\xB3",
      console.Row(2));
  ExpectCell(2, 3, ' ', 1, 7);
  ExpectCell(2, 4, ' ', 1, 7);
  const int version_start = 5 + static_cast<int>(name.size());
  for (int column = 5; column < version_start; ++column) {
    ExpectCell(2, column, static_cast<unsigned char>(name[column - 5]), 9, 7);
  }
  for (int column = version_start; column < version_start + 13; ++column) {
    ExpectCell(2, column, static_cast<unsigned char>(version[column - version_start]), 11, 7);
  }
  ExpectCell(2, version_start + 13, ' ', 1, 7);
  ExpectCell(2, 78, ' ', 1, 7);
}

TEST_F(ShowBannerTest, DateLineWithListStyleNumbers) {
  struct Case {
    int year, month, day;
    const char* weekday;
    const char* line;
  };
  static const Case kCases[] = {
      {1992, 12, 25, "Friday", "    Today is...  Friday,  12 / 25 / 1992"},
      {1993, 1, 5, "Tuesday", "    Today is...  Tuesday,  1 / 5 / 1993"},
      {2026, 7, 4, "Saturday", "    Today is...  Saturday,  7 / 4 / 2026"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    console.ClearScreen();
    SetToday(c.year, c.month, c.day, c.weekday);

    ShowBanner(*run, os);

    EXPECT_EQ(c.line, console.Row(5));
    const int length = static_cast<int>(std::string(c.line).size());
    // The final space after the year is written too, in bright white.
    ExpectCell(5, length + 1, ' ', 15, 0);
  }
}

TEST_F(ShowBannerTest, LabelInYellowDateInBrightWhite) {
  ShowBanner(*run, os);

  for (int column = 5; column <= 17; ++column) {
    ExpectCell(5, column, static_cast<unsigned char>("Today is...  "[column - 5]), 14, 0);
  }
  const std::string date = "Friday,  12 / 25 / 1992 ";
  for (int column = 18; column < 18 + static_cast<int>(date.size()); ++column) {
    ExpectCell(5, column, static_cast<unsigned char>(date[column - 18]), 15, 0);
  }
}

TEST_F(ShowBannerTest, LeavesOtherRowsAsTheyWere) {
  console.SetColour(13, 0);
  console.MoveCursor(4, 1);
  console.PrintText("row four", Ending::kNone);
  console.MoveCursor(5, 1);
  console.PrintText("abcd", Ending::kNone);
  console.MoveCursor(6, 10);
  console.PrintText("row six", Ending::kNone);
  console.MoveCursor(8, 40);
  console.PrintText("Holiday: Christmas", Ending::kNewLine);
  console.MoveCursor(25, 1);
  console.PrintText("bottom", Ending::kNone);

  ShowBanner(*run, os);

  EXPECT_EQ("row four", console.Row(4));
  EXPECT_EQ("abcd", console.Row(5).substr(0, 4));
  ExpectCell(5, 1, 'a', 13, 0);
  EXPECT_EQ("         row six", console.Row(6));
  EXPECT_EQ("", console.Row(7));
  EXPECT_EQ(std::string(39, ' ') + "Holiday: Christmas", console.Row(8));
  EXPECT_EQ("bottom", console.Row(25));
  EXPECT_EQ(0, console.screen().scroll_count());
}

TEST_F(ShowBannerTest, NextOutputStartsAtRowSevenInBrightWhite) {
  ShowBanner(*run, os);

  EXPECT_EQ(7, console.CursorRow());
  EXPECT_EQ(1, console.CursorColumn());
  console.PrintText("Deleted old file.", Ending::kNewLine);
  EXPECT_EQ("Deleted old file.", console.Row(7));
  ExpectCell(7, 1, 'D', 15, 0);
}

}  // namespace
}  // namespace feston
