// Tests of the commit of several files on a real directory, and of putting
// back a commit whose run was killed half way, from its journal.
#include "platform/file_commit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"
#include "fakes/temp_dir.h"
#include "platform/commit_journal.h"
#include "platform/file_copy.h"
#include "platform/posix_file_system.h"

namespace feston {
namespace {

using Names = std::vector<std::string>;

ino_t InodeOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(0, lstat(path.c_str(), &info)) << path;
  return info.st_ino;
}

class FileCommitTest : public ::testing::Test {
 protected:
  FileCommitTest() { dir.MakeDirectory("bbs"); }

  std::vector<FileChange> Changes(std::initializer_list<std::pair<const char*, const char*>> made,
                                  std::initializer_list<const char*> removed = {}) {
    std::vector<FileChange> changes;
    for (const auto& [name, bytes] : made) {
      changes.push_back({NewFileHolding(files, dir.Dos(std::string("bbs\\") + name), bytes), {}});
    }
    for (const char* name : removed) {
      changes.push_back({nullptr, dir.Dos(std::string("bbs\\") + name)});
    }
    return changes;
  }

  TempDir dir;
  PosixFileSystem files;
};

// Each old file gives way to its new one and keeps its name as spelled on
// the disk and its mode; a name with no new file goes; what was set aside
// on the way is gone once it is done.
TEST_F(FileCommitTest, EveryChangeIsMadeAndNothingIsLeftBeside) {
  dir.Write("bbs/Welcome.Ans", "old welcome");
  chmod(dir.Host("bbs/Welcome.Ans").c_str(), 0640);
  dir.Write("bbs/NEWS.ANS", "old news");
  dir.Write("bbs/BULLETIN.ANS", "old bulletin");
  files.Commit(Changes({{"WELCOME.ANS", "new welcome"}, {"WELCOME.ASC", "new plain"}},
                       {"NEWS.ANS", "ABSENT.ANS"}));
  EXPECT_EQ((Names{"BULLETIN.ANS", "WELCOME.ASC", "Welcome.Ans"}), dir.Entries("bbs"));
  EXPECT_EQ("new welcome", dir.Read("bbs/Welcome.Ans"));
  EXPECT_EQ(0640u, dir.Mode("bbs/Welcome.Ans"));
  EXPECT_EQ("new plain", dir.Read("bbs/WELCOME.ASC"));
  EXPECT_EQ("old bulletin", dir.Read("bbs/BULLETIN.ANS"));
}

// A step that cannot be made is found before the first name changes.
TEST_F(FileCommitTest, AFailureFoundFirstChangesNothing) {
  dir.Write("bbs/WELCOME.ANS", "old welcome");
  dir.MakeDirectory("bbs/NEWS.ANS");
  EXPECT_EQ(dir.Host("bbs/NEWS.ANS") + ": is a directory", ExpectFailure(ErrAccessDenied, [&] {
              files.Commit(Changes({{"WELCOME.ANS", "new welcome"}, {"NEWS.ANS", "new news"}}));
            }));
  EXPECT_EQ((Names{"NEWS.ANS", "WELCOME.ANS"}), dir.Entries("bbs"));
  EXPECT_EQ("old welcome", dir.Read("bbs/WELCOME.ANS"));
}

// What a run killed in the middle of a commit leaves: two new files, the
// first exchanged with its old file, the second not yet; a removed file set
// aside; a new file in a name that stood for nothing; and the journal.
TEST_F(FileCommitTest, TheNextRunPutsBackACommitKilledHalfWay) {
  dir.Write("bbs/WELCOME.ANS", "new welcome");
  dir.Write("bbs/.feston-old1.tmp", "old welcome");
  dir.Write("bbs/NEWS.ANS", "old news");
  dir.Write("bbs/.feston-new2.tmp", "new news");
  dir.Write("bbs/.feston-aside.tmp", "old bulletin");
  dir.Write("bbs/FRESH.ANS", "made by the commit");
  const std::string journal =
      "feston commit 1\n" + dir.Host("bbs") + " WELCOME.ANS .feston-old1.tmp " +
      std::to_string(InodeOf(dir.Host("bbs/WELCOME.ANS"))) + "\n" + dir.Host("bbs") +
      " NEWS.ANS .feston-new2.tmp " + std::to_string(InodeOf(dir.Host("bbs/.feston-new2.tmp"))) +
      "\n" + dir.Host("bbs") + " BULLETIN.ANS .feston-aside.tmp 0\n" + dir.Host("bbs") +
      " FRESH.ANS .feston-gone.tmp " + std::to_string(InodeOf(dir.Host("bbs/FRESH.ANS"))) +
      "\nend\n";
  dir.Write(".feston-journal", journal);
  ScopedDirectory in_board(dir.Host());
  PosixFileSystem board;
  ScopedEnv no_wait("FESTON_LOCK_WAIT", "0");
  const std::unique_ptr<BoardLock> lock = board.LockBoard();
  EXPECT_EQ("old welcome", dir.Read("bbs/WELCOME.ANS"));
  EXPECT_EQ("old news", dir.Read("bbs/NEWS.ANS"));
  EXPECT_EQ("old bulletin", dir.Read("bbs/BULLETIN.ANS"));
  EXPECT_FALSE(board.Exists("bbs\\FRESH.ANS"));
  EXPECT_EQ((Names{"bbs"}), dir.Entries()) << "the journal is gone";
  // What is left at temporary names is a killed run's, for the sweep.
  board.RemoveStaleTemporaries("bbs\\ANY");
  EXPECT_EQ((Names{"BULLETIN.ANS", "NEWS.ANS", "WELCOME.ANS"}), dir.Entries("bbs"));
}

// A run that made every step but could not remove its journal (the disk
// refused, or the run was killed just then) has its old files removed or
// about to be: the commit is done, and the next run keeps the new files,
// also those whose names stood for nothing before.
TEST_F(FileCommitTest, AJournalOfACommitWhoseEveryStepWasMadeLeavesTheNewFiles) {
  dir.Write("bbs/WELCOME.ANS", "new welcome");
  dir.Write("bbs/WELCOME.ASC", "new plain");
  dir.Write("bbs/.feston-old2.tmp", "old plain");
  dir.Write("bbs/FRESH.ANS", "made by the commit");
  const auto step = [&](const char* entry, const char* aside, const char* made) {
    const std::string inode = made ? std::to_string(InodeOf(dir.Host(made))) : "0";
    return dir.Host("bbs") + " " + entry + " " + aside + " " + inode + "\n";
  };
  dir.Write(".feston-journal", "feston commit 1\n" +
                                   step("WELCOME.ANS", ".feston-old1.tmp", "bbs/WELCOME.ANS") +
                                   step("WELCOME.ASC", ".feston-old2.tmp", "bbs/WELCOME.ASC") +
                                   step("FRESH.ANS", ".feston-new3.tmp", "bbs/FRESH.ANS") +
                                   step("BULLETIN.ANS", ".feston-aside.tmp", nullptr) + "end\n");
  ScopedDirectory in_board(dir.Host());
  PosixFileSystem board;
  board.LockBoard();
  EXPECT_EQ((Names{"bbs"}), dir.Entries()) << "the journal is gone";
  board.RemoveStaleTemporaries("bbs\\ANY");
  EXPECT_EQ((Names{"FRESH.ANS", "WELCOME.ANS", "WELCOME.ASC"}), dir.Entries("bbs"));
  EXPECT_EQ("new welcome", dir.Read("bbs/WELCOME.ANS"));
  EXPECT_EQ("new plain", dir.Read("bbs/WELCOME.ASC"));
}

// A journal that never reached its last line stands for a commit that had
// changed nothing yet; it only goes.
TEST_F(FileCommitTest, AJournalCutShortPutsNothingBack) {
  dir.Write("bbs/WELCOME.ANS", "new welcome");
  dir.Write("bbs/.feston-old1.tmp", "old welcome");
  dir.Write(".feston-journal", "feston commit 1\n" + dir.Host("bbs") +
                                   " WELCOME.ANS .feston-old1.tmp " +
                                   std::to_string(InodeOf(dir.Host("bbs/WELCOME.ANS"))) + "\n");
  ScopedDirectory in_board(dir.Host());
  PosixFileSystem board;
  board.LockBoard();
  EXPECT_EQ("new welcome", dir.Read("bbs/WELCOME.ANS"));
  EXPECT_EQ((Names{"bbs"}), dir.Entries());
}

}  // namespace
}  // namespace feston
