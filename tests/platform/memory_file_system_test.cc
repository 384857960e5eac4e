// Tests of the in-memory file system, alone and over a disk it only reads.
#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"
#include "platform/file_copy.h"

namespace feston {
namespace {

std::string ReadBack(FileSystem& files, std::string_view name) {
  std::unique_ptr<File> file = files.Open(name);
  std::string bytes(static_cast<std::size_t>(file->Length()), '\0');
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  return bytes;
}

TEST(MemoryFileSystem, NamesMatchAsTheProgramComparesThem) {
  struct Case {
    std::string name;
    bool found;
    const char* why;
  };
  const Case kCases[] = {
      {"C:\\BBS\\WELCOME.ANS", true, "as added"},
      {"c:\\bbs\\welcome.ans", true, "letter case is ignored"},
      {"C:/BBS/WELCOME.ANS", true, "\"/\" separates directories too"},
      {"C:\\BBS\\WELCOME.ANS   ", true, "trailing spaces are not part of the name"},
      {std::string("C:\\BBS\\WELCOME.ANS\0XY", 22), true, "the name ends at a NUL"},
      {" C:\\BBS\\WELCOME.ANS", false, "a leading space is part of the name"},
      {"C:\\BBS\\WELCOME.AN", false, "a shorter name is another file"},
      {"", false, "an empty name names nothing"},
  };
  MemoryFileSystem files;
  files.Add("C:\\BBS\\Welcome.ans", "hello");
  files.Add("LOCAL.TXT", "here");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.found, files.Exists(c.name));
  }
  EXPECT_TRUE(files.Exists(".\\local.txt")) << "a leading .\\ names this directory";
  EXPECT_EQ("C:\\BBS\\Welcome.ans", files.Spelled("c:/bbs/WELCOME.ANS"));
}

TEST(MemoryFileSystem, NewFilesAreSpelledAsNamedAndReadOnlyOnesRefuseChanges) {
  MemoryFileSystem files;
  files.Add("Display\\LOGON.ASC", "plain");
  {
    std::unique_ptr<NewFile> made = files.CreateFor("Display\\Logon.Ans  ");
    made->Write("hi");
    EXPECT_EQ(2u, files.Names().size()) << "the new file is there, under a name of its own";
    EXPECT_FALSE(files.Has("DISPLAY\\LOGON.ANS"));
    files.Commit(std::move(made));
  }
  EXPECT_EQ("Display\\Logon.Ans", files.Spelled("DISPLAY\\LOGON.ANS"));
  EXPECT_EQ(2, files.Look("display\\logon.ans").size);
  // One given up goes.
  files.CreateFor("Display\\NEWS.ANS")->Write("gone");
  EXPECT_EQ((std::vector<std::string>{"Display\\Logon.Ans", "Display\\LOGON.ASC"}), files.Names());

  files.Add("LOCKED.ANS", "old", true);
  ExpectFailure(ErrAccessDenied, [&] { files.CreateFor("LOCKED.ANS"); });
  ExpectFailure(ErrAccessDenied, [&] { files.Remove("LOCKED.ANS"); });
  EXPECT_EQ("old", ReadBack(files, "LOCKED.ANS"));
  EXPECT_EQ("BBS/ABSENT.ANS: no such file",
            ExpectFailure(ErrFileNotFound, [&] { files.Remove("BBS\\ABSENT.ANS   "); }));
}

// A commit checks every change before it makes the first.
TEST(MemoryFileSystem, ACommitMakesEveryChangeOrNone) {
  MemoryFileSystem files;
  files.Add("WELCOME.ANS", "old welcome");
  files.Add("NEWS.ANS", "old news");
  std::vector<FileChange> changes;
  changes.push_back({NewFileHolding(files, "WELCOME.ANS", "new welcome"), {}});
  changes.push_back({{}, "NEWS.ANS"});
  changes.push_back({{}, "ABSENT.ANS"});
  ExpectFailure(ErrFileNotFound, [&] { files.Commit(std::move(changes)); });
  EXPECT_EQ("old welcome", files.Content("WELCOME.ANS"));
  EXPECT_EQ("old news", files.Content("NEWS.ANS"));
  EXPECT_EQ((std::vector<std::string>{"NEWS.ANS", "WELCOME.ANS"}), files.Names());
}

// A new file's name while it waits is one that no file has, here or below.
TEST(MemoryFileSystem, ANewFileNeverTakesTheNameOfAFileThere) {
  FakeFileSystem disk;
  disk.Add("bbs\\FESTON~1.TMP", "the operator's");
  MemoryFileSystem files(&disk);
  files.Add("bbs\\FESTON~2.TMP", "also the operator's");
  files.Commit(NewFileHolding(files, "bbs\\WELCOME.ANS", "new"));
  EXPECT_EQ("the operator's", ReadBack(files, "bbs\\FESTON~1.TMP"));
  EXPECT_EQ("also the operator's", files.Content("bbs\\FESTON~2.TMP"));
  EXPECT_EQ("new", files.Content("bbs\\WELCOME.ANS"));
}

TEST(MemoryFileSystem, TheDiskBelowSaysWhyAFileCannotBeRead) {
  FakeFileSystem disk;
  disk.MissingDirectory("NOWHERE\\");
  disk.Add("GONE.ANS", "x");
  MemoryFileSystem files(&disk);
  ExpectFailure(ErrPathNotFound, [&] { files.Open("NOWHERE\\X.ANS"); });
  files.Remove("GONE.ANS");
  // Removed here: the disk, which still has it, is not asked again.
  ExpectFailure(ErrFileNotFound, [&] { files.Open("GONE.ANS"); });
  EXPECT_TRUE(disk.Has("GONE.ANS"));
  EXPECT_EQ(1u, disk.opened.size());
}

TEST(MemoryFileSystem, ChangesStayInMemoryAndAreListed) {
  FakeFileSystem disk;
  disk.Add("bbs\\WELCOME.ANS", "old");
  disk.Add("screens\\XMAS.ANS", "tree");
  MemoryFileSystem files(&disk);

  files.Remove("BBS/welcome.ans");
  EXPECT_FALSE(files.Exists("bbs\\WELCOME.ANS"));
  ExpectFailure(ErrFileNotFound, [&] { files.Open("bbs\\WELCOME.ANS"); });
  WriteReplacing(files, "bbs\\NEWS.ANS", "news");
  WriteReplacing(files, "bbs\\WELCOME.ANS", "new");
  EXPECT_EQ("new", ReadBack(files, "bbs\\welcome.ans"));
  EXPECT_EQ("tree", ReadBack(files, "screens\\XMAS.ANS"));

  EXPECT_EQ("old", disk.Content("bbs\\WELCOME.ANS"));
  EXPECT_FALSE(disk.Has("bbs\\NEWS.ANS"));
  EXPECT_TRUE(disk.removed.empty());
  for (const std::string& open : disk.opened) {
    EXPECT_EQ('R', open[0]) << open;
  }
  std::vector<std::string> changes;
  for (const MemoryFileSystem::Change& change : files.Changes()) {
    changes.push_back(change.name + (change.removed ? " removed" : " = " + change.bytes));
  }
  EXPECT_EQ((std::vector<std::string>{"bbs\\NEWS.ANS = news", "bbs\\WELCOME.ANS = new"}), changes);
}

}  // namespace
}  // namespace feston
