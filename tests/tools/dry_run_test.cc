#include "dry_run.h"

#include <gtest/gtest.h>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"
#include "platform/file_probe.h"

namespace feston {
namespace {

std::string ReadBack(FileSystem& files, std::string_view name) {
  std::unique_ptr<File> file = files.Open(name, OpenMode::kRead);
  std::string bytes(static_cast<std::size_t>(file->Length()), '\0');
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  return bytes;
}

TEST(OverlayFileSystem, ChangesStayInMemoryAndAreListed) {
  FakeFileSystem disk;
  disk.Add("bbs\\WELCOME.ANS", "old");
  disk.Add("screens\\XMAS.ANS", "tree");
  OverlayFileSystem files(disk);

  files.Remove("BBS/welcome.ans");
  EXPECT_FALSE(files.Exists("bbs\\WELCOME.ANS"));
  ExpectFailure(ErrFileNotFound, [&] { files.Open("bbs\\WELCOME.ANS", OpenMode::kRead); });
  files.Open("bbs\\NEWS.ANS", OpenMode::kWrite)->Write("news");
  std::string temp;
  files.CreateTemporary("bbs\\WELCOME.ANS", &temp)->Write("new");
  files.Replace(temp, "bbs\\WELCOME.ANS");
  EXPECT_EQ("new", ReadBack(files, "bbs\\welcome.ans"));
  EXPECT_EQ("tree", ReadBack(files, "screens\\XMAS.ANS"));

  EXPECT_EQ("old", disk.Content("bbs\\WELCOME.ANS"));
  EXPECT_FALSE(disk.Has("bbs\\NEWS.ANS"));
  EXPECT_TRUE(disk.removed.empty());
  for (const std::string& open : disk.opened) {
    EXPECT_EQ('R', open[0]) << open;
  }
  std::vector<std::string> changes;
  for (const OverlayFileSystem::Change& change : files.Changes()) {
    changes.push_back(change.name + (change.removed ? " removed" : " = " + change.bytes));
  }
  EXPECT_EQ((std::vector<std::string>{"bbs\\NEWS.ANS = news", "bbs\\WELCOME.ANS = new"}), changes);
}

TEST(DryRun, TheProbeDeletesAnEmptyFileOnlyInMemory) {
  FakeFileSystem disk;
  disk.Add("bbs\\WELCOME.ASC", "");
  DryRun dry(disk, "12-25-2026");
  EXPECT_EQ(0, FileIsPresent(dry.os(), "bbs\\WELCOME.ASC"));
  EXPECT_EQ(0, FileIsPresent(dry.os(), "bbs\\ABSENT.ASC"));
  EXPECT_TRUE(disk.Has("bbs\\WELCOME.ASC"));
  EXPECT_FALSE(disk.Has("bbs\\ABSENT.ASC"));
  EXPECT_TRUE(disk.removed.empty());
  EXPECT_EQ((std::vector<std::string>{"DEL bbs\\WELCOME.ASC", "DEL bbs\\ABSENT.ASC"}),
            dry.commands);
}

}  // namespace
}  // namespace feston
