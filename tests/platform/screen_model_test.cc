// Tests of the screen model: wrapping, scrolling, print zones, list-style
// numbers and the checks on positions and colours.
#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "base/failure_codes.h"
#include "base/text.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

std::string Row(const ScreenModel& screen, int row) {
  return TrimTrailingSpaces(screen.RowText(row));
}

TEST(ScreenModel, EightyCharactersAndNewLineAdvanceOneLine) {
  ScreenModel screen;
  screen.Write(std::string(80, 'x'), Ending::kNewLine);
  EXPECT_EQ(2, screen.row());
  EXPECT_EQ(1, screen.column());
  screen.Write("next", Ending::kNewLine);
  EXPECT_EQ(std::string(80, 'x'), Row(screen, 1));
  EXPECT_EQ("next", Row(screen, 2));
  EXPECT_EQ(3, screen.row());
}

TEST(ScreenModel, LongTextWrapsAtColumnEighty) {
  ScreenModel screen;
  screen.MoveCursor(3, 75);
  screen.Write("abcdefghij", Ending::kNone);
  EXPECT_EQ("abcdef", Row(screen, 3).substr(74));
  EXPECT_EQ("ghij", Row(screen, 4));
  EXPECT_EQ(4, screen.row());
  EXPECT_EQ(5, screen.column());
}

TEST(ScreenModel, SeventyNineCharactersAndNewLineAdvanceOneLine) {
  ScreenModel screen;
  screen.Write(std::string(79, 'x'), Ending::kNewLine);
  EXPECT_EQ(2, screen.row());
  screen.Write("", Ending::kNewLine);
  EXPECT_EQ(3, screen.row());
}

TEST(ScreenModel, NewLineOnLastRowScrolls) {
  ScreenModel screen;
  for (int i = 1; i <= 27; ++i) {
    screen.Write("line " + std::to_string(i), Ending::kNewLine);
  }
  // 27 lines and the cursor line below them: three lines went off the top.
  EXPECT_EQ(3, screen.scroll_count());
  EXPECT_EQ(25, screen.row());
  EXPECT_EQ("line 4", Row(screen, 1));
  EXPECT_EQ("line 27", Row(screen, 24));
  EXPECT_EQ("", Row(screen, 25));
  const std::deque<ScreenRow>& gone = screen.ScrolledOff();
  ASSERT_EQ(3u, gone.size());
  EXPECT_EQ('1', gone[0][5].ch);
  EXPECT_EQ('3', gone[2][5].ch);
  screen.ForgetScrolledOff();
  EXPECT_FALSE(screen.HasScrolledOff());
}

TEST(ScreenModel, FillingTheLastCellScrollsOnce) {
  ScreenModel screen;
  screen.MoveCursor(25, 1);
  screen.Write(std::string(80, 'z'), Ending::kNewLine);
  EXPECT_EQ(1, screen.scroll_count());
  EXPECT_EQ(std::string(80, 'z'), Row(screen, 24));
  EXPECT_EQ(25, screen.row());
  EXPECT_EQ(1, screen.column());
}

TEST(ScreenModel, ScrolledInRowTakesCurrentColours) {
  ScreenModel screen;
  screen.SetColour(14, 1);
  screen.MoveCursor(25, 1);
  screen.Write("x", Ending::kNewLine);
  EXPECT_EQ(14, screen.At(25, 40).fg);
  EXPECT_EQ(1, screen.At(25, 40).bg);
}

TEST(ScreenModel, ZoneAdvance) {
  struct Case {
    int column;
    int expected_row;
    int expected_column;
    const char* why;
  };
  static const Case kCases[] = {
      {1, 5, 15, "from a zone start, a whole zone of spaces"},
      {2, 5, 15, "inside the first zone"},
      {14, 5, 15, "one space before the next zone"},
      {15, 5, 29, "from the second zone start"},
      {43, 5, 57, "fourth zone"},
      {57, 5, 71, "fifth zone to the last one"},
      {70, 5, 71, "just before the last zone"},
      {71, 6, 1, "no zone start left after column 71"},
      {80, 6, 1, "last column"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ScreenModel screen;
    screen.MoveCursor(5, 1);
    screen.Write(std::string(80, '.'), Ending::kNone);  // row 5 full of dots
    screen.MoveCursor(5, c.column);
    screen.Write("", Ending::kZone);
    EXPECT_EQ(c.expected_row, screen.row());
    EXPECT_EQ(c.expected_column, screen.column());
    if (c.expected_row == 5) {
      // The spaces are written over what was there.
      const std::string row = screen.RowText(5);
      EXPECT_EQ(std::string(c.expected_column - c.column, ' '),
                row.substr(c.column - 1, c.expected_column - c.column));
      EXPECT_EQ('.', static_cast<char>(row[c.expected_column - 1]));
    } else {
      EXPECT_EQ(std::string(80, '.'), screen.RowText(5));
    }
  }
}

TEST(ScreenModel, ZoneAdvanceAfterText) {
  ScreenModel screen;
  screen.Write("Name", Ending::kZone);
  screen.Write("Date", Ending::kZone);
  screen.Write("On", Ending::kNewLine);
  EXPECT_EQ("Name          Date          On", Row(screen, 1));
  EXPECT_EQ(2, screen.row());
}

TEST(ListStyleNumber, Forms) {
  struct Case {
    long value;
    const char* text;
  };
  static const Case kCases[] = {{3, " 3 "},     {-3, "-3 "},         {0, " 0 "},
                                {255, " 255 "}, {-32768, "-32768 "}, {1000000, " 1000000 "}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.text, ListStyleNumber(c.value));
  }
  // The most negative value has no positive counterpart; it must not overflow.
  EXPECT_EQ(std::to_string(LONG_MIN) + " ", ListStyleNumber(LONG_MIN));
}

TEST(ScreenModel, WriteNumberWithEndings) {
  ScreenModel screen;
  screen.WriteNumber(3, Ending::kNone);
  screen.WriteNumber(-3, Ending::kZone);
  screen.WriteNumber(0, Ending::kNewLine);
  EXPECT_EQ(" 3 -3          0", Row(screen, 1));
  EXPECT_EQ(2, screen.row());
}

TEST(ScreenModel, MoveCursorOutsideTheScreenRaises5) {
  struct Case {
    int row, column;
  };
  static const Case kCases[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    ScreenModel screen;
    ExpectFailure(ErrIllegalCall, [&] { screen.MoveCursor(c.row, c.column); });
    EXPECT_EQ(1, screen.row());
    EXPECT_EQ(1, screen.column());
  }
  ScreenModel screen;
  screen.MoveCursor(25, 80);
  EXPECT_EQ(25, screen.row());
  EXPECT_EQ(80, screen.column());
}

TEST(ScreenModel, SetColourOutsideThePaletteRaises5) {
  struct Case {
    int fg, bg;
  };
  static const Case kCases[] = {{16, 0}, {-1, 0}, {7, 8}, {7, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.fg << "," << c.bg);
    ScreenModel screen;
    ExpectFailure(ErrIllegalCall, [&] { screen.SetColour(c.fg, c.bg); });
    EXPECT_EQ(7, screen.fg());
    EXPECT_EQ(0, screen.bg());
  }
}

TEST(ScreenModel, ClearScreenUsesCurrentColours) {
  ScreenModel screen;
  screen.Write("gone", Ending::kNewLine);
  screen.SetColour(15, 1);
  screen.Clear();
  EXPECT_EQ(1, screen.row());
  EXPECT_EQ(1, screen.column());
  for (int row : {1, 13, 25}) {
    for (int column : {1, 80}) {
      EXPECT_EQ((Cell{' ', 15, 1}), screen.At(row, column));
    }
  }
}

TEST(ScreenModel, TextKeepsTheColoursInForce) {
  ScreenModel screen;
  screen.SetColour(14, 4);
  screen.Write("A", Ending::kNone);
  screen.SetColour(2, 0);
  screen.Write("B", Ending::kNone);
  EXPECT_EQ((Cell{'A', 14, 4}), screen.At(1, 1));
  EXPECT_EQ((Cell{'B', 2, 0}), screen.At(1, 2));
}

TEST(ModelConsole, PromptLineTrimsSpacesAndShowsTheAnswer) {
  FakeConsole console;
  console.typed_lines = {"  2  "};
  EXPECT_EQ("2", console.PromptLine("Sort order"));
  EXPECT_EQ("Sort order?   2", console.Row(1));
  EXPECT_EQ(2, console.CursorRow());
  // At the end of the input the answer is empty.
  EXPECT_EQ("", console.PromptLine("Printer"));
  EXPECT_EQ("Printer?", console.Row(2));
  EXPECT_EQ(3, console.CursorRow());
}

TEST(LinePrinter, ZonesAndLineEndsOnThePrinterLine) {
  FakePrinter printer;
  printer.Open();
  printer.PrintText("Name", Ending::kZone);
  printer.PrintNumber(-3, Ending::kNewLine);
  printer.PrintText(std::string(75, 'x'), Ending::kZone);
  printer.PrintText("\f", Ending::kNone);
  printer.PrintText("\xFB", Ending::kZone);
  printer.Close();
  EXPECT_EQ("Name          -3 \r\n" + std::string(75, 'x') + "\r\n\f\xFB" + std::string(13, ' '),
            printer.bytes);
}

TEST(LinePrinter, ALineEndInsideTheTextCountsTheColumnFromIt) {
  FakePrinter printer;
  printer.Open();
  printer.PrintText("abcdefghijklmnopq\rxy", Ending::kZone);
  printer.PrintText("z", Ending::kNone);
  printer.Close();
  EXPECT_EQ("abcdefghijklmnopq\rxy" + std::string(12, ' ') + "z", printer.bytes);
}

// The rules one character at a time, as the model applies them a run at a
// time: the model must agree with it on every cell after every write.
class OneCellAtATime {
 public:
  void Write(std::string_view text, Ending ending) {
    for (char ch : text) {
      Put(static_cast<std::uint8_t>(ch));
    }
    if (ending == Ending::kNewLine) {
      if (!wrapped_) {
        NewLine();
      }
      wrapped_ = false;
    } else if (ending == Ending::kZone) {
      const int zone = NextZoneStart(column_);
      if (zone == 0) {
        NewLine();
        wrapped_ = false;
      }
      while (zone != 0 && column_ < zone) {
        Put(' ');
      }
    }
  }
  std::string Text() const {
    std::string text;
    for (const std::string& row : rows_) {
      text += row + "|";
    }
    return text + std::to_string(row_) + "," + std::to_string(column_);
  }

 private:
  void Put(std::uint8_t ch) {
    rows_[row_ - 1][column_ - 1] = static_cast<char>(ch);
    wrapped_ = false;
    if (column_ == kScreenColumns) {
      NewLine();
      wrapped_ = true;
    } else {
      ++column_;
    }
  }
  void NewLine() {
    column_ = 1;
    if (row_ < kScreenRows) {
      ++row_;
      return;
    }
    rows_.erase(rows_.begin());
    rows_.emplace_back(kScreenColumns, ' ');
  }

  std::vector<std::string> rows_ =
      std::vector<std::string>(kScreenRows, std::string(kScreenColumns, ' '));
  int row_ = 1;
  int column_ = 1;
  bool wrapped_ = false;
};

std::string ModelText(const ScreenModel& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    text += screen.RowText(row) + "|";
  }
  return text + std::to_string(screen.row()) + "," + std::to_string(screen.column());
}

TEST(ScreenModel, WritesAsOneCellAtATimeWould) {
  std::mt19937 random(7);
  const Ending kEndings[] = {Ending::kNone, Ending::kNewLine, Ending::kZone};
  ScreenModel screen;
  OneCellAtATime reference;
  for (int step = 0; step < 3000; ++step) {
    // Lengths around the row's width, so that runs end on column 80 often.
    const std::size_t length = random() % 5 == 0 ? 79 + random() % 3 : random() % 30;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      text += static_cast<char>('a' + random() % 26);
    }
    const Ending ending = kEndings[random() % 3];
    screen.Write(text, ending);
    reference.Write(text, ending);
    ASSERT_EQ(reference.Text(), ModelText(screen)) << "step " << step;
  }
  EXPECT_GT(screen.scroll_count(), 100);
}

}  // namespace
}  // namespace feston
