#include "preview/calendar.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace feston {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Week row `week` (0-5) of `month` as printed: 21 columns, blanks kept.
std::string WeekOf(const std::vector<std::string>& lines, int month, int week) {
  const int quarter = (month - 1) / 3;
  std::string line = lines.at(static_cast<std::size_t>(4 + quarter * 9 + week));
  line.resize(67, ' ');
  return line.substr(static_cast<std::size_t>((month - 1) % 3 * 23), 21);
}

TEST(GregorianWeekday, AgreesWithMktime) {
  for (int year = 1902; year <= 2037; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 28; day += 9) {
        std::tm noon{};
        noon.tm_year = year - 1900;
        noon.tm_mon = month - 1;
        noon.tm_mday = day;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        std::mktime(&noon);
        ASSERT_EQ(noon.tm_wday, GregorianWeekday(year, month, day))
            << year << "-" << month << "-" << day;
      }
    }
  }
  EXPECT_EQ(1, GregorianWeekday(1, 1, 1)) << "1 January of year 1 was a Monday";
  EXPECT_EQ(5, GregorianWeekday(9999, 12, 31));
}

TEST(YearCalendar, JanuaryStartsOnItsWeekday) {
  struct Case {
    int year;
    const char* first_week;
    const char* why;
  };
  static const Case kCases[] = {
      {2023, " 1  2  3  4  5  6  7 ", "a Sunday"},
      {2018, "    1  2  3  4  5  6 ", "a Monday"},
      {2019, "       1  2  3  4  5 ", "a Tuesday"},
      {2020, "          1  2  3  4 ", "a Wednesday (and a leap year)"},
      {2015, "             1  2  3 ", "a Thursday"},
      {2016, "                1  2 ", "a Friday"},
      {2022, "                   1 ", "a Saturday"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::vector<std::string> lines =
        Lines(YearCalendar(c.year, {}, 0, 0, CalendarStyle::kMarks));
    EXPECT_EQ(c.first_week, WeekOf(lines, 1, 0));
    EXPECT_EQ("Su Mo Tu We Th Fr Sa", lines[3].substr(0, 20));
  }
}

TEST(YearCalendar, Layout) {
  const std::vector<std::string> lines = Lines(YearCalendar(2026, {}, 0, 0, CalendarStyle::kMarks));
  EXPECT_EQ(std::string(31, ' ') + "2026", lines[0]);
  EXPECT_EQ("", lines[1]);
  EXPECT_EQ("      January                February                March", lines[2]);
  EXPECT_EQ("Su Mo Tu We Th Fr Sa   Su Mo Tu We Th Fr Sa   Su Mo Tu We Th Fr Sa", lines[3]);
  EXPECT_EQ("             1  2  3    1  2  3  4  5  6  7    1  2  3  4  5  6  7", lines[4]);
  EXPECT_EQ("25 26 27 28 29 30 31                          29 30 31", lines[8]);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank: " << line;
  }
  EXPECT_EQ("No holidays in 2026.", lines.back());
}

TEST(YearCalendar, LeapYearFebruary) {
  const std::vector<std::string> leap = Lines(YearCalendar(2024, {}, 0, 0, CalendarStyle::kMarks));
  EXPECT_EQ("             1  2  3 ", WeekOf(leap, 2, 0));
  EXPECT_EQ("25 26 27 28 29       ", WeekOf(leap, 2, 4));
  const std::vector<std::string> common =
      Lines(YearCalendar(2023, {}, 0, 0, CalendarStyle::kMarks));
  EXPECT_EQ("26 27 28             ", WeekOf(common, 2, 4));
  const std::vector<std::string> century =
      Lines(YearCalendar(2100, {}, 0, 0, CalendarStyle::kMarks));
  EXPECT_EQ(std::string::npos, WeekOf(century, 2, 4).find("29")) << "2100 is no leap year";
}

TEST(YearCalendar, HolidaysAreMarkedAndListed) {
  const std::vector<CalendarHoliday> holidays = {
      {12, 25, "Christmas Day                 ", "XMAS.ANS    ", true},
      {2, 29, "Leap day                      ", "LEAP.ANS    ", true},
      {12, 25, "Second on the day             ", "X2.ANS      ", true},
      {7, 4, "Turned off                    ", "JULY4.ANS   ", false},
      {0, 0, "Undated feast                 ", "FEAST.ANS   ", true},
      {2, 30, "No such day                   ", "NONE.ANS    ", true},
      {1, 1, "Caf\x82                          ", "CAFE.ANS    ", true},
  };
  const std::vector<std::string> lines =
      Lines(YearCalendar(2028, holidays, 12, 24, CalendarStyle::kMarks));
  EXPECT_EQ("24<25*26 27 28 29 30 ", WeekOf(lines, 12, 4)) << "two holidays, one mark";
  EXPECT_EQ("27 28 29*            ", WeekOf(lines, 2, 4)) << "29 February of a leap year";
  EXPECT_EQ("                   1 ", WeekOf(lines, 7, 0)) << "an off holiday is not marked";
  EXPECT_EQ("                   1*", WeekOf(lines, 1, 0));
  const std::vector<std::string> listed(lines.end() - 5, lines.end());
  EXPECT_EQ((std::vector<std::string>{
                "  01/01 Sat       Caf\u00e9                            CAFE.ANS",
                "  02/29 Tue       Leap day                        LEAP.ANS",
                "  07/04 Tue  off  Turned off                      JULY4.ANS",
                "  12/25 Mon       Christmas Day                   XMAS.ANS",
                "  12/25 Mon       Second on the day               X2.ANS",
            }),
            listed);
  EXPECT_EQ("Holidays of 2028:", *(lines.end() - 6));
}

TEST(YearCalendar, TodayOnAHoliday) {
  const std::vector<CalendarHoliday> holidays = {{12, 25, "Christmas", "XMAS.ANS", true}};
  const std::vector<std::string> lines =
      Lines(YearCalendar(2026, holidays, 12, 25, CalendarStyle::kMarks));
  EXPECT_EQ("20 21 22 23 24 25#26", WeekOf(lines, 12, 3).substr(0, 20));
}

TEST(YearCalendar, ColoursOnATerminal) {
  const std::vector<CalendarHoliday> holidays = {{12, 25, "Christmas", "XMAS.ANS", true},
                                                 {12, 31, "Eve", "NYE.ANS", true}};
  const std::string text = YearCalendar(2026, holidays, 12, 24, CalendarStyle::kColour);
  EXPECT_NE(std::string::npos, text.find("\x1b[7m24\x1b[0m \x1b[1;31m25\x1b[0m 26"));
  EXPECT_NE(std::string::npos, text.find("\x1b[1;31m31\x1b[0m\n"));
  EXPECT_EQ(std::string::npos, text.find("25*"));
}

}  // namespace
}  // namespace feston
