// The real file system behind DOS-style names, through held directories.
// Tested by tests/platform/posix_file_system_test.cc and tests/platform/posix_links_test.cc.
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "platform/board_lock.h"
#include "platform/commit_journal.h"
#include "platform/file_commit.h"
#include "platform/link_policy.h"
#include "platform/owner_rules.h"
#include "platform/posix_file.h"

namespace feston {

PosixFileSystem::PosixFileSystem() = default;
PosixFileSystem::~PosixFileSystem() = default;

void PosixFileSystem::CheckTrusted(HeldDirectory& directory, const std::string& entry,
                                   const struct stat& info) {
  const std::string why = WhyNotTrusted(identity_, info);
  if (!why.empty()) {
    Raise(ErrAccessDenied,
          (entry.empty() ? directory.Whole() : directory.Whole(entry)) + ": " + why);
  }
}

void PosixFileSystem::CheckTrusted(HeldDirectory& directory) {
  if (!identity_.checked || directory.owner_checked) {
    return;
  }
  struct stat info;
  if (!directory.Info(&info)) {
    RaiseErrno({&directory, {}, directory.path()}, errno, OpenMode::kRead);
  }
  CheckTrusted(directory, {}, info);
  directory.owner_checked = true;
}

void PosixFileSystem::CheckDirectoryOwner(std::string_view directory) {
  const NameResolver::Reached reached = names_.Reach(std::string(directory) + ".");
  if (reached.directory) {
    CheckTrusted(*reached.directory);
  }
}

std::unique_ptr<File> PosixFileSystem::Open(std::string_view name) {
  const NameResolver::Reached reached = names_.ReachOrRaise(name);
  HeldDirectory& directory = *reached.directory;
  struct stat info;
  int error = 0;
  const std::string spelled = directory.Find(reached.entry, &info, &error);
  const FailurePlace place{&directory, spelled.empty() ? reached.entry : spelled, {}};
  if (spelled.empty()) {
    if (error != 0) {
      RaiseErrno(place, error, OpenMode::kRead);
    }
    RaiseAt(place, ErrFileNotFound);
  }
  // What is read is checked before a byte of it is: the directory, a link
  // at the name, and (below) the file the descriptor reaches.
  CheckTrusted(directory);
  if (S_ISLNK(info.st_mode)) {
    CheckTrusted(directory, spelled, info);
  }
  // O_NONBLOCK: a pipe swapped in for a file cannot hold the run up.
  const int fd =
      openat(directory.fd(), spelled.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    RaiseErrno(place, errno, OpenMode::kRead);
  }
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    RaiseErrno(place, error, OpenMode::kRead);
  }
  auto file = std::make_unique<PosixFile>(fd, place, static_cast<std::int64_t>(info.st_size));
  // A directory opens for reading on Linux, but is still no file to read.
  if (S_ISDIR(info.st_mode)) {
    RaiseAt(place, ErrAccessDenied, EISDIR);
  }
  CheckTrusted(directory, spelled, info);
  return file;
}

std::unique_ptr<NewFile> PosixFileSystem::CreateFor(std::string_view name, AtALink link) {
  const NameResolver::Reached reached = names_.ReachOrRaise(name);
  std::shared_ptr<HeldDirectory> directory = reached.directory;
  struct stat info;
  int error = 0;
  std::string entry = directory->Find(reached.entry, &info, &error);
  if (error != 0) {
    RaiseErrno({directory.get(), reached.entry, {}}, error, OpenMode::kWrite);
  }
  const bool there = !entry.empty();
  if (!there) {
    entry = reached.entry;
  }
  if (link == AtALink::kReplaceWhatItLeadsTo) {
    std::string failed;
    if (there && !FollowLinks(names_, &directory, &entry, &failed, &error)) {
      RaiseAt({nullptr, {}, failed}, DirectoryFailure(error), error);
    }
    // A file the operator made read-only is not replaced, as an editor
    // would not replace it.
    if (fstatat(directory->fd(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && faccessat(directory->fd(), entry.c_str(), W_OK, AT_EACCESS) != 0) {
      RaiseErrno({directory.get(), entry, {}}, errno, OpenMode::kWrite);
    }
  }
  CheckTrusted(*directory);
  std::string temp;
  struct stat made;
  const int fd = MakeLockedTemporary(*directory, &temp, &made);
  if (fd < 0) {
    // The new file is what could not be made: a refusal is its directory's.
    RaiseErrno({directory.get(), {}, {}}, errno, OpenMode::kWrite);
  }
  return std::make_unique<PosixNewFile>(fd, std::move(directory), std::move(temp), entry,
                                        std::string(name), made);
}

void PosixFileSystem::Commit(std::vector<FileChange> changes) {
  std::vector<CommitStep> steps;
  std::vector<std::shared_ptr<HeldDirectory>> directories;
  for (FileChange& change : changes) {
    if (change.file) {
      // Only this file system's new files come here.
      auto& file = static_cast<PosixNewFile&>(*change.file);
      HeldDirectory& directory = file.directory();
      struct stat info;
      int error = 0;
      // A file that goes over an old one keeps the old one's spelling.
      std::string entry = directory.Find(file.target_entry(), &info, &error);
      steps.push_back({&file, &directory, entry.empty() ? file.target_entry() : entry});
      continue;
    }
    const NameResolver::Reached reached = names_.ReachOrRaise(change.removed);
    struct stat info;
    int error = 0;
    const std::string entry = reached.directory->Find(reached.entry, &info, &error);
    if (error != 0) {
      RaiseErrno({reached.directory.get(), reached.entry, {}}, error, OpenMode::kWrite);
    }
    if (!entry.empty()) {
      steps.push_back({nullptr, reached.directory.get(), entry});
      directories.push_back(reached.directory);
    }
  }
  // One file alone changes its name in one step; several are noted in a
  // journal in the board directory first, for the run after a kill.
  int error = 0;
  std::shared_ptr<HeldDirectory> board = steps.size() > 1 ? names_.Board(&error) : nullptr;
  std::optional<CommitJournal> journal;
  if (board) {
    journal.emplace(*board);
  }
  CommitSteps(steps, journal ? &*journal : nullptr);
}

void PosixFileSystem::Remove(std::string_view name) {
  const NameResolver::Reached reached = names_.ReachOrRaise(name);
  HeldDirectory& directory = *reached.directory;
  struct stat info;
  int error = 0;
  const std::string entry = directory.Find(reached.entry, &info, &error);
  const FailurePlace place{&directory, entry.empty() ? reached.entry : entry, {}};
  if (entry.empty()) {
    if (error != 0) {
      RaiseErrno(place, error, OpenMode::kRead);
    }
    RaiseAt(place, ErrFileNotFound);
  }
  // Only plain files are removed; a directory is refused as DEL refuses it.
  if (S_ISDIR(info.st_mode)) {
    RaiseAt(place, ErrAccessDenied, EISDIR);
  }
  if (unlinkat(directory.fd(), entry.c_str(), 0) != 0) {
    const int failed = errno;
    if (failed == ENOENT) {
      RaiseAt(place, ErrFileNotFound);
    }
    RaiseErrno(place, failed, OpenMode::kWrite);
  }
  directory.Removed(entry);
}

std::string PosixFileSystem::WholePath(std::string_view name) {
  const NameResolver::Reached reached = names_.Reach(name);
  if (reached.code == ErrBadFileName || reached.code == ErrBadDrive) {
    if (!reached.directory && reached.error == 0) {
      return reached.shown;
    }
  }
  if (!reached.directory) {
    const std::string& path = reached.path;
    return WholeHostPath(path.empty()         ? reached.entry
                         : path.back() == '/' ? path + reached.entry
                                              : path + "/" + reached.entry);
  }
  struct stat info;
  int error = 0;
  const std::string entry = reached.directory->Find(reached.entry, &info, &error);
  return reached.directory->Whole(entry.empty() ? reached.entry : entry);
}

bool PosixFileSystem::SameDirectory(std::string_view a, std::string_view b) {
  // "." in a directory is the directory, and is never looked up ignoring case.
  const NameResolver::Reached first = names_.Reach(std::string(a) + ".");
  const NameResolver::Reached second = names_.Reach(std::string(b) + ".");
  return first.directory && second.directory && first.directory->Same(*second.directory);
}

void PosixFileSystem::CheckLinkStaysIn(std::string_view name,
                                       const std::vector<std::string>& directories) {
  const NameResolver::Reached reached = names_.Reach(name);
  if (!reached.directory) {
    return;
  }
  struct stat info;
  int error = 0;
  const std::string entry = reached.directory->Find(reached.entry, &info, &error);
  if (entry.empty() || !S_ISLNK(info.st_mode)) {
    return;
  }
  std::vector<std::shared_ptr<HeldDirectory>> allowed;
  for (const std::string& place : directories) {
    const NameResolver::Reached held = names_.Reach(place + ".");
    if (held.directory) {
      allowed.push_back(held.directory);
    }
  }
  feston::CheckLinkStaysIn(*reached.directory, entry, allowed, openat2_);
}

std::unique_ptr<BoardLock> PosixFileSystem::LockBoard() {
  int error = 0;
  std::shared_ptr<HeldDirectory> board = names_.Board(&error);
  if (!board) {
    Raise(FailureForErrno(error, OpenMode::kRead), WholeHostPath("") + ": " + std::strerror(error));
  }
  CheckTrusted(*board);
  std::unique_ptr<BoardLock> lock = LockBoardDirectory(*board);
  // A run killed in the middle of a commit left its journal: the old files
  // go back before this run reads anything.
  PutBackKilledCommit(*board, names_);
  return lock;
}

void PosixFileSystem::RemoveStaleTemporaries(std::string_view beside) {
  const NameResolver::Reached reached = names_.Reach(beside);
  if (!reached.directory) {
    return;
  }
  std::vector<std::shared_ptr<HeldDirectory>> directories = {reached.directory};
  // A settings file kept as a link is rewritten beside the file it leads
  // to, and a killed rewrite leaves its temporary there. "." is the
  // directory itself, never a link, and needs no look.
  struct stat info {};
  int error = 0;
  std::string entry =
      reached.entry == "." ? "" : reached.directory->Find(reached.entry, &info, &error);
  if (!entry.empty() && S_ISLNK(info.st_mode)) {
    // A link into a directory that is not there leaves nothing to sweep.
    std::shared_ptr<HeldDirectory> behind = reached.directory;
    std::string failed;
    if (FollowLinks(names_, &behind, &entry, &failed, &error)) {
      directories.push_back(std::move(behind));
    }
  }
  for (const std::shared_ptr<HeldDirectory>& directory : directories) {
    // A directory another user controls is no run's of this board to sweep.
    struct stat held;
    if (identity_.checked && (!directory->Info(&held) || !WhyNotTrusted(identity_, held).empty())) {
      continue;
    }
    SweepTemporaries(*directory);
  }
}

}  // namespace feston
