// Where a DOS-style name leads on the host. Tested by tests/platform/posix_file_system_test.cc.
#include "platform/name_resolver.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "platform/posix_errors.h"

namespace feston {

namespace {

// `path` with the parts of `parts` from `from` on, as typed.
std::string WithRest(std::string path, const std::vector<std::string>& parts, std::size_t from) {
  for (std::size_t i = from; i < parts.size(); ++i) {
    if (!path.empty() && path.back() != '/') {
      path += '/';
    }
    path += parts[i];
  }
  return path;
}

}  // namespace

int DirectoryFailure(int error) {
  if (error == ENOENT || error == ENOTDIR || error == ELOOP) {
    return ErrPathNotFound;
  }
  return FailureForErrno(error, OpenMode::kWrite);
}

std::shared_ptr<HeldDirectory> NameResolver::Board(int* error) {
  std::string key;
  return Start(DosName{}, &key, error);
}

std::shared_ptr<HeldDirectory> NameResolver::Start(const DosName& name, std::string* key,
                                                   int* error) {
  std::string path;
  switch (name.start) {
    case DosName::Start::kBoard:
      *key = "board";
      break;
    case DosName::Start::kRoot:
      *key = "root";
      path = "/";
      break;
    case DosName::Start::kDrive:
      *key = "drive:" + name.drive_directory;
      path = name.drive_directory;
      break;
  }
  auto held = held_.find(*key);
  if (held != held_.end()) {
    return held->second;
  }
  const int fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return nullptr;
  }
  auto directory = std::make_shared<HeldDirectory>(fd, path);
  held_[*key] = directory;
  return directory;
}

std::shared_ptr<HeldDirectory> NameResolver::HoldHostDirectory(const std::string& path,
                                                               int* error) {
  const std::string key = "host:" + path;
  auto held = held_.find(key);
  if (held != held_.end()) {
    return held->second;
  }
  std::shared_ptr<HeldDirectory> directory = OpenHeldDirectory(AT_FDCWD, path, path, error);
  if (directory) {
    held_[key] = directory;
  }
  return directory;
}

NameResolver::Reached NameResolver::Reach(std::string_view name) {
  Reached reached;
  DosName dos;
  reached.code = ParseDosName(name, &dos);
  reached.shown = dos.shown;
  reached.entry = dos.entry;
  if (reached.code != 0) {
    reached.path = ParseFailureLine(reached.code, dos);
    return reached;
  }
  std::string key;
  int error = 0;
  std::shared_ptr<HeldDirectory> directory = Start(dos, &key, &error);
  if (!directory) {
    reached.code = DirectoryFailure(error);
    reached.error = error;
    reached.path = WithRest(dos.start == DosName::Start::kDrive ? dos.drive_directory : "/",
                            dos.directories, 0);
    return reached;
  }
  for (std::size_t i = 0; i < dos.directories.size(); ++i) {
    const std::string& part = dos.directories[i];
    key += '/';
    key += part;
    auto held = held_.find(key);
    if (held != held_.end()) {
      directory = held->second;
      continue;
    }
    // The part as spelled is tried first; only a part that is not there
    // so is looked for in another letter case.
    std::string spelled = part;
    std::shared_ptr<HeldDirectory> child =
        OpenHeldDirectory(directory->fd(), spelled, directory->PathOf(spelled), &error);
    int find_error = 0;
    if (!child && error == ENOENT) {
      struct stat info;
      std::string variant = directory->Find(part, &info, &find_error);
      if (!variant.empty() && variant != part) {
        spelled = std::move(variant);
        child = OpenHeldDirectory(directory->fd(), spelled, directory->PathOf(spelled), &error);
      }
    }
    if (!child) {
      error = find_error != 0 ? find_error : error;
      reached.code = DirectoryFailure(error);
      reached.error = error;
      reached.path = WithRest(directory->PathOf(spelled), dos.directories, i + 1);
      return reached;
    }
    held_[key] = child;
    directory = std::move(child);
  }
  reached.path = directory->path();
  reached.directory = std::move(directory);
  return reached;
}

NameResolver::Reached NameResolver::ReachOrRaise(std::string_view name) {
  Reached reached = Reach(name);
  if (reached.code == ErrBadFileName || reached.code == ErrBadDrive) {
    if (!reached.directory && reached.error == 0) {
      Raise(reached.code, reached.path);
    }
  }
  if (!reached.directory) {
    RaiseAt({nullptr, {}, reached.path}, reached.code, reached.error);
  }
  return reached;
}

}  // namespace feston
