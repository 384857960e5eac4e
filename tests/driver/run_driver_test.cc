// Tests of the command-line switch and the failure path of the run driver.
#include "driver/run_driver.h"

#include <gtest/gtest.h>

#include "fakes/platform_test.h"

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

}  // namespace
}  // namespace feston
