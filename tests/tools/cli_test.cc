#include "cli.h"

#include <gtest/gtest.h>

namespace feston {
namespace {

TEST(ParseDay, TakesTheUsAndTheIsoForm) {
  struct Case {
    const char* text;
    bool read;
    int year, month, day;
  };
  static const Case kCases[] = {
      {"12/25/2026", true, 2026, 12, 25},
      {"2026-12-25", true, 2026, 12, 25},
      {"1/5/2026", true, 2026, 1, 5},
      {"2026-1-5", true, 2026, 1, 5},
      {"2024-02-29", true, 2024, 2, 29},
      {"2026-02-29", false, 0, 0, 0},
      {"2026-13-01", false, 0, 0, 0},
      {"2026-12-25x", false, 0, 0, 0},
      {"2026/12/25", false, 0, 0, 0},
      {"12-25-2026", false, 0, 0, 0},
      {"+2026-12-25", false, 0, 0, 0},
      {"2026-12- 5", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    int year = 0;
    int month = 0;
    int day = 0;
    EXPECT_EQ(c.read, ParseDay(c.text, &year, &month, &day));
    if (c.read) {
      EXPECT_EQ(c.year, year);
      EXPECT_EQ(c.month, month);
      EXPECT_EQ(c.day, day);
    }
  }
}

TEST(Padded, CountsCharactersNotBytes) {
  EXPECT_EQ("F\xC3\xAAte  ", Padded("F\xC3\xAAte", 6));
  EXPECT_EQ("\xE2\x95\x94\xE2\x95\x90 ", Padded("\xE2\x95\x94\xE2\x95\x90", 3));
  EXPECT_EQ("longer", Padded("longer", 3));
}

}  // namespace
}  // namespace feston
