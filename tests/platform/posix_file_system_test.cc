// Tests of the real file system in a temporary directory: DOS-style names,
// letter case, drives, the errno table and the replace-by-rename step.
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "fakes/platform_test.h"
#include "fakes/temp_dir.h"
#include "platform/board_lock.h"
#include "platform/file_copy.h"

namespace feston {
namespace {

class PosixFileSystemTest : public ::testing::Test {
 protected:
  std::string ReadAll(std::string_view name) {
    std::unique_ptr<File> file = files.Open(name);
    std::string bytes;
    char buffer[7];  // small, so that reading takes several calls
    for (std::size_t got; (got = file->Read(buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, got);
    }
    file->Close();
    return bytes;
  }

  void WriteAll(std::string_view name, std::string_view bytes) {
    WriteReplacing(files, name, bytes);
  }

  TempDir dir;
  PosixFileSystem files;
};

TEST_F(PosixFileSystemTest, FindsExistingFileWhateverItsCase) {
  dir.MakeDirectory("Screens");
  dir.Write("Screens/Xmas.Ans", "holly");
  EXPECT_EQ("holly", ReadAll(dir.Dos("SCREENS\\XMAS.ANS")));
  EXPECT_EQ("holly", ReadAll(dir.Dos("screens/xmas.ans")));
  EXPECT_TRUE(files.Exists(dir.Dos("sCrEeNs\\xMaS.aNs")));
}

TEST_F(PosixFileSystemTest, ExactSpellingWinsOverCaseVariant) {
  dir.Write("readme.txt", "lower");
  dir.Write("README.TXT", "upper");
  EXPECT_EQ("lower", ReadAll(dir.Dos("readme.txt")));
  EXPECT_EQ("upper", ReadAll(dir.Dos("README.TXT")));
  // No exact match: the first variant in byte order, whatever the directory order.
  EXPECT_EQ("upper", ReadAll(dir.Dos("ReadMe.txt")));
}

TEST_F(PosixFileSystemTest, NewFileIsCreatedAsSpelledInDirectoryFoundIgnoringCase) {
  dir.MakeDirectory("Display");
  WriteAll(dir.Dos("DISPLAY\\Welcome.Ans"), "hello");
  EXPECT_EQ(std::vector<std::string>{"Display"}, dir.Entries());
  EXPECT_EQ(std::vector<std::string>{"Welcome.Ans"}, dir.Entries("Display"));
  EXPECT_EQ("hello", dir.Read("Display/Welcome.Ans"));
}

TEST_F(PosixFileSystemTest, WritingUnderOtherCaseRewritesTheExistingFile) {
  dir.Write("TARGET.ANS", "old");
  WriteAll(dir.Dos("target.ans"), "new");
  EXPECT_EQ(std::vector<std::string>{"TARGET.ANS"}, dir.Entries());
  EXPECT_EQ("new", dir.Read("TARGET.ANS"));
}

TEST_F(PosixFileSystemTest, BothSlashesSeparateDirectories) {
  dir.MakeDirectory("a/b");
  dir.Write("a/b/c.txt", "deep");
  EXPECT_EQ("deep", ReadAll(dir.Dos("A\\B/C.TXT")));
  EXPECT_EQ("deep", ReadAll(dir.Host("a//b\\\\c.txt")));
}

TEST_F(PosixFileSystemTest, BareNameIsInTheCurrentDirectory) {
  dir.Write("FESTON.INI", "bbs");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Host());
  const std::string bytes = ReadAll("feston.ini");
  WriteAll("New.Dat", "x");
  std::filesystem::current_path(old);
  EXPECT_EQ("bbs", bytes);
  EXPECT_EQ("x", dir.Read("New.Dat"));
}

TEST_F(PosixFileSystemTest, DriveLetterNamesTheDirectoryInItsVariable) {
  ScopedEnv drive("FESTON_DRIVE_C", dir.Host().c_str());
  dir.MakeDirectory("Bbs");
  dir.Write("Bbs/Logo.Ans", "logo");
  EXPECT_EQ("logo", ReadAll("C:\\BBS\\LOGO.ANS"));
  EXPECT_EQ("logo", ReadAll("c:/bbs/logo.ans"));
  EXPECT_EQ("logo", ReadAll("C:BBS\\LOGO.ANS"));
}

TEST_F(PosixFileSystemTest, DriveWithoutVariableIs68) {
  ScopedEnv drive("FESTON_DRIVE_Q", nullptr);
  ScopedEnv empty("FESTON_DRIVE_R", "");
  ExpectFailure(ErrBadDrive, [&] { files.Open("Q:\\FESTON.INI"); });
  ExpectFailure(ErrBadDrive, [&] { files.Look("q:FESTON.INI"); });
  ExpectFailure(ErrBadDrive, [&] { files.Look("R:\\FESTON.INI"); });
  EXPECT_FALSE(files.Exists("Q:\\FESTON.INI"));
}

TEST_F(PosixFileSystemTest, TrailingSpacesAndWhatFollowsNulAreNotPartOfTheName) {
  dir.Write("XMAS.ANS", "tree");
  EXPECT_EQ("tree", ReadAll(dir.Dos("XMAS.ANS    ")));
  EXPECT_EQ("tree", ReadAll(dir.Dos("XMAS.ANS") + std::string("\0junk", 5)));
  EXPECT_TRUE(files.Exists(dir.Dos("xmas.ans   ")));
  WriteAll(dir.Dos("NEW.ANS  "), "n");
  WriteAll(dir.Dos("ODD.ANS") + std::string("\0  x", 4), "o");
  EXPECT_EQ((std::vector<std::string>{"NEW.ANS", "ODD.ANS", "XMAS.ANS"}), dir.Entries());
}

TEST_F(PosixFileSystemTest, NamesLeftEmptyAre64) {
  ScopedEnv drive("FESTON_DRIVE_C", dir.Host().c_str());
  dir.MakeDirectory("SUB");
  struct Case {
    std::string name;
    const char* why;
  };
  const Case kCases[] = {
      {"", "empty"},
      {"     ", "spaces only"},
      {std::string("\0FESTON.INI", 11), "NUL first"},
      {"C:", "a drive alone"},
      {"C:   ", "a drive and spaces"},
      {dir.Dos("SUB\\"), "a directory part alone"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ExpectFailure(ErrBadFileName, [&] { files.Look(c.name); });
    EXPECT_FALSE(files.Exists(c.name));
  }
  EXPECT_EQ(std::vector<std::string>{"SUB"}, dir.Entries());
}

TEST(FailureForErrno, OneTableForEveryCause) {
  struct Case {
    int error;
    OpenMode mode;
    int code;
  };
  static const Case kCases[] = {
      {ENOENT, OpenMode::kRead, ErrFileNotFound},
      {ENOENT, OpenMode::kWrite, ErrPathNotFound},  // creating: only the directory can be missing
      {ENOTDIR, OpenMode::kRead, ErrPathNotFound},
      {ENOTDIR, OpenMode::kWrite, ErrPathNotFound},
      {EACCES, OpenMode::kWrite, ErrAccessDenied},
      {EPERM, OpenMode::kWrite, ErrAccessDenied},
      {EISDIR, OpenMode::kWrite, ErrAccessDenied},
      {EACCES, OpenMode::kRead, ErrAccessDenied},
      {EROFS, OpenMode::kWrite, ErrWriteProtected},
      {ETXTBSY, OpenMode::kWrite, ErrWriteProtected},
      {EBUSY, OpenMode::kWrite, ErrWriteProtected},
      {ENOSPC, OpenMode::kWrite, ErrDiskFull},
      {EDQUOT, OpenMode::kWrite, ErrDiskFull},
      {ENAMETOOLONG, OpenMode::kRead, ErrBadFileName},
      {EINVAL, OpenMode::kWrite, ErrBadFileName},
      {ENODEV, OpenMode::kRead, ErrBadDrive},
      {ENXIO, OpenMode::kWrite, ErrBadDrive},
      {EIO, OpenMode::kRead, ErrDeviceIo},
      {EMFILE, OpenMode::kRead, ErrDeviceIo},
      {ELOOP, OpenMode::kWrite, ErrDeviceIo},
      {0, OpenMode::kRead, ErrDeviceIo},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(strerror(c.error)) + " in mode " +
                 std::to_string(static_cast<int>(c.mode)));
    EXPECT_EQ(c.code, FailureForErrno(c.error, c.mode));
  }
}

TEST_F(PosixFileSystemTest, RealFailuresCarryTheirCodes) {
  dir.MakeDirectory("Screens");
  dir.Write("plain.txt", "x");
  struct Case {
    std::string name;
    OpenMode mode;
    int code;
    const char* why;
  };
  const Case kCases[] = {
      {dir.Dos("NOFILE.INI"), OpenMode::kRead, ErrFileNotFound, "missing file"},
      {dir.Dos("NODIR\\FILE.INI"), OpenMode::kRead, ErrPathNotFound, "missing directory, read"},
      {dir.Dos("NODIR\\FILE.INI"), OpenMode::kWrite, ErrPathNotFound, "missing directory"},
      {dir.Dos("NODIR\\DEEPER\\F"), OpenMode::kWrite, ErrPathNotFound, "missing directories"},
      {dir.Dos("PLAIN.TXT\\F"), OpenMode::kWrite, ErrPathNotFound, "a file as directory"},
      {dir.Dos("PLAIN.TXT\\F"), OpenMode::kRead, ErrPathNotFound, "a file as directory, read"},
      {dir.Dos("screens"), OpenMode::kWrite, ErrAccessDenied, "directory for writing"},
      {dir.Dos("SCREENS"), OpenMode::kRead, ErrAccessDenied, "directory for reading"},
      {dir.Dos(std::string(300, 'N')), OpenMode::kRead, ErrBadFileName, "name too long"},
      {"\\dev\\full", OpenMode::kRead, 0, "a device reads (control case)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // Reading opens the file; writing makes a new one for the name.
    const auto act = [&] {
      if (c.mode == OpenMode::kRead) {
        files.Open(c.name)->Close();
      } else {
        files.CheckWritable(c.name);
        files.CreateFor(c.name);
      }
    };
    if (c.code == 0) {
      act();
      continue;
    }
    ExpectFailure(c.code, act);
  }
  EXPECT_EQ((std::vector<std::string>{"Screens", "plain.txt"}), dir.Entries());
}

// A look opens nothing: what stands at a name, and through a link what it
// leads to, kind and size.
TEST_F(PosixFileSystemTest, LookTellsKindAndSizeWithoutOpening) {
  dir.MakeDirectory("Screens");
  dir.Write("Screens/Xmas.Ans", "holly");
  dir.Write("Screens/EMPTY.ANS", "");
  ASSERT_EQ(0, mkfifo(dir.Host("Screens/PIPE.ANS").c_str(), 0600));
  ASSERT_EQ(0, symlink("Xmas.Ans", dir.Host("Screens/LINK.ANS").c_str()));
  ASSERT_EQ(0, symlink("nowhere", dir.Host("Screens/DANGLING.ANS").c_str()));
  struct Case {
    std::string name;
    EntryKind kind;
    std::int64_t size;
    bool link;
  };
  const Case kCases[] = {
      {dir.Dos("SCREENS\\XMAS.ANS"), EntryKind::kFile, 5, false},
      {dir.Dos("SCREENS\\EMPTY.ANS"), EntryKind::kFile, 0, false},
      {dir.Dos("SCREENS\\ABSENT.ANS"), EntryKind::kNone, 0, false},
      {dir.Dos("SCREENS"), EntryKind::kDirectory, 0, false},
      {dir.Dos("SCREENS\\PIPE.ANS"), EntryKind::kFifo, 0, false},
      {dir.Dos("SCREENS\\LINK.ANS"), EntryKind::kFile, 5, true},
      {dir.Dos("SCREENS\\DANGLING.ANS"), EntryKind::kNone, 0, true},
      {"\\dev\\null", EntryKind::kDevice, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const FileEntry entry = files.Look(c.name);
    EXPECT_EQ(c.kind, entry.kind);
    if (c.kind == EntryKind::kFile) {
      EXPECT_EQ(c.size, entry.size);
    }
    EXPECT_EQ(c.link, entry.link);
  }
  ExpectFailure(ErrPathNotFound, [&] { files.Look(dir.Dos("NODIR\\XMAS.ANS")); });
  ExpectFailure(ErrPathNotFound, [&] { files.Look(dir.Dos("SCREENS\\XMAS.ANS\\X")); });
  EXPECT_EQ(
      (std::vector<std::string>{"DANGLING.ANS", "EMPTY.ANS", "LINK.ANS", "PIPE.ANS", "Xmas.Ans"}),
      dir.Entries("Screens"));
}

// Root may write a read-only file, so the look runs as an unprivileged user:
// it needs no more right than the listing of the directory.
TEST_F(PosixFileSystemTest, LookAtAReadOnlyFileNeedsNoWriteAccess) {
  const TempDir shared(TempDir::Reach::kOthers);
  shared.Write("LOCKED.INI", "x");
  chmod(shared.Host("LOCKED.INI").c_str(), 0444);
  EXPECT_EQ(kRanClean, RunUnprivileged(shared.Host("LOCKED.INI"), [&] {
              if (files.Look(shared.Dos("LOCKED.INI")).size != 1) {
                Raise(ErrDeviceIo);
              }
            }));
  EXPECT_EQ("x", shared.Read("LOCKED.INI"));
}

TEST_F(PosixFileSystemTest, SeekPositionsTheNextRead) {
  dir.Write("RECORDS.DAT", "abcdefgh");
  std::unique_ptr<File> file = files.Open(dir.Dos("RECORDS.DAT"));
  file->Seek(5);
  char buffer[8];
  ASSERT_EQ(3u, file->Read(buffer, sizeof buffer));
  EXPECT_EQ("fgh", std::string(buffer, 3));
  EXPECT_EQ(0u, file->Read(buffer, sizeof buffer));
}

TEST_F(PosixFileSystemTest, FilesAreOpenedCloseOnExecAndNewOnesWithMode0666LessUmask) {
  dir.Write("OLD.ANS", "old");
  const mode_t old_mask = umask(022);
  std::unique_ptr<NewFile> made = files.CreateFor(dir.Dos("NEW.ANS"));
  umask(old_mask);
  std::unique_ptr<File> read = files.Open(dir.Dos("OLD.ANS"));
  // Find our descriptors among the open ones by the files they name.
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink(entry.path(), error);
    if (file.parent_path() == dir.Host()) {
      const int fd = std::stoi(entry.path().filename().string());
      EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC) << file;
      ++found;
    }
  }
  EXPECT_EQ(2, found);
  files.Commit(std::move(made));
  EXPECT_EQ(0644u, dir.Mode("NEW.ANS"));
}

// The new bytes take the old file's name and mode, but not its set-id bits,
// which belonged to the old bytes.
TEST_F(PosixFileSystemTest, ReplaceMovesTempOverTargetKeepingItsModeAndSpelling) {
  struct Case {
    unsigned old_mode;
    unsigned new_mode;
  };
  static const Case kCases[] = {{0640, 0640},  {0664, 0664},  {06755, 0755},
                                {04600, 0600}, {02664, 0664}, {01644, 01644}};
  dir.MakeDirectory("Display");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.old_mode);
    dir.Write("Display/Logon.Ans", "old screen");
    ASSERT_EQ(0, chmod(dir.Host("Display/Logon.Ans").c_str(), c.old_mode));
    std::unique_ptr<NewFile> made = files.CreateFor(dir.Dos("DISPLAY\\LOGON.ANS"));
    made->Write("new screen");
    EXPECT_EQ(2u, dir.Entries("Display").size()) << "the new file sits beside the target";
    files.Commit(std::move(made));
    EXPECT_EQ(std::vector<std::string>{"Logon.Ans"}, dir.Entries("Display"));
    EXPECT_EQ("new screen", dir.Read("Display/Logon.Ans"));
    EXPECT_EQ(c.new_mode, dir.Mode("Display/Logon.Ans"));
  }
}

TEST_F(PosixFileSystemTest, ReplaceOntoNewNameCreatesItAsSpelledWithUsualMode) {
  const mode_t old_mask = umask(022);
  std::unique_ptr<NewFile> made = files.CreateFor(dir.Dos("Fresh.Ans"));
  umask(old_mask);
  files.Commit(std::move(made));
  EXPECT_EQ(std::vector<std::string>{"Fresh.Ans"}, dir.Entries());
  EXPECT_EQ(0644u, dir.Mode("Fresh.Ans"));
}

TEST_F(PosixFileSystemTest, NewFilesHaveUniqueHiddenNamesUntilTheirCommit) {
  {
    std::unique_ptr<NewFile> first = files.CreateFor(dir.Dos("A.ANS"));
    std::unique_ptr<NewFile> second = files.CreateFor(dir.Dos("A.ANS"));
    const std::vector<std::string> entries = dir.Entries();
    ASSERT_EQ(2u, entries.size());
    for (const std::string& name : entries) {
      EXPECT_EQ('.', name[0]) << name;
    }
  }
  EXPECT_TRUE(dir.Entries().empty()) << "given up, they go";
  ExpectFailure(ErrPathNotFound, [&] { files.CreateFor(dir.Dos("NODIR\\A.ANS")); });
}

TEST_F(PosixFileSystemTest, RemoveDeletesPlainFilesOnly) {
  dir.Write("Old.Ans", "x");
  dir.MakeDirectory("Keep");
  files.Remove(dir.Dos("OLD.ANS"));
  ExpectFailure(ErrFileNotFound, [&] { files.Remove(dir.Dos("OLD.ANS")); });
  ExpectFailure(ErrPathNotFound, [&] { files.Remove(dir.Dos("NODIR\\OLD.ANS")); });
  ExpectFailure(ErrAccessDenied, [&] { files.Remove(dir.Dos("KEEP")); });
  EXPECT_EQ(std::vector<std::string>{"Keep"}, dir.Entries());
}

TEST_F(PosixFileSystemTest, ExistsIsTrueForPlainFilesOnlyAndLeavesNothingBehind) {
  dir.Write("Here.Txt", "");
  dir.MakeDirectory("Folder");
  EXPECT_TRUE(files.Exists(dir.Dos("HERE.TXT")));
  EXPECT_FALSE(files.Exists(dir.Dos("FOLDER")));
  EXPECT_FALSE(files.Exists(dir.Dos("ABSENT.TXT")));
  EXPECT_FALSE(files.Exists(dir.Dos("NODIR\\ABSENT.TXT")));
  EXPECT_EQ((std::vector<std::string>{"Folder", "Here.Txt"}), dir.Entries());
}

TEST_F(PosixFileSystemTest, RemoveStaleTemporariesTakesOnlyOurUnlockedTemporaries) {
  dir.MakeDirectory("bbs");
  const char* kGone[] = {".feston-abc123.tmp", ".feston-x.tmp"};
  const char* kKept[] = {".feston-ABC123.tmp", ".feston-.tmp",    "feston-abc123.tmp",
                         ".feston-abc.tmp.1",  ".feston-a-b.tmp", "LOGON.ANS"};
  for (const char* name : kGone) {
    dir.Write(std::string("bbs/") + name, "left by a killed run");
  }
  for (const char* name : kKept) {
    dir.Write(std::string("bbs/") + name, "someone else's");
  }
  dir.MakeDirectory("bbs/.feston-dir.tmp");
  dir.Write("outside.txt", "outside");
  ASSERT_EQ(0, symlink(dir.Host("outside.txt").c_str(), dir.Host("bbs/.feston-link.tmp").c_str()));
  ASSERT_EQ(0, mkfifo(dir.Host("bbs/.feston-pipe.tmp").c_str(), 0600));
  // A run of another board that shares the directory holds its file's lock.
  const std::vector<std::string> before = dir.Entries("bbs");
  std::unique_ptr<NewFile> writing = files.CreateFor(dir.Dos("BBS\\LOGON.ANS"));
  std::string live;
  for (const std::string& name : dir.Entries("bbs")) {
    if (std::find(before.begin(), before.end(), name) == before.end()) {
      live = dir.Host("bbs/" + name);
    }
  }

  files.RemoveStaleTemporaries(dir.Dos("BBS\\ANY.NAME"));

  std::vector<std::string> expected(std::begin(kKept), std::end(kKept));
  expected.push_back(".feston-dir.tmp");
  expected.push_back(".feston-link.tmp");
  expected.push_back(".feston-pipe.tmp");
  expected.push_back(std::filesystem::path(live).filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, dir.Entries("bbs"));
  EXPECT_EQ("outside", dir.Read("outside.txt"));

  // Once its run is over, the file is stale too.
  writing.reset();
  files.RemoveStaleTemporaries(dir.Dos("BBS\\ANY.NAME"));
  EXPECT_FALSE(std::filesystem::exists(live));
  // A directory that is not there, or a drive that is not set, is no failure.
  files.RemoveStaleTemporaries(dir.Dos("NODIR\\ANY.NAME"));
  files.RemoveStaleTemporaries("Q:\\ANY.NAME");
}

// An old file that a commit moves to a temporary name stays there while
// its run holds it: another board's sweep in a shared directory would
// otherwise take the file the commit must put back. A pipe or a link is
// never held.
TEST_F(PosixFileSystemTest, AnOldFileHeldForACommitOutlastsTheSweeps) {
  dir.MakeDirectory("bbs");
  dir.Write("bbs/WELCOME.ANS", "old welcome");
  ASSERT_EQ(0, mkfifo(dir.Host("bbs/NEWS.ANS").c_str(), 0600));
  HeldDirectory bbs(open(dir.Host("bbs").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                    dir.Host("bbs"));
  const OldFile pipe = LookAndHoldAgainstSweeps(bbs, "NEWS.ANS");
  EXPECT_TRUE(pipe.there);
  EXPECT_TRUE(S_ISFIFO(pipe.seen.st_mode));
  EXPECT_EQ(-1, pipe.fd);
  EXPECT_FALSE(LookAndHoldAgainstSweeps(bbs, "NOWHERE.ANS").there);
  // A link is the link itself, never what it leads to.
  ASSERT_EQ(0, symlink("WELCOME.ANS", dir.Host("bbs/LINK.ANS").c_str()));
  const OldFile link = LookAndHoldAgainstSweeps(bbs, "LINK.ANS");
  EXPECT_TRUE(link.there && S_ISLNK(link.seen.st_mode));
  EXPECT_EQ(-1, link.fd);
  ASSERT_EQ(0, unlink(dir.Host("bbs/LINK.ANS").c_str()));
  const OldFile old = LookAndHoldAgainstSweeps(bbs, "WELCOME.ANS");
  ASSERT_TRUE(old.there);
  EXPECT_EQ(11, old.seen.st_size);
  const int held = old.fd;
  ASSERT_GE(held, 0);
  ASSERT_EQ(
      0, rename(dir.Host("bbs/WELCOME.ANS").c_str(), dir.Host("bbs/.feston-aside1.tmp").c_str()));

  files.RemoveStaleTemporaries(dir.Dos("BBS\\ANY.NAME"));
  EXPECT_EQ("old welcome", dir.Read("bbs/.feston-aside1.tmp"));

  close(held);
  files.RemoveStaleTemporaries(dir.Dos("BBS\\ANY.NAME"));
  EXPECT_EQ((std::vector<std::string>{"NEWS.ANS"}), dir.Entries("bbs"));
}

// A killed run's temporary goes whatever its mode: one that may only be
// written (the mode of the file it was to replace) is opened for writing to
// ask for its lock, one that may only be read for reading.
TEST_F(PosixFileSystemTest, StaleTemporariesGoWhateverTheirMode) {
  const TempDir shared(TempDir::Reach::kOthers);
  shared.MakeDirectory("bbs");
  const std::pair<const char*, mode_t> kLeft[] = {{".feston-wr1te.tmp", 0200},
                                                  {".feston-r3ad.tmp", 0400}};
  for (const auto& [name, mode] : kLeft) {
    shared.Write(std::string("bbs/") + name, "left by a killed run");
    ASSERT_EQ(0, chmod(shared.Host(std::string("bbs/") + name).c_str(), mode));
    if (geteuid() == 0) {
      ASSERT_EQ(0, chown(shared.Host(std::string("bbs/") + name).c_str(), 65534, 65534));
    }
  }
  if (geteuid() == 0) {
    ASSERT_EQ(0, chown(shared.Host("bbs").c_str(), 65534, 65534));
  }
  EXPECT_EQ(kRanClean, RunUnprivileged(shared.Host("bbs"), [&] {
              PosixFileSystem sweeping;
              sweeping.RemoveStaleTemporaries(shared.Dos("BBS\\."));
            }));
  EXPECT_TRUE(shared.Entries("bbs").empty());
}

// A settings file kept as a link is rewritten beside the file it leads to;
// a killed rewrite's temporary there is swept too.
TEST_F(PosixFileSystemTest, TheSweepReachesWhereALinkedSettingsFileLeads) {
  dir.MakeDirectory("shared");
  dir.MakeDirectory("board");
  dir.Write("shared/FESTON.INI", "LAST=1");
  dir.Write("shared/.feston-k1ll3d.tmp", "LAST=");
  ASSERT_EQ(0, symlink("../shared/FESTON.INI", dir.Host("board/FESTON.INI").c_str()));
  files.RemoveStaleTemporaries(dir.Dos("BOARD\\FESTON.INI"));
  EXPECT_EQ(std::vector<std::string>{"FESTON.INI"}, dir.Entries("shared"));
}

TEST_F(PosixFileSystemTest, LockBoardIsExclusiveAndOutlivesARenameOfTheSettings) {
  dir.Write("FESTON.INI", "settings");
  ScopedDirectory in_board(dir.Host());
  ScopedEnv short_wait("FESTON_LOCK_WAIT", "0");
  std::unique_ptr<BoardLock> held = files.LockBoard();
  // The lock is on the directory, not on the file that a rewrite renames over.
  std::filesystem::rename(dir.Host("FESTON.INI"), dir.Host("FESTON.OLD"));
  dir.Write("FESTON.INI", "new settings");
  PosixFileSystem second_run;
  ExpectFailure(ErrWriteProtected, [&] { second_run.LockBoard(); });
  EXPECT_EQ((std::vector<std::string>{"FESTON.INI", "FESTON.OLD"}), dir.Entries());
  held.reset();
  EXPECT_NE(nullptr, second_run.LockBoard());
}

TEST_F(PosixFileSystemTest, LockBoardWaitsForTheHolder) {
  ScopedDirectory in_board(dir.Host());
  ScopedEnv wait("FESTON_LOCK_WAIT", "20");
  std::unique_ptr<BoardLock> held = files.LockBoard();
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    held.reset();
  });
  const auto start = std::chrono::steady_clock::now();
  PosixFileSystem second_run;
  std::unique_ptr<BoardLock> second = second_run.LockBoard();
  const auto waited = std::chrono::steady_clock::now() - start;
  releaser.join();
  EXPECT_GE(waited, std::chrono::milliseconds(150));
}

int CheckFailure(FileSystem& files, const std::string& name) {
  try {
    files.CheckWritable(name);
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

// The check raises what putting a new file at the name would raise, and
// leaves the directory exactly as it was.
TEST_F(PosixFileSystemTest, CheckWritableRaisesWhatAReplacementWouldAndChangesNothing) {
  dir.MakeDirectory("Screens");
  dir.Write("plain.txt", "x");
  dir.Write("Screens/Old.Ans", "old");
  struct Case {
    std::string name;
    int code;
  };
  const Case kCases[] = {
      {dir.Dos("SCREENS\\OLD.ANS"), 0},
      {dir.Dos("SCREENS\\NEW.ANS"), 0},
      {dir.Dos("NODIR\\NEW.ANS"), ErrPathNotFound},
      {dir.Dos("PLAIN.TXT\\F"), ErrPathNotFound},
      {dir.Dos("SCREENS"), ErrAccessDenied},
      {dir.Dos(std::string(300, 'N')), ErrBadFileName},
      {"Q:\\NEW.ANS", ErrBadDrive},
      {dir.Dos("SCREENS\\"), ErrBadFileName},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.code, CheckFailure(files, c.name));
    EXPECT_EQ((std::vector<std::string>{"Old.Ans"}), dir.Entries("Screens"));
    EXPECT_EQ("old", dir.Read("Screens/Old.Ans"));
  }
}

// Root may write anything, so these run as an unprivileged user.
TEST_F(PosixFileSystemTest, CheckWritableRefusesReadOnlyFilesAndDirectories) {
  const TempDir shared(TempDir::Reach::kOthers);
  shared.MakeDirectory("locked");
  shared.Write("LOCKED.INI", "x");
  chmod(shared.Host("LOCKED.INI").c_str(), 0444);
  chmod(shared.Host("locked").c_str(), 0555);
  for (const char* name : {"LOCKED.INI", "LOCKED\\NEW.ANS"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrAccessDenied, RunUnprivileged(shared.Host("LOCKED.INI"),
                                               [&] { files.CheckWritable(shared.Dos(name)); }));
  }
  EXPECT_EQ("x", shared.Read("LOCKED.INI"));
  EXPECT_TRUE(shared.Entries("locked").empty());
}

// Each failure names what it is about as the operator wrote it, with "/"
// and without trailing blanks, and says why.
TEST_F(PosixFileSystemTest, FailuresSayWhichFileOrDirectoryAndWhy) {
  dir.MakeDirectory("Screens");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Host());
  struct Case {
    std::string name;
    OpenMode mode;
    int code;
    std::string detail;
  };
  // A relative name is named from the root, through the current directory,
  // and as spelled on the disk where it exists.
  const std::string here = std::filesystem::current_path().string() + "/";
  const Case kCases[] = {
      {"NOFILE.INI  ", OpenMode::kRead, ErrFileNotFound, here + "NOFILE.INI: no such file"},
      {".\\NODIR\\SUB\\F.ANS", OpenMode::kWrite, ErrPathNotFound,
       here + "NODIR/SUB/: no such directory"},
      {"screens", OpenMode::kRead, ErrAccessDenied, here + "Screens: is a directory"},
      {"Q:F.ANS", OpenMode::kRead, ErrBadDrive, "Q: has no FESTON_DRIVE_Q"},
      {"screens\\", OpenMode::kRead, ErrBadFileName, "screens/: no file name"},
      {std::string(300, 'N'), OpenMode::kRead, ErrBadFileName,
       here + std::string(300, 'N') + ": name too long"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.detail, ExpectFailure(c.code, [&] {
                if (c.mode == OpenMode::kRead) {
                  files.Open(c.name);
                } else {
                  files.CreateFor(c.name);
                }
              }));
  }
  std::filesystem::current_path(old);
}

TEST_F(PosixFileSystemTest, NamesWholePathsAndEntriesWithoutSideEffects) {
  dir.MakeDirectory("Screens");
  dir.Write("Screens/Xmas.Ans", "holly");
  dir.Write("Screens/EMPTY.ANS", "");
  ASSERT_EQ(0, symlink("nowhere", dir.Host("Screens/DANGLING.ANS").c_str()));
  ASSERT_EQ(0, symlink("Screens", dir.Host("Linked").c_str()));
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Host());
  const std::string here = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(here + "Screens/Xmas.Ans", files.WholePath("screens\\XMAS.ANS  "));
  EXPECT_EQ(here + "Screens/NEW.ANS", files.WholePath(".\\SCREENS\\NEW.ANS"));
  EXPECT_EQ("/dev/null", files.WholePath("\\dev\\null"));
  EXPECT_EQ("Q:/X.ANS", files.WholePath("Q:\\X.ANS")) << "a drive without a directory: as typed";
  for (const char* name :
       {"SCREENS\\XMAS.ANS", "screens\\empty.ans", "Screens\\DANGLING.ANS", "Screens"}) {
    EXPECT_TRUE(files.HasEntry(name)) << name;
  }
  EXPECT_FALSE(files.HasEntry("SCREENS\\ABSENT.ANS"));
  EXPECT_FALSE(files.Exists("Screens\\DANGLING.ANS"));
  EXPECT_TRUE(files.SameDirectory("screens\\", "SCREENS/"));
  EXPECT_TRUE(files.SameDirectory("Linked\\", "Screens\\")) << "a link to the directory";
  EXPECT_TRUE(files.SameDirectory("", ".\\"));
  EXPECT_TRUE(files.SameDirectory(here, ""));
  EXPECT_FALSE(files.SameDirectory("Screens\\", ""));
  EXPECT_FALSE(files.SameDirectory("NOWHERE\\", "NOWHERE\\")) << "no directory is none";
  std::filesystem::current_path(old);
  EXPECT_EQ((std::vector<std::string>{"DANGLING.ANS", "EMPTY.ANS", "Xmas.Ans"}),
            dir.Entries("Screens"));
}

}  // namespace
}  // namespace feston
