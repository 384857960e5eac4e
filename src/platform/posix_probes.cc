// What a name stands for on the disk, and whether a run may write it: asked
// of the held directories, without opening, creating or changing anything.
// Tested by tests/platform/posix_file_system_test.cc and tests/platform/posix_links_test.cc.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "platform/posix_errors.h"
#include "platform/posix_file_system.h"

namespace feston {

namespace {

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) {
    return EntryKind::kFile;
  }
  if (S_ISDIR(mode)) {
    return EntryKind::kDirectory;
  }
  if (S_ISFIFO(mode)) {
    return EntryKind::kFifo;
  }
  return S_ISSOCK(mode) ? EntryKind::kSocket : EntryKind::kDevice;
}

}  // namespace

FileEntry PosixFileSystem::Look(std::string_view name) {
  const NameResolver::Reached reached = names_.ReachOrRaise(name);
  HeldDirectory& directory = *reached.directory;
  FileEntry entry;
  struct stat info;
  int error = 0;
  const std::string spelled = directory.Find(reached.entry, &info, &error);
  if (spelled.empty()) {
    if (error != 0) {
      RaiseErrno({&directory, reached.entry, {}}, error, OpenMode::kRead);
    }
    return entry;
  }
  entry.link = S_ISLNK(info.st_mode);
  // A link stands for what it leads to; one that leads nowhere, for nothing.
  if (entry.link && fstatat(directory.fd(), spelled.c_str(), &info, 0) != 0) {
    return entry;
  }
  entry.kind = KindOf(info.st_mode);
  entry.size = static_cast<std::int64_t>(info.st_size);
  return entry;
}

void PosixFileSystem::CheckWritable(std::string_view name) {
  const NameResolver::Reached reached = names_.ReachOrRaise(name);
  HeldDirectory& directory = *reached.directory;
  struct stat info;
  int error = 0;
  const std::string entry = directory.Find(reached.entry, &info, &error);
  if (error != 0) {
    RaiseErrno({&directory, reached.entry, {}}, error, OpenMode::kWrite);
  }
  CheckTrusted(directory);
  // A link at the name is replaced, never written through: only the
  // directory that holds it must take the new file. The effective ids
  // decide, as they do for the calls that make and rename the file.
  if (!entry.empty() && !S_ISLNK(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) {
      RaiseAt({&directory, entry, {}}, ErrAccessDenied, EISDIR);
    }
    if (faccessat(directory.fd(), entry.c_str(), W_OK, AT_EACCESS) != 0) {
      RaiseErrno({&directory, entry, {}}, errno, OpenMode::kWrite);
    }
    return;
  }
  if (const int refused = directory.TakesNewFiles()) {
    RaiseErrno({&directory, {}, {}}, refused, OpenMode::kWrite);
  }
}

bool PosixFileSystem::Exists(std::string_view name) {
  // A name that cannot be reached names no file.
  const NameResolver::Reached reached = names_.Reach(name);
  if (!reached.directory) {
    return false;
  }
  struct stat info;
  int error = 0;
  const std::string entry = reached.directory->Find(reached.entry, &info, &error);
  if (entry.empty()) {
    return false;
  }
  if (S_ISLNK(info.st_mode) && fstatat(reached.directory->fd(), entry.c_str(), &info, 0) != 0) {
    return false;
  }
  return S_ISREG(info.st_mode);
}

bool PosixFileSystem::HasEntry(std::string_view name) {
  const NameResolver::Reached reached = names_.Reach(name);
  struct stat info;
  int error = 0;
  return reached.directory && !reached.directory->Find(reached.entry, &info, &error).empty();
}

}  // namespace feston
