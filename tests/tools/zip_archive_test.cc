// Tests of packing screens into an archive, read back by the program's own
// reader. tests/e2e/test_zip.py checks the same archives with Python's zipfile.
#include "zip_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/temp_dir.h"
#include "platform/posix_file_system.h"
#include "platform/unpack_member.h"

namespace feston {
namespace {

TEST(PackArchive, MembersReadBackUnderTheirBaseNames) {
  TempDir dir;
  dir.MakeDirectory("screens");
  const std::string art = "\x1b[1;31m" + std::string(4000, '\xb1') + "\r\n\x1a";
  dir.Write("screens/XMAS.ANS", art);
  dir.Write("screens/tiny.asc", "x");  // deflating makes it larger: stored
  dir.Write("EMPTY.ANS", "");
  const std::string archive = dir.Host("HOLIDAY.ZIP");
  ASSERT_EQ("", PackArchive(archive, {dir.Host("screens/XMAS.ANS"), dir.Host("screens/tiny.asc"),
                                      dir.Host("EMPTY.ANS")}));
  EXPECT_LT(dir.Read("HOLIDAY.ZIP").size(), art.size()) << "deflated";
  PosixFileSystem disk;
  struct Case {
    const char* member;
    std::string content;
  };
  const Case kCases[] = {{"XMAS.ANS", art}, {"tiny.asc", "x"}, {"EMPTY.ANS", ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.member);
    const ZipStatus status = UnpackMember(disk, dir.Dos("HOLIDAY.ZIP"), c.member,
                                          dir.Dos(std::string("OUT_") + c.member));
    EXPECT_TRUE(status.ok()) << status.why;
    EXPECT_EQ(c.content, dir.Read(std::string("OUT_") + c.member));
  }
}

TEST(PackArchive, MissingDirectorySaysWhyAndLeavesNothing) {
  TempDir dir;
  dir.Write("A.ANS", "a");
  EXPECT_NE("", PackArchive(dir.Host("nodir/A.ZIP"), {dir.Host("A.ANS")}));
  EXPECT_EQ(std::vector<std::string>{"A.ANS"}, dir.Entries());
}

}  // namespace
}  // namespace feston
