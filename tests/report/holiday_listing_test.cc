// Tests of the holiday listing on the model screen and the fake printer.
#include "report/holiday_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

const std::string kRule(68, '-');
const std::string kCrLf = "\r\n";

// The pieces of `text` between separators; text after the last separator
// is the last piece (empty when the text ends in one).
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
       start = end + separator.size()) {
    pieces.push_back(text.substr(start, end - start));
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// A console whose pause can be looked at: the first poll of each pause
// records the screen, and the key comes on the second poll.
class PausingConsole : public FakeConsole {
 public:
  bool KeyWaiting() override {
    ++key_polls;
    if (waiting) {
      waiting = false;
      return true;
    }
    screens_at_pause.push_back(Screen());
    pause_cursor_rows.push_back(CursorRow());
    pause_colour = screen().At(CursorRow() - 1, 1).fg;
    waiting = true;
    return false;
  }
  bool waiting = false;
  std::vector<std::string> screens_at_pause;
  std::vector<int> pause_cursor_rows;
  int pause_colour = 0;
};

class ListHolidaysTest : public PlatformTest {
 protected:
  ListHolidaysTest() { run->today.year = 2026; }

  void Add(int month, int day, const std::string& name, int state = kStateOn) {
    HolidayEntry& entry = run->year_list[++run->year_count];
    entry.month = static_cast<std::int16_t>(month);
    entry.day = static_cast<std::int16_t>(day);
    entry.name = Field(name, kNameWidth);
    entry.screen_file = Field("X.ANS", kScreenFileWidth);
    entry.state = static_cast<std::int16_t>(state);
  }
  void AddMany(int count) {
    for (int n = 1; n <= count; ++n) {
      Add(1 + n % 12, 1 + n % 28, "Holiday " + std::to_string(n));
    }
  }
  void Answer(const std::string& order, const std::string& device) {
    console.typed_lines = {order, device};
  }
  std::vector<std::string> ListedNames() const {
    std::vector<std::string> names;
    for (int n = 1; n <= run->year_count; ++n) {
      names.push_back(TrimTrailingSpaces(run->listing_keys[n].name));
    }
    return names;
  }
};

TEST_F(ListHolidaysTest, ScreenHeaderColumns) {
  Answer("3", "n");
  ListHolidays(*run, os);
  EXPECT_EQ(" \xFB = On    #  Date           Holiday Name     2026", console.Row(1));
  EXPECT_EQ('D', console.At(1, 15).ch);  // " Date " from column 14
  EXPECT_EQ('H', console.At(1, 30).ch);  // the name title from column 29
  EXPECT_EQ('2', console.At(1, 47).ch);  // the year from column 46
  EXPECT_EQ(15, console.At(1, 1).fg);
  EXPECT_EQ(15, console.At(1, 47).fg);
  EXPECT_EQ(kRule, console.Row(2));
  EXPECT_EQ("", console.Row(3));
  EXPECT_EQ(3, console.CursorRow());
  EXPECT_FALSE(printer.opened);
  EXPECT_EQ(7, console.screen().fg());
  EXPECT_EQ(0, console.screen().bg());
}

TEST_F(ListHolidaysTest, MenuAndQuestionsOnTheConsole) {
  Answer(" 1 ", "y");
  ListHolidays(*run, os);
  EXPECT_EQ("How would you like them sorted?", console.Row(1));
  EXPECT_EQ("  [1] By Date", console.Row(2));
  EXPECT_EQ("  [2] By Name", console.Row(3));
  EXPECT_EQ("  [3] Who cares (Database order)?  1", console.Row(4));
  EXPECT_EQ("", console.Row(5));
  EXPECT_EQ("SEND TO PRINTER?? y", console.Row(6));
  EXPECT_EQ("", console.Row(7));
}

// Rows 2 and 3 share a date; rows 1 and 4 share one too, but are not
// neighbours, and the first and last rows have only one neighbour each.
TEST_F(ListHolidaysTest, ShortListingMarksSharedDates) {
  Add(1, 1, "New Year's Day");
  Add(12, 25, "Christmas Day", 1);
  Add(12, 25, "Board Birthday");
  Add(1, 1, "Sysop Day", -1);
  Answer("3", "");
  ListHolidays(*run, os);

  EXPECT_EQ(" \xFB  1 01/01   New Year's Day", console.Row(3));
  EXPECT_EQ("    2 12/25   Christmas Day", console.Row(4));
  EXPECT_EQ(" \xFB  3 12/25   Board Birthday", console.Row(5));
  EXPECT_EQ("    4 01/01   Sysop Day", console.Row(6));
  EXPECT_EQ("", console.Row(7));

  const int kDateColours[] = {2, 10, 10, 2};
  for (int q = 1; q <= 4; ++q) {
    SCOPED_TRACE(testing::Message() << "row " << q);
    const int row = q + 2;
    for (int column = 7; column <= 11; ++column) {
      EXPECT_EQ(kDateColours[q - 1], console.At(row, column).fg);
    }
    EXPECT_EQ(11, console.At(row, 5).fg);   // the number
    EXPECT_EQ(12, console.At(row, 15).fg);  // the name
  }
  EXPECT_EQ(9, console.At(3, 2).fg);  // the check mark
  EXPECT_EQ(9, console.At(5, 2).fg);
  // A row that is off writes its three blanks in the colour left by the row above.
  EXPECT_EQ(12, console.At(4, 1).fg);
  EXPECT_EQ(7, console.screen().fg());
}

TEST_F(ListHolidaysTest, ListingKeysFromTheYearList) {
  struct Case {
    int month, day, state;
    const char* date_key;
    const char* state_text;
  };
  static const Case kCases[] = {
      {1, 5, 0, "01/05", " 0"},    {12, 25, 1, "12/25", " 1"},  {10, 9, -1, "10/09", "-1"},
      {0, 0, 0, "00/00", " 0"},    {3, 32, 7, "03/32", " 7"},   {2, -11, 0, "02/0-11", " 0"},
      {-1, 10, 0, "0-1/10", " 0"}, {9, 100, 0, "09/100", " 0"},
  };
  for (const Case& c : kCases) {
    Add(c.month, c.day, "Day", c.state);
  }
  Answer("", "");
  ListHolidays(*run, os);
  for (int n = 1; n <= run->year_count; ++n) {
    const Case& c = kCases[n - 1];
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day);
    EXPECT_EQ(c.date_key, run->listing_keys[n].date_key);
    EXPECT_EQ(c.state_text, run->listing_keys[n].state_text);
    EXPECT_EQ(Field("Day", kNameWidth), run->listing_keys[n].name);
  }
}

TEST_F(ListHolidaysTest, OrderAnswers) {
  struct Case {
    std::vector<std::string> typed;
    int sort_choice;
    std::vector<std::string> names;
  };
  const std::vector<std::string> kDatabase = {"Alpha", "Charlie", "Bravo"};
  const std::vector<std::string> kByDate = {"Bravo", "Charlie", "Alpha"};
  const std::vector<std::string> kByName = {"Alpha", "Bravo", "Charlie"};
  const Case kCases[] = {
      {{"1", "n"}, 1, kByDate},    {{"  1  ", "n"}, 1, kByDate}, {{"2", "n"}, 2, kByName},
      {{" 2", "n"}, 2, kByName},   {{"3", "n"}, 0, kDatabase},   {{"01", "n"}, 0, kDatabase},
      {{"1a", "n"}, 0, kDatabase}, {{"", "n"}, 0, kDatabase},    {{}, 0, kDatabase},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed.empty() ? "end of input" : "\"" + c.typed[0] + "\"");
    run = std::make_unique<RunState>();
    Add(12, 25, "Alpha");
    Add(7, 4, "Charlie");
    Add(1, 1, "Bravo");
    console.typed_lines.assign(c.typed.begin(), c.typed.end());
    ListHolidays(*run, os);
    EXPECT_EQ(c.sort_choice, run->sort_choice);
    EXPECT_EQ(c.names, ListedNames());
  }
}

TEST_F(ListHolidaysTest, DeviceAnswers) {
  struct Case {
    const char* answer;
    bool printed;
  };
  static const Case kCases[] = {
      {"y", true}, {"Y", true},  {"  yes", true}, {"Yikes", true}, {"n", false},
      {"", false}, {" ", false}, {"x y", false},  {"N y", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answer);
    run = std::make_unique<RunState>();
    printer = FakePrinter();
    Add(1, 1, "New Year's Day");
    Answer("3", c.answer);
    ListHolidays(*run, os);
    EXPECT_EQ(c.printed, printer.opened);
    EXPECT_EQ(c.printed, printer.closed);
  }
}

TEST_F(ListHolidaysTest, PausesBeforeEvery21stRow) {
  struct Case {
    int count, pauses;
  };
  static const Case kCases[] = {{0, 0}, {20, 0}, {21, 1}, {41, 1}, {42, 2}, {999, 47}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.count << " rows");
    run = std::make_unique<RunState>();
    AddMany(c.count);
    console.key_polls = 0;
    Answer("3", "n");
    ListHolidays(*run, os);
    EXPECT_EQ(c.pauses, console.key_polls);
  }
}

TEST_F(ListHolidaysTest, PauseAtRow21ThenRow21TakesItsLine) {
  PausingConsole pausing;
  Platform pausing_os{pausing, printer, shell, files, clock, random};
  AddMany(21);
  pausing.typed_lines = {"3", "n"};
  ListHolidays(*run, pausing_os);

  ASSERT_EQ(1u, pausing.screens_at_pause.size());
  EXPECT_EQ(2, pausing.key_polls);  // polled until the key came
  const std::vector<std::string> before = Split(pausing.screens_at_pause[0], "\n");
  ASSERT_EQ(25u, before.size());
  EXPECT_EQ(kRule, before[1]);
  EXPECT_EQ(" \xFB  20 09/21  Holiday 20", before[21]);  // screen row 22
  EXPECT_EQ("PRESS ANY KEY TO CONTINUE...", before[22]);
  EXPECT_EQ("", before[23]);
  EXPECT_EQ(24, pausing.pause_cursor_rows[0]);
  EXPECT_EQ(14, pausing.pause_colour);

  EXPECT_EQ(" \xFB  20 09/21  Holiday 20", pausing.Row(22));
  EXPECT_EQ(" \xFB  21 10/22  Holiday 21", pausing.Row(23));
  EXPECT_EQ("", pausing.Row(24));
  EXPECT_EQ(24, pausing.CursorRow());
}

// The prompt of a later pause stands on the bottom line after the screen has
// scrolled; the next row still takes its place.
TEST_F(ListHolidaysTest, PauseOnTheBottomLine) {
  PausingConsole pausing;
  Platform pausing_os{pausing, printer, shell, files, clock, random};
  AddMany(42);
  pausing.typed_lines = {"3", "n"};
  ListHolidays(*run, pausing_os);

  ASSERT_EQ(2u, pausing.screens_at_pause.size());
  EXPECT_EQ(25, pausing.pause_cursor_rows[1]);
  const std::string& screen = pausing.screens_at_pause[1];
  EXPECT_NE(std::string::npos,
            screen.find("\xFB  41 06/14  Holiday 41\nPRESS ANY KEY TO CONTINUE...\n"));
  EXPECT_EQ(" \xFB  41 06/14  Holiday 41", pausing.Row(23));
  EXPECT_EQ(" \xFB  42 07/15  Holiday 42", pausing.Row(24));
  EXPECT_EQ("", pausing.Row(25));
}

TEST_F(ListHolidaysTest, PrinterStreamByteForByte) {
  Add(1, 1, "New Year's Day");
  Add(12, 25, "Christmas Day", 1);
  Add(12, 25, "Board Birthday");
  Answer("3", "y");
  ListHolidays(*run, os);

  const std::string name_pad(16, ' ');
  const std::string expected = kCrLf + kCrLf + kCrLf + kCrLf +
                               " \xFB=On    #     Date  Holiday Name    2026 " + kCrLf + kRule +
                               kCrLf + " \xFB  1 01/01   New Year's Day" + name_pad + kCrLf +
                               "    2 12/25*  Christmas Day" + std::string(17, ' ') + kCrLf +
                               " \xFB  3 12/25*  Board Birthday" + name_pad + kCrLf + "\x0C";
  EXPECT_EQ(expected, printer.bytes);
  EXPECT_TRUE(printer.closed);

  // The console echoes each row without a header.
  EXPECT_EQ(" 1 01/01      New Year's Day", console.Row(7));
  EXPECT_EQ(" 2 12/25      Christmas Day", console.Row(8));
  EXPECT_EQ(" 3 12/25      Board Birthday", console.Row(9));
  EXPECT_EQ("", console.Row(10));
  EXPECT_EQ(7, console.screen().fg());
}

TEST_F(ListHolidaysTest, EmptyYearListOnThePrinter) {
  Answer("1", "y");
  ListHolidays(*run, os);
  EXPECT_EQ(kCrLf + kCrLf + kCrLf + kCrLf + " \xFB=On    #     Date  Holiday Name    2026 " +
                kCrLf + kRule + kCrLf + "\x0C",
            printer.bytes);
  EXPECT_EQ(0, random.draws);
}

TEST_F(ListHolidaysTest, PrinterPageBreaksOf120Rows) {
  AddMany(120);
  // Rows 110 and 111 share a date: a three-digit number with "*" pushes the name a zone on.
  run->year_list[110].month = 12;
  run->year_list[110].day = 25;
  run->year_list[111].month = 12;
  run->year_list[111].day = 25;
  Answer("3", "y");
  ListHolidays(*run, os);

  const std::vector<std::string> pages = Split(printer.bytes, "\x0C");
  ASSERT_EQ(4u, pages.size());
  EXPECT_EQ("", pages[3]);  // the stream ends in a form feed

  const std::string first_head = kCrLf + kCrLf + kCrLf + kCrLf +
                                 " \xFB=On    #     Date  Holiday Name    2026 " + kCrLf + kRule +
                                 kCrLf;
  const std::string later_head = kCrLf + kCrLf + kCrLf + kCrLf +
                                 " \xFB=On    #     Date          Holiday Name     2026 " + kCrLf +
                                 kRule + kCrLf;
  struct Page {
    const std::string& head;
    int first_row, last_row;
  };
  const Page kPages[] = {{first_head, 1, 53}, {later_head, 54, 107}, {later_head, 108, 120}};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(testing::Message() << "page " << p + 1);
    const std::string& page = pages[p];
    ASSERT_EQ(kPages[p].head, page.substr(0, kPages[p].head.size()));
    std::vector<std::string> lines = Split(page.substr(kPages[p].head.size()), kCrLf);
    EXPECT_EQ("", lines.back());  // every row ends its line
    lines.pop_back();
    ASSERT_EQ(static_cast<std::size_t>(kPages[p].last_row - kPages[p].first_row + 1), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string number = " " + std::to_string(kPages[p].first_row + k) + " ";
      EXPECT_EQ(number, lines[k].substr(3, number.size()));
    }
  }
  const std::string row110 = " \xFB  110 12/25*" + std::string(14, ' ') + Field("Holiday 110", 30);
  const std::string row109 = " \xFB  109 02/26 " + Field("Holiday 109", 30);
  EXPECT_NE(std::string::npos, pages[2].find(kCrLf + row109 + kCrLf + row110 + kCrLf));
}

TEST_F(ListHolidaysTest, PrinterOpenedOnlyAfterTheAnswer) {
  printer.open_failure = 24;
  Add(1, 1, "New Year's Day");
  Answer("1", "y");
  ExpectFailure(24, [&] { ListHolidays(*run, os); });
  EXPECT_EQ(2, console.prompts);
  EXPECT_EQ("SEND TO PRINTER?? y", console.Row(6));
  EXPECT_EQ("", console.Row(7));
  EXPECT_EQ("", printer.bytes);
}

TEST_F(ListHolidaysTest, PrinterFaultStopsTheListing) {
  printer.write_failure = 27;
  printer.write_budget = 200;
  AddMany(10);
  Answer("3", "y");
  ExpectFailure(27, [&] { ListHolidays(*run, os); });
  EXPECT_FALSE(printer.closed);
  EXPECT_LE(printer.bytes.size(), 200u);
}

}  // namespace
}  // namespace feston
