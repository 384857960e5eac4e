// Tests of the real printer (to a file, through a command, its failures),
// the random source and the clock.
#include "platform/system_services.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

class SystemPrinterTest : public ::testing::Test {
 protected:
  SystemPrinterTest() {
    char pattern[] = "/tmp/feston-printer-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  ~SystemPrinterTest() override {
    unsetenv("FESTON_PRINTER");
    std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void PrintSample(SystemPrinter& printer) {
    printer.Open();
    printer.PrintText("\fHOLIDAYS", Ending::kNewLine);
    printer.PrintText("Christmas", Ending::kZone);
    printer.PrintText("12/25", Ending::kZone);
    printer.PrintText("\xFB", Ending::kNewLine);
    printer.PrintNumber(-3, Ending::kNewLine);
    printer.Close();
  }

  static constexpr char kSample[] = "\fHOLIDAYS\r\nChristmas     12/25         \xFB\r\n-3 \r\n";

  std::string dir_;
};

TEST_F(SystemPrinterTest, PrintsToANamedFile) {
  const std::string out = Path("printout.prn");
  {
    std::ofstream old(out);
    old << "an older, longer printout that must be replaced entirely";
  }
  setenv("FESTON_PRINTER", out.c_str(), 1);
  SystemPrinter printer;
  PrintSample(printer);
  EXPECT_EQ(kSample, Contents(out));
}

TEST_F(SystemPrinterTest, PipesToACommandWithoutAShell) {
  // A shell would expand the variable; the command line is only split at blanks.
  const std::string setting = "|dd  status=none\tof=" + Path("$HOME");
  setenv("FESTON_PRINTER", setting.c_str(), 1);
  SystemPrinter printer;
  PrintSample(printer);
  EXPECT_EQ(kSample, Contents(Path("$HOME")));
}

TEST_F(SystemPrinterTest, PrintsTwiceInOneRun) {
  const std::string out = Path("twice.prn");
  setenv("FESTON_PRINTER", out.c_str(), 1);
  SystemPrinter printer;
  printer.Open();
  printer.PrintText("first", Ending::kZone);
  printer.Close();
  PrintSample(printer);
  // The second printout starts at column 1 and replaces the first.
  EXPECT_EQ(kSample, Contents(out));
}

// A printer command that reads the whole printout, then ends as `ending` says.
std::string Script(const std::string& dir, const std::string& name, const std::string& ending) {
  const std::string path = dir + "/" + name;
  std::ofstream(path) << "#!/bin/sh\ncat >/dev/null\n" << ending << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST_F(SystemPrinterTest, Failures) {
  struct Case {
    std::string setting;
    int open_code;   // 0: opens
    int lines;       // lines of 1000 bytes to print
    int print_code;  // raised by printing or closing
    const char* why;
    std::string detail;  // what the failure says it is about
  };
  const std::string kFails = Script(dir_, "fails", "exit 3");
  const Case kCases[] = {
      {Path("no such directory/printout"), ErrDeviceTimeout, 0, 0, "unopenable path",
       "printer " + Path("no such directory/printout") + ": no such device"},
      {dir_, ErrDeviceTimeout, 0, 0, "a directory", "printer " + dir_ + ": Is a directory"},
      {"|feston-no-such-printer-command", ErrDeviceTimeout, 0, 0, "unknown command",
       "printer command feston-no-such-printer-command: cannot be started: No such file or "
       "directory"},
      {"|   ", ErrDeviceTimeout, 0, 0, "empty command",
       "printer command: FESTON_PRINTER names no command after |"},
      {"/dev/full", 0, 1, ErrOutOfPaper, "device full: the printer's out of paper",
       "printer /dev/full: out of paper (the device is full)"},
      {"|" + kFails, 0, 1, ErrDeviceFault, "command that fails",
       "printer command " + kFails + ": the command failed"},
      {"|" + Script(dir_, "killed", "kill -9 $$"), 0, 1, ErrDeviceFault, "command killed",
       "printer command " + dir_ + "/killed: the command failed"},
      // More than a pipe holds, so the write fails once the command has gone.
      {"|true", 0, 1000, ErrDeviceFault, "command that stops reading: EPIPE, not SIGPIPE",
       "printer command true: write fault: Broken pipe"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    setenv("FESTON_PRINTER", c.setting.c_str(), 1);
    SystemPrinter printer;
    if (c.open_code != 0) {
      EXPECT_EQ(c.detail, ExpectFailure(c.open_code, [&] { printer.Open(); }));
      continue;
    }
    printer.Open();
    EXPECT_EQ(c.detail, ExpectFailure(c.print_code, [&] {
                const std::string line(1000, 'x');
                for (int i = 0; i < c.lines; ++i) {
                  printer.PrintText(line, Ending::kNewLine);
                }
                printer.Close();
              }));
  }
}

TEST(SystemRandom, SameSequenceWithoutSeed) {
  SystemRandom first;
  SystemRandom second;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(first.RandomFraction(), second.RandomFraction());
  }
}

TEST(SystemRandom, ValuesFromZeroToBelowOne) {
  SystemRandom random;
  std::set<int> tenths;
  for (int i = 0; i < 100000; ++i) {
    const double value = random.RandomFraction();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    tenths.insert(static_cast<int>(value * 10));
  }
  EXPECT_EQ(10u, tenths.size());
}

TEST(SystemRandom, SeedingLeavesTheFixedSequence) {
  SystemRandom fixed;
  SystemRandom seeded;
  seeded.SeedRandom();
  int same = 0;
  for (int i = 0; i < 10; ++i) {
    same += fixed.RandomFraction() == seeded.RandomFraction() ? 1 : 0;
  }
  EXPECT_LT(same, 10);
}

TEST(SystemClock, DateIsMonthDayYear) {
  const std::string date = SystemClock().SystemDate();
  ASSERT_EQ(10u, date.size());
  for (int i = 0; i < 10; ++i) {
    if (i == 2 || i == 5) {
      EXPECT_EQ('-', date[i]);
    } else {
      EXPECT_TRUE(date[i] >= '0' && date[i] <= '9') << date;
    }
  }
  const int month = std::stoi(date.substr(0, 2));
  const int day = std::stoi(date.substr(3, 2));
  EXPECT_TRUE(month >= 1 && month <= 12) << date;
  EXPECT_TRUE(day >= 1 && day <= 31) << date;
}

}  // namespace
}  // namespace feston
