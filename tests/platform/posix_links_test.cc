// Tests of the real file system where symbolic links stand at the names a run
// writes or reads: nothing is written, created or chmodded through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "fakes/platform_test.h"
#include "fakes/temp_dir.h"
#include "platform/file_copy.h"
#include "platform/posix_file_system.h"

namespace feston {
namespace {

class PosixLinksTest : public ::testing::Test {
 protected:
  void Link(const std::string& to, const std::string& at) {
    ASSERT_EQ(0, symlink(to.c_str(), dir.Host(at).c_str()));
  }
  bool IsLink(const std::string& relative) {
    struct stat info;
    return lstat(dir.Host(relative).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }

  TempDir dir;
  TempDir outside;
  PosixFileSystem files;
};

TEST_F(PosixLinksTest, ALookCreatesNothingWhereADanglingLinkLeads) {
  Link(outside.Host("made.txt"), "WELCOME.ASC");
  EXPECT_EQ(EntryKind::kNone, files.Look(dir.Dos("WELCOME.ASC")).kind);
  EXPECT_TRUE(outside.Entries().empty());
  EXPECT_TRUE(IsLink("WELCOME.ASC"));
}

TEST_F(PosixLinksTest, ALookAtALinkToAFileTellsItsLengthAndChangesNothing) {
  outside.Write("victim.txt", "keep me");
  chmod(outside.Host("victim.txt").c_str(), 0444);
  Link(outside.Host("victim.txt"), "WELCOME.ANS");
  EXPECT_EQ(7, files.Look(dir.Dos("WELCOME.ANS")).size);
  EXPECT_EQ("keep me", outside.Read("victim.txt"));
  EXPECT_EQ(0444u, outside.Mode("victim.txt"));
}

TEST_F(PosixLinksTest, WriteReplacingReplacesALinkAndLeavesWhatItLedTo) {
  // (what the link leads to, whether it exists)
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "a file" : "nothing");
    const std::string victim = outside.Host(exists ? "victim.txt" : "made.txt");
    if (exists) {
      outside.Write("victim.txt", "keep me");
      chmod(victim.c_str(), 0600);
    }
    unlink(dir.Host("NEWS.ANS").c_str());
    Link(victim, "NEWS.ANS");
    files.CheckWritable(dir.Dos("NEWS.ANS"));
    WriteReplacing(files, dir.Dos("NEWS.ANS"), "new screen");
    EXPECT_FALSE(IsLink("NEWS.ANS"));
    EXPECT_EQ("new screen", dir.Read("NEWS.ANS"));
    // Its mode is a new file's, not the one of the file the link led to.
    EXPECT_NE(0600u, dir.Mode("NEWS.ANS"));
    if (exists) {
      EXPECT_EQ("keep me", outside.Read("victim.txt"));
      EXPECT_EQ(0600u, outside.Mode("victim.txt"));
    } else {
      EXPECT_EQ(std::vector<std::string>{"victim.txt"}, outside.Entries());
    }
  }
}

TEST_F(PosixLinksTest, FileBehindALinkIsReplacedInItsOwnDirectoryKeepingItsMode) {
  outside.Write("shared.ini", "LAST=1");
  chmod(outside.Host("shared.ini").c_str(), 0640);
  Link(outside.Host("shared.ini"), "FESTON.INI");
  std::unique_ptr<NewFile> rewritten =
      files.CreateFor(dir.Dos("FESTON.INI"), AtALink::kReplaceWhatItLeadsTo);
  rewritten->Write("LAST=2");
  files.Commit(std::move(rewritten));
  EXPECT_TRUE(IsLink("FESTON.INI"));
  EXPECT_EQ("LAST=2", outside.Read("shared.ini"));
  EXPECT_EQ(0640u, outside.Mode("shared.ini"));
  EXPECT_EQ(std::vector<std::string>{"shared.ini"}, outside.Entries());
  EXPECT_EQ(std::vector<std::string>{"FESTON.INI"}, dir.Entries());
  // A plain file is its own.
  dir.Write("OTHER.INI", "LAST=1");
  rewritten = files.CreateFor(dir.Dos("OTHER.INI"), AtALink::kReplaceWhatItLeadsTo);
  rewritten->Write("LAST=2");
  files.Commit(std::move(rewritten));
  EXPECT_EQ("LAST=2", dir.Read("OTHER.INI"));
}

// By the kernel's check (openat2 with RESOLVE_BENEATH) and by hand, as a
// kernel without openat2 has it: the same answers.
TEST_F(PosixLinksTest, AReadThroughALinkMustStayInTheGivenDirectories) {
  dir.MakeDirectory("screens");
  dir.MakeDirectory("bbs");
  dir.Write("screens/real.ans", "inside");
  dir.Write("bbs/board.ans", "the board's");
  outside.Write("secret.txt", "outside");
  Link("real.ans", "screens/INSIDE.ANS");
  Link(dir.Host("screens/real.ans"), "screens/ABSOLUTE.ANS");
  Link("../bbs/board.ans", "screens/BESIDE.ANS");
  Link(outside.Host("secret.txt"), "screens/OUTSIDE.ANS");
  Link(std::filesystem::relative(outside.Host("secret.txt"), dir.Host("screens")).string(),
       "screens/CLIMBING.ANS");
  Link(outside.Host("none.txt"), "screens/NOWHERE.ANS");
  const std::vector<std::string> board = {dir.Dos("screens") + "\\", dir.Dos("bbs") + "\\"};
  struct Case {
    const char* name;
    bool stays;
  };
  static const Case kCases[] = {
      {"INSIDE.ANS", true}, {"ABSOLUTE.ANS", true}, {"BESIDE.ANS", true},    {"NOWHERE.ANS", true},
      {"real.ans", true},   {"OUTSIDE.ANS", false}, {"CLIMBING.ANS", false},
  };
  for (const bool kernel : {true, false}) {
    files.UseOpenat2(kernel);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (kernel ? " by openat2" : " by hand"));
      const std::string name = dir.Dos(std::string("screens\\") + c.name);
      if (c.stays) {
        files.CheckLinkStaysIn(name, board);
      } else {
        EXPECT_EQ(dir.Host(std::string("screens/") + c.name) + ": a symbolic link to " +
                      outside.Host("secret.txt") + ", outside the board's directories",
                  ExpectFailure(ErrBadFileName, [&] { files.CheckLinkStaysIn(name, board); }));
      }
    }
  }
  // The directory the link leads to, once it is given, is the board's too.
  files.CheckLinkStaysIn(dir.Dos("screens\\OUTSIDE.ANS"),
                         {dir.Dos("screens") + "\\", outside.Dos() + "\\"});
}

}  // namespace
}  // namespace feston
