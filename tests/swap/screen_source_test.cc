// Tests of where the day's screens come from: the source directory only
// read, and one budget for all a run takes in.
#include "swap/screen_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"
#include "fakes/zip_builder.h"

namespace feston {
namespace {

class ScreenSourceTest : public PlatformTest {
 protected:
  ScreenSourceTest() {
    run->settings.source_path = "SCREENS\\";
    run->settings.archive_name = "HOLIDAY.ZIP";
  }
};

// Whatever is unpacked stays in memory: nothing is written, in SOURCEPATH
// or anywhere, and nothing is left for a later day.
TEST_F(ScreenSourceTest, UnpackingWritesNothing) {
  files.Add("SCREENS\\HOLIDAY.ZIP", ZipBytes({{"XMAS.ANS", "tree"}}));
  ScreenSource screens(run->settings, os);
  screens.OpenArchive();
  std::vector<std::string> said;
  EXPECT_TRUE(screens.Unpack("XMAS.ANS    ", &said));
  EXPECT_FALSE(screens.Unpack("xmas.ans", &said)) << "once is enough";
  EXPECT_EQ(std::vector<std::string>{"  Inflating: XMAS.ANS"}, said);
  EXPECT_TRUE(screens.Has("XMAS.ANS"));
  EXPECT_EQ("tree", screens.Bytes("XMAS.ANS"));
  EXPECT_TRUE(files.created.empty());
  EXPECT_EQ(std::vector<std::string>{"SCREENS\\HOLIDAY.ZIP"}, files.Names());
}

// Members and files alike count against the one budget of the run.
TEST_F(ScreenSourceTest, OneBudgetForAllItTakesIn) {
  files.Add("SCREENS\\HOLIDAY.ZIP",
            ZipBytes({{"ONE.ANS", "123456"}, {"TWO.ANS", "123456"}, {"TINY.ANS", "1"}}));
  files.Add("SCREENS\\LOOSE.ANS", "1234");
  ScreenSource screens(run->settings, os, 12);
  screens.OpenArchive();
  std::vector<std::string> said;
  EXPECT_TRUE(screens.Unpack("ONE.ANS", &said));
  EXPECT_EQ("1234", screens.Bytes("LOOSE.ANS"));
  EXPECT_FALSE(screens.Unpack("TWO.ANS", &said)) << "6 more would be 16";
  EXPECT_TRUE(screens.Unpack("TINY.ANS", &said));
  EXPECT_EQ(
      (std::vector<std::string>{"  Inflating: ONE.ANS",
                                "PKUNZIP: (E) member past the 64 MiB a run unpacks in all: TWO.ANS",
                                "  Inflating: TINY.ANS"}),
      said);
  EXPECT_FALSE(screens.Has("TWO.ANS"));
  // A loose screen past what is left is a failure of its own, named.
  files.Add("SCREENS\\BIG.ANS", "12");
  EXPECT_EQ("SCREENS/BIG.ANS: 2 bytes, more than the 12 bytes of screens a run takes in all",
            ExpectFailure(ErrOutOfMemory, [&] { screens.Bytes("BIG.ANS"); }));
}

// A screen past the budget is refused by its size.
TEST_F(ScreenSourceTest, AFileLargerThanTheWholeBudgetIsRefused) {
  files.Add("SCREENS\\HUGE.ANS", std::string(1000, 'x'));
  ScreenSource screens(run->settings, os, 100);
  ExpectFailure(ErrOutOfMemory, [&] { screens.Bytes("HUGE.ANS"); });
}

}  // namespace
}  // namespace feston
