// Tests of the built-in command interpreter on the fake files and on a real
// temporary directory.
#include "platform/builtin_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <utility>
#include <vector>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"
#include "fakes/temp_dir.h"
#include "fakes/zip_builder.h"
#include "platform/posix_file_system.h"

namespace feston {
namespace {

class BuiltinShellTest : public PlatformTest {
 protected:
  // Every line the commands wrote, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int row = 1; row < console.CursorRow(); ++row) {
      lines.push_back(console.Row(row));
    }
    return lines;
  }
  // Runs `command` and expects exactly the one message line `says`.
  void ExpectSays(const char* command, const char* says) {
    SCOPED_TRACE(command);
    const int row = console.CursorRow();
    shell.RunCommand(command);
    EXPECT_EQ(row + 1, console.CursorRow()) << "one message line";
    EXPECT_EQ(says, console.Row(row));
  }
  using Names = std::vector<std::string>;
};

TEST_F(BuiltinShellTest, DelRemovesOneFileSilently) {
  files.Add("C:\\BBS\\LOGON.ANS", "x");
  files.Add("C:\\BBS\\LOGON.ASC", "y");
  shell.RunCommand("DEL C:\\BBS\\LOGON.ANS");
  shell.RunCommand("del c:\\bbs\\logon.asc   ");
  EXPECT_EQ((Names{"C:\\BBS\\LOGON.ANS", "c:\\bbs\\logon.asc"}), files.removed);
  EXPECT_TRUE(files.Names().empty());
  EXPECT_EQ(1, console.CursorRow()) << "DEL says nothing on success";
  EXPECT_EQ("", console.Row(1));
}

TEST_F(BuiltinShellTest, DelOfMissingFileSaysSoAndGoesOn) {
  shell.RunCommand("DEL NOTHERE.ANS");
  EXPECT_EQ(Names{"File not found"}, Lines());
  EXPECT_TRUE(files.removed.empty());
}

TEST_F(BuiltinShellTest, DelOfReadOnlyFileIsDeniedAndKeepsIt) {
  files.Add("LOCKED.ANS", "x", /*read_only=*/true);
  shell.RunCommand("DEL LOCKED.ANS");
  EXPECT_EQ(Names{"Access denied"}, Lines());
  EXPECT_TRUE(files.Has("LOCKED.ANS"));
}

TEST_F(BuiltinShellTest, CopyOverwritesTargetKeepingItsSpelling) {
  files.Add("SRC\\XMAS.ANS", std::string("\x1b[31mtree\0\x1a", 11));
  files.Add("Display\\Logon.Ans", "old screen");
  shell.RunCommand("COPY SRC\\XMAS.ANS DISPLAY\\LOGON.ANS");
  EXPECT_EQ(std::string("\x1b[31mtree\0\x1a", 11), files.Content("Display\\Logon.Ans"));
  EXPECT_EQ("Display\\Logon.Ans", files.Spelled("DISPLAY\\LOGON.ANS"));
  EXPECT_EQ(std::string("\x1b[31mtree\0\x1a", 11), files.Content("SRC\\XMAS.ANS"));
  EXPECT_EQ(Names{"        1 file(s) copied"}, Lines());
  EXPECT_EQ(2u, files.Names().size()) << "no temporary file is left";
}

TEST_F(BuiltinShellTest, CopyCreatesNewTargetAsSpelled) {
  files.Add("SRC\\XMAS.ANS", "tree");
  shell.RunCommand("COPY SRC\\XMAS.ANS Display\\New.Ans");
  EXPECT_EQ("tree", files.Content("DISPLAY\\NEW.ANS"));
  EXPECT_EQ("Display\\New.Ans", files.Spelled("DISPLAY\\NEW.ANS"));
}

TEST_F(BuiltinShellTest, CopyOfMissingSourceLeavesTargetAlone) {
  files.Add("LOGON.ANS", "old");
  shell.RunCommand("COPY NOTHERE.ANS LOGON.ANS");
  EXPECT_EQ((Names{"File not found - NOTHERE.ANS", "        0 file(s) copied"}), Lines());
  EXPECT_EQ("old", files.Content("LOGON.ANS"));
  EXPECT_EQ(Names{"LOGON.ANS"}, files.Names());
}

TEST_F(BuiltinShellTest, CopyFailingPartWayLeavesOldTargetWhole) {
  files.Add("BIG.ANS", std::string(100, 'n'));
  files.Add("LOGON.ANS", "old screen");
  files.FailWritesAfter(10, ErrDiskFull);
  shell.RunCommand("COPY BIG.ANS LOGON.ANS");
  EXPECT_EQ("old screen", files.Content("LOGON.ANS"));
  EXPECT_EQ((Names{"BIG.ANS", "LOGON.ANS"}), files.Names()) << "the partial copy is removed";
  EXPECT_EQ(Names{"Insufficient disk space"}, Lines());
}

TEST_F(BuiltinShellTest, CopyIntoMissingDirectorySaysPathNotFound) {
  files.Add("XMAS.ANS", "tree");
  files.MissingDirectory("NODIR\\");
  shell.RunCommand("COPY XMAS.ANS NODIR\\LOGON.ANS");
  EXPECT_EQ(Names{"Path not found"}, Lines());
  EXPECT_EQ(Names{"XMAS.ANS"}, files.Names());
}

TEST_F(BuiltinShellTest, CopyOverReadOnlyTargetIsDeniedAndCleansUp) {
  files.Add("XMAS.ANS", "tree");
  files.Add("LOGON.ANS", "old", /*read_only=*/true);
  shell.RunCommand("COPY XMAS.ANS LOGON.ANS");
  EXPECT_EQ(Names{"Access denied"}, Lines());
  EXPECT_EQ("old", files.Content("LOGON.ANS"));
  EXPECT_EQ((Names{"LOGON.ANS", "XMAS.ANS"}), files.Names());
}

class PkunzipTest : public BuiltinShellTest {
 protected:
  void SetUp() override {
    files.Add("SRC\\SCREENS.ZIP", ZipBytes({{"screens/Xmas.Ans", "tree"},
                                            {"EASTER.ANS", "egg"},
                                            {"easter.ans", "lower egg"},
                                            {"EASTER.ASC", "plain egg"}}));
  }
};

TEST_F(PkunzipTest, ExtractsMemberIntoDirectoryUnderTheNameGiven) {
  shell.RunCommand("PKUNZIP -en SRC\\SCREENS.ZIP XMAS.ANS SRC\\");
  EXPECT_EQ("tree", files.Content("SRC\\XMAS.ANS"));
  EXPECT_EQ("SRC\\XMAS.ANS", files.Spelled("SRC\\XMAS.ANS"));
  EXPECT_EQ(Names{"  Inflating: XMAS.ANS"}, Lines());
}

TEST_F(PkunzipTest, DirectoryWithoutSeparatorIsStillADirectory) {
  shell.RunCommand("PKUNZIP -en src\\screens.zip xmas.ans SRC");
  EXPECT_EQ("tree", files.Content("SRC\\XMAS.ANS"));
}

TEST_F(PkunzipTest, CommandAndOptionInAnyCase) {
  shell.RunCommand("pkunzip -EN SRC\\SCREENS.ZIP XMAS.ANS SRC\\");
  EXPECT_EQ("tree", files.Content("SRC\\XMAS.ANS"));
}

TEST_F(PkunzipTest, ExactMemberNameWinsOverCaseVariant) {
  shell.RunCommand("PKUNZIP -en SRC\\SCREENS.ZIP easter.ans OUT\\");
  EXPECT_EQ("lower egg", files.Content("OUT\\EASTER.ANS"));
  shell.RunCommand("PKUNZIP -en SRC\\SCREENS.ZIP EASTER.ANS OUT\\");
  EXPECT_EQ("egg", files.Content("OUT\\EASTER.ANS"));
  // Without an exact match, the first variant in the archive.
  shell.RunCommand("PKUNZIP -en SRC\\SCREENS.ZIP Easter.Ans OUT2\\");
  EXPECT_EQ("egg", files.Content("OUT2\\EASTER.ANS"));
}

TEST_F(PkunzipTest, FailuresSayWhyAndLeaveNoFile) {
  files.Add("SRC\\NOTAZIP.ZIP", "PK this is plain text, not an archive");
  files.Add("SRC\\EMPTY.ZIP", "");
  std::string damaged = ZipBytes({{"BROKEN.ANS", "the quick brown fox jumps", true}});
  damaged[damaged.find("quick")] = 'Q';
  files.Add("SRC\\DAMAGED.ZIP", damaged);
  ZipMember locked("LOCKED.ANS", "secret");
  locked.flags = 1;
  ZipMember bzip2("BZIP2.ANS", "packed");
  bzip2.method = 12;
  files.Add("SRC\\ODD.ZIP", ZipBytes({locked, bzip2}));
  struct Case {
    const char* command;
    const char* says;
  };
  static const Case kCases[] = {
      {"PKUNZIP -en SRC\\SCREENS.ZIP HALLOWEN.ANS SRC\\",
       "PKUNZIP: (W) no file(s) found: HALLOWEN.ANS"},
      {"PKUNZIP -en SRC\\NOTAZIP.ZIP XMAS.ANS SRC\\",
       "PKUNZIP: (E) not a zip archive: SRC\\NOTAZIP.ZIP"},
      {"PKUNZIP -en SRC\\EMPTY.ZIP XMAS.ANS SRC\\", "PKUNZIP: (W) no file(s) found: XMAS.ANS"},
      {"PKUNZIP -en SRC\\DAMAGED.ZIP BROKEN.ANS SRC\\", "PKUNZIP: (E) damaged member: BROKEN.ANS"},
      {"PKUNZIP -en SRC\\ODD.ZIP locked.ans SRC\\", "PKUNZIP: (E) encrypted member: locked.ans"},
      {"PKUNZIP -en SRC\\ODD.ZIP BZIP2.ANS SRC\\",
       "PKUNZIP: (E) unsupported compression (bzip2, method 12): BZIP2.ANS"},
      {"PKUNZIP -en SRC\\GONE.ZIP XMAS.ANS SRC\\", "PKUNZIP: (E) archive not found: SRC\\GONE.ZIP"},
      {"PKUNZIP -en SRC\\SCREENS.ZIP ..\\XMAS.ANS SRC\\",
       "PKUNZIP: (E) bad file name: ..\\XMAS.ANS"},
      {"PKUNZIP -en SRC\\SCREENS.ZIP screens/Xmas.Ans SRC\\",
       "PKUNZIP: (E) bad file name: screens/Xmas.Ans"},
      {"PKUNZIP -en SRC\\SCREENS.ZIP C:XMAS.ANS SRC\\", "PKUNZIP: (E) bad file name: C:XMAS.ANS"},
      {"PKUNZIP -en SRC\\SCREENS.ZIP XMAS.ANS",
       "PKUNZIP: usage: PKUNZIP -en archive member directory"},
      {"PKUNZIP -x SRC\\SCREENS.ZIP XMAS.ANS SRC\\",
       "PKUNZIP: usage: PKUNZIP -en archive member directory"},
  };
  const Names before = files.Names();
  for (const Case& c : kCases) {
    ExpectSays(c.command, c.says);
    EXPECT_EQ(before, files.Names()) << c.command;
  }
}

TEST_F(BuiltinShellTest, OtherCommandsAreRefused) {
  files.Add("A.ANS", "a");
  files.Add("B.ANS", "b");
  struct Case {
    const char* command;
    const char* says;
  };
  static const Case kCases[] = {
      {"FORMAT C:", "Bad command or file name"},
      {"ECHO Y | DEL A.ANS", "Bad command or file name"},
      {"DELTREE A.ANS", "Bad command or file name"},
      {"DEL", "Required parameter missing"},
      {"DEL   ", "Required parameter missing"},
      // The rest of the line is one name, and there is no such file.
      {"DEL A.ANS B.ANS", "File not found"},
      {"COPY A.ANS", "Required parameter missing"},
      {"COPY A.ANS B.ANS C.ANS", "Too many parameters"},
  };
  for (const Case& c : kCases) {
    ExpectSays(c.command, c.says);
  }
  EXPECT_EQ((Names{"A.ANS", "B.ANS"}), files.Names());
  EXPECT_EQ("b", files.Content("B.ANS"));
}

TEST_F(BuiltinShellTest, DelTakesTheRestOfTheLineAsOneName) {
  struct Case {
    std::string command;
    const char* removed;
  };
  const Case kCases[] = {
      {"DEL MY SCREENS\\XMAS DAY.ANS", "MY SCREENS\\XMAS DAY.ANS"},
      {"del   MY SCREENS\\XMAS DAY.ANS    ", "MY SCREENS\\XMAS DAY.ANS"},
      {"DEL\tMY SCREENS\\XMAS DAY.ANS\t ", "MY SCREENS\\XMAS DAY.ANS"},
      {std::string("DEL MY SCREENS\\XMAS DAY.ANS\0\0junk", 33), "MY SCREENS\\XMAS DAY.ANS"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    files = FakeFileSystem();
    files.Add("MY SCREENS\\XMAS DAY.ANS", "x");
    files.Add("MY SCREENS\\XMAS", "x");
    shell.RunCommand(c.command);
    EXPECT_EQ((std::vector<std::string>{c.removed}), files.removed);
    EXPECT_TRUE(files.Has("MY SCREENS\\XMAS"));
  }
}

TEST_F(BuiltinShellTest, BlankCommandDoesNothing) {
  shell.RunCommand("   ");
  shell.RunCommand("");
  EXPECT_EQ(1, console.CursorRow());
  EXPECT_EQ(1, console.CursorColumn());
}

TEST(CommandWords, SplitsAtBlanksAndCutsEachWordAtNul) {
  EXPECT_EQ((std::vector<std::string>{"COPY", "A", "B"}), CommandWords("  COPY\tA   B  "));
  EXPECT_EQ((std::vector<std::string>{"DEL", "XMAS.ANS"}),
            CommandWords(std::string_view("DEL XMAS.ANS\0\0\0\0", 16)));
  EXPECT_EQ((std::vector<std::string>{"COPY", "A", "B"}),
            CommandWords(std::string_view("COPY A\0xx B", 11)));
  EXPECT_TRUE(CommandWords("").empty());
}

// The same commands on a real directory, through the real file system.
class BuiltinShellOnDiskTest : public ::testing::Test {
 protected:
  TempDir dir;
  PosixFileSystem disk;
  FakeConsole console;
  BuiltinShell shell{disk, console};
};

TEST_F(BuiltinShellOnDiskTest, CopyReplacesTargetKeepingModeAndLeavesNoTemporaryFile) {
  dir.MakeDirectory("Source");
  dir.MakeDirectory("Display");
  dir.Write("Source/Xmas.Ans", "tree");
  dir.Write("Display/LOGON.ANS", "old");
  chmod(dir.Host("Display/LOGON.ANS").c_str(), 0604);
  shell.RunCommand("COPY " + dir.Dos("SOURCE\\XMAS.ANS") + " " + dir.Dos("display\\logon.ans"));
  EXPECT_EQ("        1 file(s) copied", console.Row(1));
  EXPECT_EQ(std::vector<std::string>{"LOGON.ANS"}, dir.Entries("Display"));
  EXPECT_EQ("tree", dir.Read("Display/LOGON.ANS"));
  EXPECT_EQ(0604u, dir.Mode("Display/LOGON.ANS"));
}

TEST_F(BuiltinShellOnDiskTest, DelRemovesFileFoundIgnoringCase) {
  dir.Write("Old.Ans", "x");
  shell.RunCommand("DEL " + dir.Dos("OLD.ANS") + "    ");
  EXPECT_TRUE(dir.Entries().empty());
  EXPECT_EQ("", console.Row(1));
}

TEST_F(BuiltinShellOnDiskTest, DelLeavesDirectoriesAlone) {
  dir.MakeDirectory("SCREENS");
  shell.RunCommand("DEL " + dir.Dos("SCREENS"));
  EXPECT_EQ("File not found", console.Row(1));
  EXPECT_EQ(std::vector<std::string>{"SCREENS"}, dir.Entries());
}

TEST_F(BuiltinShellOnDiskTest, PkunzipExtractsFromRealArchive) {
  dir.MakeDirectory("Src");
  dir.Write("Src/Screens.Zip", ZipBytes({{"Halloween.Ans", "pumpkin"}}));
  shell.RunCommand("PKUNZIP -en " + dir.Dos("SRC\\SCREENS.ZIP") + " HALLOWEEN.ANS " +
                   dir.Dos("SRC\\"));
  EXPECT_EQ("  Inflating: HALLOWEEN.ANS", console.Row(1));
  EXPECT_EQ((std::vector<std::string>{"HALLOWEEN.ANS", "Screens.Zip"}), dir.Entries("Src"));
  EXPECT_EQ("pumpkin", dir.Read("Src/HALLOWEEN.ANS"));
}

TEST_F(BuiltinShellOnDiskTest, PkunzipOfNonArchiveLeavesNothing) {
  dir.Write("Screens.Zip", "not a zip at all");
  shell.RunCommand("PKUNZIP -en " + dir.Dos("SCREENS.ZIP") + " XMAS.ANS " + dir.Host());
  EXPECT_EQ("PKUNZIP: (E) not a zip archive: " + dir.Dos("SCREENS.ZIP"), console.Row(1));
  EXPECT_EQ(std::vector<std::string>{"Screens.Zip"}, dir.Entries());
}

}  // namespace
}  // namespace feston
