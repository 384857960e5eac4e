// Tests of the real console: the plain text it writes when the output is not
// a terminal, the ANSI drawing on a pseudo-terminal (checked with a small
// terminal emulator), and the keyboard's raw mode and its restoring.
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/terminal_emulator.h"
#include "platform/cp437.h"

namespace feston {
namespace {

std::string ReadAll(int fd) {
  std::string data;
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) {
      return data;
    }
    data.append(buffer, static_cast<std::size_t>(got));
  }
}

// An in-memory file holding `text`, read from its start.
int MemoryFile(const std::string& text) {
  const int fd = memfd_create("feston-test", MFD_CLOEXEC);
  EXPECT_EQ(static_cast<ssize_t>(text.size()), write(fd, text.data(), text.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Runs `body` on a console whose output is a plain file and whose input is
// `input`; returns what the console wrote, Finish included.
std::string PlainRun(const std::function<void(TerminalConsole&)>& body,
                     const std::string& input = "") {
  const int in = MemoryFile(input);
  const int out = MemoryFile("");
  {
    TerminalConsole console(in, out);
    body(console);
    console.Finish();
  }
  std::string text = ReadAll(out);
  close(in);
  close(out);
  return text;
}

TEST(TerminalConsolePlain, RowsComeInScreenOrder) {
  const std::string text = PlainRun([](TerminalConsole& console) {
    console.ClearScreen();
    console.MoveCursor(5, 3);
    console.PrintText("five", Ending::kNone);
    console.MoveCursor(2, 1);
    console.PrintText("two   ", Ending::kNewLine);
  });
  // Blank rows inside the screen stay; trailing blanks and the blank rows at the end do not.
  EXPECT_EQ("\ntwo\n\n\n  five\n", text);
}

TEST(TerminalConsolePlain, NothingShownWritesNothing) {
  EXPECT_EQ("", PlainRun([](TerminalConsole& console) { console.ClearScreen(); }));
}

TEST(TerminalConsolePlain, ClearScreenWritesWhatItWipes) {
  const std::string text = PlainRun([](TerminalConsole& console) {
    console.ClearScreen();
    console.PrintText("first screen", Ending::kNewLine);
    console.MoveCursor(3, 1);
    console.PrintText("third row", Ending::kNone);
    console.ClearScreen();
    console.ClearScreen();  // a blank screen adds nothing
    console.PrintText("second screen", Ending::kNewLine);
  });
  EXPECT_EQ("first screen\n\nthird row\nsecond screen\n", text);
}

TEST(TerminalConsolePlain, ScrollingKeepsEveryRow) {
  std::string expected;
  const std::string text = PlainRun([&](TerminalConsole& console) {
    console.ClearScreen();
    for (int i = 1; i <= 999; ++i) {
      const std::string line = "Holiday " + std::to_string(i);
      console.PrintText(line, Ending::kNewLine);
      expected += line + "\n";
    }
  });
  EXPECT_EQ(expected, text);
}

TEST(TerminalConsolePlain, WrappedLineIsTwoRows) {
  const std::string text = PlainRun([](TerminalConsole& console) {
    console.PrintText(std::string(80, 'a') + "bc", Ending::kNewLine);
  });
  EXPECT_EQ(std::string(80, 'a') + "\nbc\n", text);
}

TEST(TerminalConsolePlain, PromptAndAnswerShareALine) {
  std::string answer;
  const std::string text = PlainRun(
      [&](TerminalConsole& console) {
        console.PrintText("Listing", Ending::kNewLine);
        answer = console.PromptLine("Sort order");
        console.PrintText("done", Ending::kNewLine);
      },
      " 2 \r\n");
  EXPECT_EQ("2", answer);
  EXPECT_EQ("Listing\nSort order?  2\ndone\n", text);
}

TEST(TerminalConsolePlain, PromptAtTheEndOfInputIsAnEmptyAnswer) {
  std::string first = "unset";
  std::string second = "unset";
  const std::string text = PlainRun([&](TerminalConsole& console) {
    first = console.PromptLine("Sort order");
    second = console.PromptLine("Printer");
  });
  EXPECT_EQ("", first);
  EXPECT_EQ("", second);
  EXPECT_EQ("Sort order?\nPrinter?\n", text);
}

TEST(TerminalConsolePlain, ReadLineTakesOneLineAtATime) {
  std::vector<std::string> answers;
  PlainRun(
      [&](TerminalConsole& console) {
        for (int i = 0; i < 4; ++i) {
          answers.push_back(console.PromptLine("Q"));
        }
      },
      "one\r\ntwo\n\nlast without end");
  EXPECT_EQ((std::vector<std::string>{"one", "two", "", "last without end"}), answers);
}

TEST(TerminalConsolePlain, KeyWaitingTakesOneByteAndReportsTheEnd) {
  std::vector<bool> keys;
  std::string answer;
  PlainRun(
      [&](TerminalConsole& console) {
        keys.push_back(console.KeyWaiting());
        answer = console.PromptLine("after the key");
        keys.push_back(console.KeyWaiting());
        keys.push_back(console.KeyWaiting());
      },
      "xyes\n");
  EXPECT_EQ("yes", answer);
  EXPECT_EQ((std::vector<bool>{true, true, true}), keys);
}

TEST(TerminalConsolePlain, OverwrittenPauseLineShowsBoth) {
  const std::string text = PlainRun([](TerminalConsole& console) {
    console.PrintText("Row 1", Ending::kNewLine);
    console.PrintText("PRESS ANY KEY", Ending::kNone);
    console.KeyWaiting();
    console.MoveCursor(2, 1);
    console.PrintText("Row 2 is longer than the prompt", Ending::kNewLine);
  });
  EXPECT_EQ("Row 1\nPRESS ANY KEY\nRow 2 is longer than the prompt\n", text);
}

TEST(TerminalConsolePlain, ChangedRowIsWrittenAgainWithTheRowsAfterIt) {
  const std::string text = PlainRun([](TerminalConsole& console) {
    console.PrintText("alpha", Ending::kNewLine);
    console.PrintText("beta", Ending::kNewLine);
    console.PrintText("gamma", Ending::kNewLine);
    console.KeyWaiting();  // rows 1 to 3 go out
    console.MoveCursor(2, 1);
    console.PrintText("BETA", Ending::kNone);
  });
  EXPECT_EQ("alpha\nbeta\ngamma\nBETA\ngamma\n", text);
}

TEST(TerminalConsolePlain, ChangedRowThatScrollsOffIsWrittenAgain) {
  const std::string text = PlainRun([](TerminalConsole& console) {
    console.PrintText("top", Ending::kNewLine);
    console.PrintText("PRESS ANY KEY", Ending::kNone);
    console.KeyWaiting();
    console.MoveCursor(1, 1);
    console.PrintText("TOP", Ending::kNone);
    console.MoveCursor(25, 1);
    console.PrintText("bottom", Ending::kNewLine);  // scrolls "TOP" off
  });
  EXPECT_EQ("top\nPRESS ANY KEY\nTOP\nPRESS ANY KEY\n" + std::string(22, '\n') + "bottom\n", text);
}

TEST(TerminalConsolePlain, NoEscapeOrControlByteReachesTheOutput) {
  const std::string text = PlainRun([](TerminalConsole& console) {
    console.SetColour(14, 1);
    console.PrintText(std::string("\x1b[31mred\x07\rX\0Y", 13), Ending::kNewLine);
    console.PrintText("\xC4\xC4\xFB", Ending::kNewLine);
  });
  EXPECT_EQ("\u2190[31mred\u2022\u266AX Y\n\u2500\u2500\u221A\n", text);
}

TEST(TerminalConsolePlain, PromptIsShownBeforeTheInputIsRead) {
  int in_pipe[2];
  int out_pipe[2];
  ASSERT_EQ(0, pipe(in_pipe));
  ASSERT_EQ(0, pipe(out_pipe));
  std::string answer;
  std::thread program([&] {
    TerminalConsole console(in_pipe[0], out_pipe[1]);
    console.PrintText("Holiday listing", Ending::kNewLine);
    answer = console.PromptLine("Print it (Y/N)");
    console.Finish();
    close(out_pipe[1]);
  });
  // Nothing has been typed yet: the program is waiting, so the prompt must already be out.
  std::string shown;
  while (shown.find('?') == std::string::npos) {
    pollfd ready{out_pipe[0], POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) {
      ADD_FAILURE() << "no prompt while the program waits for input; shown: " << shown;
      break;
    }
    char buffer[256];
    const ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
    ASSERT_GT(got, 0) << shown;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_EQ("Holiday listing\nPrint it (Y/N)?", shown);
  ASSERT_EQ(2, write(in_pipe[1], "n\n", 2));
  program.join();
  EXPECT_EQ("n", answer);
  EXPECT_EQ(" n\n", ReadAll(out_pipe[0]));
  for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0]}) {
    close(fd);
  }
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// The SGR codes of the palette, written out as a terminal user knows them.
constexpr int kForegroundSgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
constexpr int kBackgroundSgr[8] = {40, 44, 42, 46, 41, 45, 43, 47};

void ExpectTerminalShowsModel(const Emulator& terminal, const ScreenModel& screen) {
  int mismatches = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      const Emulator::Shown& shown = terminal.At(row, column);
      if (shown.ch != Cp437ToUnicode(cell.ch) || shown.fg != kForegroundSgr[cell.fg] ||
          shown.bg != kBackgroundSgr[cell.bg]) {
        if (++mismatches <= 5) {
          ADD_FAILURE() << "row " << row << " column " << column << ": terminal shows U+"
                        << std::hex << static_cast<int>(shown.ch) << std::dec << " in " << shown.fg
                        << ";" << shown.bg << ", model has byte " << static_cast<int>(cell.ch)
                        << " in " << static_cast<int>(cell.fg) << "," << static_cast<int>(cell.bg);
        }
      }
    }
  }
}

TEST(TerminalConsoleDrawing, PaletteColoursBecomeTheirSgrCodes) {
  Pty pty;
  {
    TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kUtf8);
    console.ClearScreen();
    const int kPairs[][2] = {{1, 7}, {6, 0}, {9, 0}, {14, 1}, {15, 4}, {12, 6}};
    for (const auto& pair : kPairs) {
      console.SetColour(pair[0], pair[1]);
      console.PrintText("colour", Ending::kNewLine);
    }
    console.Finish();
  }
  const std::string& out = pty.Output();
  for (const char* sgr :
       {"\x1b[34;47m", "\x1b[33;40m", "\x1b[94;40m", "\x1b[93;44m", "\x1b[97;41m", "\x1b[91;43m"}) {
    EXPECT_NE(std::string::npos, out.find(std::string(sgr) + "colour")) << sgr + 1;
  }
}

TEST(TerminalConsoleDrawing, Cp437BecomesUtf8AndNoEscapeGetsThrough) {
  Pty pty;
  ScreenModel model;
  {
    TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kUtf8);
    console.ClearScreen();
    console.PrintText("\xC4\xC4\xFB", Ending::kNewLine);
    console.PrintText(
        "\x1b]0;title\x07\x1b[2J\x9b"
        "31m",
        Ending::kNewLine);
    console.PrintText(std::string("\0\x01\x7f\xff", 4), Ending::kNone);
    console.Finish();
    model = console.screen();
  }
  const std::string& out = pty.Output();
  EXPECT_NE(std::string::npos, out.find("\u2500\u2500\u221A"));
  EXPECT_NE(std::string::npos, out.find("\u2190]0;title\u2022\u2190[2J\u00A2"
                                        "31m"));
  // Every ESC the terminal gets starts one of our own CSI sequences.
  for (std::size_t at = out.find('\x1b'); at != std::string::npos; at = out.find('\x1b', at + 1)) {
    ASSERT_EQ('[', out[at + 1]) << "at " << at;
  }
  Emulator terminal(out);
  ExpectTerminalShowsModel(terminal, model);
}

TEST(TerminalConsoleDrawing, Cp437TerminalGetsTheBytesThemselves) {
  Pty pty;
  {
    TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kCp437);
    console.ClearScreen();
    console.PrintText("\xC4\xFB\x1b[1m\x01", Ending::kNewLine);
    console.Finish();
  }
  EXPECT_NE(std::string::npos, pty.Output().find("\xC4\xFB?[1m?"));
}

TEST(TerminalConsoleDrawing, LongColouredListingEndsAsTheModel) {
  Pty pty;
  ScreenModel model;
  {
    TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kUtf8);
    console.SetColour(15, 1);
    console.ClearScreen();
    console.MoveCursor(2, 20);
    console.PrintText("\xC9\xCD\xCD\xBB title box", Ending::kNewLine);
    console.KeyWaiting();  // draws; puts the terminal in raw mode, so typed keys are not echoed
    // Keys for the pauses below, so that each poll returns at once.
    const std::string keys(400, 'k');
    ASSERT_EQ(static_cast<ssize_t>(keys.size()), write(pty.master, keys.data(), keys.size()));
    for (int i = 1; i <= 300; ++i) {
      console.SetColour(i % 16, (i / 16) % 8);
      console.PrintText("Holiday " + std::to_string(i), Ending::kZone);
      console.PrintNumber(i % 7 - 3, Ending::kNewLine);
      if (i % 3 == 0) {
        EXPECT_TRUE(console.KeyWaiting());
      }
    }
    // The last row scrolls in blank on black, so the drawing ends at row 24.
    console.SetColour(7, 0);
    console.PrintText("end", Ending::kNewLine);
    console.MoveCursor(10, 70);
    console.PrintText("over the edge of the row", Ending::kNone);
    console.Finish();
    model = console.screen();
  }
  Emulator terminal(pty.Output());
  ExpectTerminalShowsModel(terminal, model);
  // The cursor ends on the line below what was drawn, with the attributes,
  // autowrap and the cursor back as they were.
  EXPECT_EQ(25, terminal.row());
  EXPECT_EQ(1, terminal.column());
  EXPECT_TRUE(terminal.autowrap());
  EXPECT_TRUE(terminal.cursor_shown());
  EXPECT_EQ(39, terminal.fg());
}

TEST(TerminalConsoleDrawing, ScrollingDrawsOnlyTheNewRow) {
  Pty pty;
  {
    TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kUtf8);
    console.ClearScreen();
    console.KeyWaiting();
    const std::string keys(999, 'k');
    ASSERT_EQ(static_cast<ssize_t>(keys.size()), write(pty.master, keys.data(), keys.size()));
    for (int i = 1; i <= 999; ++i) {
      console.PrintText("Holiday number " + std::to_string(i), Ending::kNewLine);
      console.KeyWaiting();  // the screen is drawn before every poll
    }
    console.Finish();
  }
  const std::string& out = pty.Output();
  const std::size_t per_row = out.size() / 999;
  // A repaint of the screen would be over 2000 bytes a row; a scroll and one
  // new row take well under 200.
  EXPECT_LT(per_row, 200u) << out.size() << " bytes for 999 rows";
}

TEST(TerminalConsoleDrawing, FinishPutsTheCursorBelowTheDrawing) {
  struct Case {
    int cursor_row, cursor_column, lowest_text_row, expected_row;
    const char* why;
  };
  static const Case kCases[] = {
      {4, 1, 3, 4, "cursor at the start of the free line below the text"},
      {3, 10, 3, 4, "cursor right after text"},
      {2, 1, 6, 7, "text below the cursor"},
      {9, 1, 3, 9, "cursor further down on a free line"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    Pty pty;
    {
      TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kUtf8);
      console.ClearScreen();
      console.MoveCursor(c.lowest_text_row, 1);
      console.PrintText("text", Ending::kNone);
      console.MoveCursor(c.cursor_row, c.cursor_column);
      console.Finish();
    }
    Emulator terminal(pty.Output());
    EXPECT_EQ(c.expected_row, terminal.row());
    EXPECT_EQ(1, terminal.column());
  }
}

TEST(TerminalConsoleKeyboard, KeyWaitingTakesAKeyAndRestoresTheTerminal) {
  Pty pty;
  {
    TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kUtf8);
    EXPECT_FALSE(console.KeyWaiting());
    termios raw{};
    ASSERT_EQ(0, tcgetattr(pty.slave, &raw));
    EXPECT_EQ(0u, raw.c_lflag & (ICANON | ECHO));
    EXPECT_NE(0u, raw.c_lflag & ISIG) << "Ctrl-C must still interrupt";
    ASSERT_EQ(4, write(pty.master, "a\x1b[A", 4));  // a key, then an arrow key
    EXPECT_TRUE(console.KeyWaiting());
    EXPECT_TRUE(console.KeyWaiting());
    EXPECT_FALSE(console.KeyWaiting()) << "the arrow key's sequence is one key";
    console.Finish();
    termios after{};
    ASSERT_EQ(0, tcgetattr(pty.slave, &after));
    EXPECT_TRUE(SameSettings(pty.original, after));
  }
}

TEST(TerminalConsoleKeyboard, ReadingALineLeavesRawMode) {
  Pty pty;
  TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kUtf8);
  EXPECT_FALSE(console.KeyWaiting());
  ASSERT_EQ(4, write(pty.master, "yes\n", 4));
  EXPECT_EQ("yes", console.PromptLine("Print"));
  termios after{};
  ASSERT_EQ(0, tcgetattr(pty.slave, &after));
  EXPECT_TRUE(SameSettings(pty.original, after));
}

TEST(TerminalConsoleKeyboard, DestroyingTheConsoleRestoresTheTerminal) {
  Pty pty;
  {
    TerminalConsole console(pty.slave, pty.slave, TerminalConsole::Charset::kUtf8);
    console.KeyWaiting();
  }
  termios after{};
  ASSERT_EQ(0, tcgetattr(pty.slave, &after));
  EXPECT_TRUE(SameSettings(pty.original, after));
}

// A child process waits for a key in raw mode on a terminal of its own and
// is ended by a signal: the terminal must be back in cooked mode, and the
// child must have died of that signal.
TEST(TerminalConsoleKeyboard, FatalSignalRestoresTheTerminalAndStillKills) {
  struct Case {
    int signal_number;
    bool by_keyboard;
    const char* why;
  };
  static const Case kCases[] = {
      {SIGINT, true, "Ctrl-C typed at the terminal"},
      {SIGTERM, false, "kill"},
      {SIGHUP, false, "hang-up"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    int master = -1;
    int slave = -1;
    ASSERT_EQ(0, openpty(&master, &slave, nullptr, nullptr, nullptr));
    termios original{};
    ASSERT_EQ(0, tcgetattr(slave, &original));
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The pseudo-terminal becomes the child's controlling terminal, so Ctrl-C reaches it.
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      TerminalConsole console(slave, slave, TerminalConsole::Charset::kUtf8);
      console.KeyWaiting();
      (void)write(ready[1], "r", 1);
      for (;;) {
        console.KeyWaiting();
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(1, read(ready[0], &byte, 1));
    termios raw{};
    ASSERT_EQ(0, tcgetattr(slave, &raw));
    EXPECT_EQ(0u, raw.c_lflag & ICANON);
    if (c.by_keyboard) {
      ASSERT_EQ(1, write(master, "\x03", 1));
    } else {
      kill(child, c.signal_number);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(c.signal_number, WTERMSIG(status));
    }
    termios after{};
    ASSERT_EQ(0, tcgetattr(slave, &after));
    EXPECT_TRUE(SameSettings(original, after));
    close(ready[0]);
    close(slave);
    close(master);
  }
}

}  // namespace
}  // namespace feston
