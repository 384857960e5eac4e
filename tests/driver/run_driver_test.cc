// Tests of the command-line switch and the failure path of the run driver.
#include "driver/run_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/failure_codes.h"
#include "calendar/calendar_math.h"
#include "calendar/year_list.h"
#include "fakes/platform_test.h"
#include "settings/config_file.h"
#include "settings/holiday_database.h"
#include "swap/screen_selection.h"

namespace feston {
namespace {

TEST(IsListingRun, CommandTails) {
  struct Case {
    const char* line;
    bool listing;
  };
  static const Case kCases[] = {
      {"", false},          {"-LIST", true},    {"-list", true},
      {"   -LIST", true},   {"-LISTING", true}, {"-List extra words", true},
      {"/LIST", false},     {"-LIS", false},    {"\t-LIST", false},
      {"NOW -LIST", false}, {"-LI\rST", false}, {"-LIS\0T", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.listing, IsListingRun(c.line));
  }
}

TEST(IsListingRun, CutAtNulCharacter) {
  EXPECT_FALSE(IsListingRun(std::string_view("-LIS\0T", 6)));
  EXPECT_TRUE(IsListingRun(std::string_view("-LIST\0", 6)));
}

TEST(JoinArguments, SingleSpacesBetweenArguments) {
  const char* argv[] = {"feston", "-list", "now"};
  EXPECT_EQ("-list now", JoinArguments(3, argv));
  EXPECT_EQ("", JoinArguments(1, argv));
}

// Files that log when the board's lock is taken and let go, and where stale
// temporaries are looked for.
class LockingFiles : public FakeFileSystem {
 public:
  class Held : public BoardLock {
   public:
    explicit Held(LockingFiles& files) : files_(files) {}
    ~Held() override { files_.log.push_back("unlock after " + files_.LastOpened()); }

   private:
    LockingFiles& files_;
  };

  std::unique_ptr<BoardLock> LockBoard() override {
    log.push_back("lock after " + LastOpened());
    return std::make_unique<Held>(*this);
  }
  void RemoveStaleTemporaries(std::string_view beside) override {
    log.push_back("clean " + std::string(beside) + " after " + LastOpened());
  }
  std::string LastOpened() const { return opened.empty() ? "nothing" : opened.back(); }

  std::vector<std::string> log;
};

class RunDriverLockTest : public PlatformTest {
 protected:
  RunDriverLockTest() : locking_shell(locking, console) {
    locking.Add("FESTON.INI",
                "TARGETFILE1=LOGON\r\nSOURCEPATH=SCREENS\r\nTARGETPATH=BBS\r\nSEQUENCE=0\r\n"
                "ANSI=ANS\r\nASCII=ASC\r\n;\r\n;\r\n;\r\n;\r\n;\r\n;\r\n;\r\n");
    locking.Add("FESTON.DAT", DatBytes({MakeRecord("Default", "DEFAULT.ASC", 0)}));
    locking.Add("SCREENS\\DEFAULT.ASC", "welcome");
  }
  LockingFiles locking;
  FakeShell locking_shell;
  Platform locking_os{console, printer, locking_shell, locking, clock, random};
};

TEST_F(RunDriverLockTest, SwapHoldsTheLockFromBeforeTheSettingsToTheEnd) {
  EXPECT_EQ(0, RunDriver(locking_os, ""));
  EXPECT_EQ("welcome", locking.Content("BBS\\LOGON.ASC"));
  EXPECT_EQ((std::vector<std::string>{"lock after nothing", "clean FESTON.INI after R FESTON.INI",
                                      "clean BBS\\. after R FESTON.INI",
                                      "clean SCREENS\\. after R FESTON.INI",
                                      "unlock after " + locking.LastOpened()}),
            locking.log);
}

TEST_F(RunDriverLockTest, FailedSwapHoldsTheLockThroughItsReport) {
  locking.Remove("FESTON.DAT");
  EXPECT_EQ(ErrDatabaseMissing, RunDriver(locking_os, ""));
  // The leftovers go even though the run then stops on the database.
  EXPECT_EQ((std::vector<std::string>{"lock after nothing", "clean FESTON.INI after R FESTON.INI",
                                      "clean BBS\\. after R FESTON.INI",
                                      "clean SCREENS\\. after R FESTON.INI",
                                      "unlock after L FESTON.DAT"}),
            locking.log);
}

TEST_F(RunDriverLockTest, ListingTakesNoLock) {
  console.typed_lines = {"1", "N"};
  EXPECT_EQ(0, RunDriver(locking_os, "-LIST"));
  EXPECT_EQ(std::vector<std::string>{}, locking.log);
}

class RunCountsTest : public PlatformTest {};

// Each procedure starts the counts of its own tables, so doing a step again
// over the same run counts afresh instead of adding to what was there.
TEST_F(RunCountsTest, EachStepCountsItsOwnTablesAfresh) {
  clock.date = "12-25-2026";
  WriteIni({"TARGETFILE1=WELCOME", "TARGETFILE2=NEWS", ";", ";", ";", ";", ";", ";", ";", ";", ";",
            ";", ";"});
  HolidayRecord first = MakeRecord("Default", "DEFAULT.ANS", 0);
  first.month = 3;
  WriteDat({first, MakeRecord("Easter", "EASTER.ANS", RuleMoveableFeast),
            MakeRecord("Christmas", "XMAS.ANS", RuleFixedDate, 12, 25)});
  ReadToday(*run, os);
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    ReadConfig(*run, os);
    LoadDatabase(*run, os);
    BuildYearList(*run);
    SelectTodayScreens(*run, os);
    EXPECT_EQ(2, run->settings.target_count);
    EXPECT_EQ(1, run->feast_count);
    EXPECT_EQ(1, run->match_count);
  }
}

// Files that throw `thrown` at the second new file of a run.
class ThrowingFiles : public FakeFileSystem {
 public:
  using FakeFileSystem::CreateFor;
  std::unique_ptr<NewFile> CreateFor(std::string_view name, AtALink link) override {
    if (++made > 1) {
      thrown();
    }
    return FakeFileSystem::CreateFor(name, link);
  }
  std::function<void()> thrown;
  int made = 0;
};

// No exception but a failure of the program's own ends a run without its
// report: memory that runs out reports 7, any other exception (a fault of
// the program) 5, and either leaves the board as it was, the first new file
// given up on the way out.
TEST_F(RunCountsTest, AnExceptionEndsInTheReportWithTheBoardKept) {
  struct Case {
    const char* why;
    std::function<void()> thrown;
    int code;
    const char* said;
  };
  const Case kCases[] = {
      {"memory runs out", [] { throw std::bad_alloc(); }, ErrOutOfMemory, "feston: out of memory"},
      {"a text too long", [] { throw std::length_error("basic_string::append"); }, ErrOutOfMemory,
       "feston: out of memory: a text too long to hold"},
      {"an index past the end", [] { throw std::out_of_range("basic_string::substr"); },
       ErrIllegalCall, "feston: internal error: basic_string::substr"},
      {"a system error",
       [] {
         throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
       },
       ErrIllegalCall, "feston: internal error: Resource deadlock avoided"},
      {"no standard exception", [] { throw 42; }, ErrIllegalCall, "feston: internal error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeConsole screen;
    ThrowingFiles board;
    board.thrown = c.thrown;
    FakeShell board_shell(board, screen);
    Platform throwing{screen, printer, board_shell, board, clock, random};
    board.Add("FESTON.INI",
              "TARGETFILE1=LOGON\r\nSOURCEPATH=SCREENS\r\nTARGETPATH=BBS\r\nSEQUENCE=0\r\n"
              "ANSI=ANS\r\nASCII=ASC\r\n;\r\n;\r\n;\r\n;\r\n;\r\n;\r\n;\r\n");
    board.Add("FESTON.DAT", DatBytes({MakeRecord("Default", "DEFAULT.ANS", 0)}));
    board.Add("SCREENS\\DEFAULT.ANS", "colour");
    board.Add("BBS\\LOGON.ANS", "old colour");
    board.Add("BBS\\LOGON.ASC", "old plain");
    const std::vector<std::string> before = board.Names();

    EXPECT_EQ(c.code, RunDriver(throwing, ""));

    EXPECT_EQ(2, board.made);
    EXPECT_EQ("Error!!!!", screen.Row(screen.CursorRow() - 2));
    EXPECT_EQ(" " + std::to_string(c.code), screen.Row(screen.CursorRow() - 1));
    EXPECT_EQ(std::vector<std::string>{c.said}, screen.error_lines);
    EXPECT_EQ(before, board.Names());
    EXPECT_EQ("old colour", board.Content("BBS\\LOGON.ANS"));
    EXPECT_EQ("old plain", board.Content("BBS\\LOGON.ASC"));
  }
}

}  // namespace
}  // namespace feston
