// Tests of taking DOS-style names apart and of the case-blind choice of an entry.
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_codes.h"
#include "fakes/temp_dir.h"

namespace feston {
namespace {

TEST(ParseDosName, Parts) {
  ScopedEnv drive("FESTON_DRIVE_C", "/srv/c");
  ScopedEnv no_drive("FESTON_DRIVE_Q", nullptr);
  struct Case {
    std::string name;
    int code;
    DosName::Start start;
    std::vector<std::string> directories;
    std::string entry;
    std::string shown;
  };
  const Case kCases[] = {
      {"FESTON.INI", 0, DosName::Start::kBoard, {}, "FESTON.INI", "FESTON.INI"},
      {"screens\\XMAS.ANS    ",
       0,
       DosName::Start::kBoard,
       {"screens"},
       "XMAS.ANS",
       "screens/XMAS.ANS"},
      {"a//b\\\\c.txt", 0, DosName::Start::kBoard, {"a", "b"}, "c.txt", "a//b//c.txt"},
      {"\\srv\\bbs\\X", 0, DosName::Start::kRoot, {"srv", "bbs"}, "X", "/srv/bbs/X"},
      {"c:bbs\\LOGO.ANS", 0, DosName::Start::kDrive, {"bbs"}, "LOGO.ANS", "c:bbs/LOGO.ANS"},
      {"..\\shared\\X.ANS",
       0,
       DosName::Start::kBoard,
       {"..", "shared"},
       "X.ANS",
       "../shared/X.ANS"},
      {std::string("X.ANS\0junk", 10), 0, DosName::Start::kBoard, {}, "X.ANS", "X.ANS"},
      {"", ErrBadFileName, DosName::Start::kBoard, {}, "", ""},
      {"C:", ErrBadFileName, DosName::Start::kDrive, {}, "", "C:"},
      {"screens\\", ErrBadFileName, DosName::Start::kBoard, {}, "", "screens/"},
      {"Q:\\X", ErrBadDrive, DosName::Start::kDrive, {}, "", "Q:/X"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DosName parsed;
    EXPECT_EQ(c.code, ParseDosName(c.name, &parsed));
    EXPECT_EQ(c.shown, parsed.shown);
    if (c.code == 0) {
      EXPECT_EQ(c.start, parsed.start);
      EXPECT_EQ(c.directories, parsed.directories);
      EXPECT_EQ(c.entry, parsed.entry);
    }
  }
  DosName parsed;
  ParseDosName("c:\\x", &parsed);
  EXPECT_EQ("/srv/c", parsed.drive_directory);
  ParseDosName("q:x", &parsed);
  EXPECT_EQ("Q: has no FESTON_DRIVE_Q", ParseFailureLine(ErrBadDrive, parsed));
}

TEST(ChooseSpelling, ExactFirstThenTheFirstVariantInByteOrder) {
  const std::vector<std::string> entries = {"readme.txt", "README.TXT", "ReadMe.Txt", "other"};
  EXPECT_EQ("readme.txt", ChooseSpelling(entries, "readme.txt"));
  EXPECT_EQ("README.TXT", ChooseSpelling(entries, "README.TXT"));
  EXPECT_EQ("README.TXT", ChooseSpelling(entries, "rEADME.txt"));
  EXPECT_EQ("", ChooseSpelling(entries, "readme.tx"));
  EXPECT_EQ("..", ChooseSpelling(entries, ".."));
}

}  // namespace
}  // namespace feston
