// Whole files by their host paths, for feston-dat. Tested by
// tests/tools/host_file_test.cc.
#include "host_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/failure.h"
#include "platform/board_lock.h"
#include "platform/file_commit.h"
#include "platform/held_directory.h"
#include "platform/posix_file.h"

namespace feston {

int ReadHostFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return errno;
  }
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return EISDIR;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    return kUnreadable;
  }
  *bytes = content.str();
  return 0;
}

namespace {

// A descriptor, closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  int get() const { return fd_; }
  /// Closes it now; returns close's errno, or 0.
  int Close() {
    const int result = close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::string Problem(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

// The directory `path` goes in, held, and its name there, taken as typed:
// a host path, with no drive letter, no case folding and no "\" as a
// separator. A symbolic link in place of the directory is refused when
// `no_link` says so, so that nothing is made where the link leads.
std::shared_ptr<HeldDirectory> HoldParent(const std::string& path, bool no_link, std::string* entry,
                                          std::string* problem) {
  const std::filesystem::path full(path);
  *entry = full.filename().string();
  if (entry->empty() || *entry == "." || *entry == "..") {
    *problem = path + ": not a file name";
    return nullptr;
  }
  const std::string directory = full.has_parent_path() ? full.parent_path().string() : ".";
  const int fd =
      open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (no_link ? O_NOFOLLOW : 0));
  if (fd < 0) {
    // Read before anything else can change it.
    const int error = errno;
    struct stat info {};
    const bool link = lstat(directory.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    *problem =
        link ? directory + ": is a symbolic link, not a directory" : Problem(directory, error);
    return nullptr;
  }
  return std::make_shared<HeldDirectory>(fd, full.has_parent_path() ? directory : "");
}

// A new file in `directory` for `entry`, locked as the program's own are, so
// that a run sweeping the directory for a killed run's leftovers passes it
// by; removed when given up.
std::unique_ptr<PosixNewFile> NewFileIn(const std::shared_ptr<HeldDirectory>& directory,
                                        const std::string& entry, const std::string& path,
                                        std::string* problem) {
  std::string temp;
  struct stat made;
  const int fd = MakeLockedTemporary(*directory, &temp, &made);
  if (fd < 0) {
    *problem = Problem(path, errno);
    return nullptr;
  }
  return std::make_unique<PosixNewFile>(fd, directory, temp, entry, path, made);
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return written < 0 ? errno : EIO;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

std::string WriteHostFile(const std::string& path, const std::string& bytes) {
  if (IsDeviceOrPipe(path)) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    const int error = errno;
    return out ? "" : path + ": " + std::strerror(error);
  }
  std::string entry;
  std::string problem;
  const std::shared_ptr<HeldDirectory> directory = HoldParent(path, false, &entry, &problem);
  if (!directory) {
    return problem;
  }
  std::unique_ptr<PosixNewFile> file = NewFileIn(directory, entry, path, &problem);
  if (!file) {
    return problem;
  }
  // The same rules as the program's own files: the new file written whole
  // and synced, then moved over the old one in one step, keeping the old
  // one's mode (but the set-id bits) and owner; the directory synced last.
  // feston-dat's commands report a problem and go on to their exit status;
  // the failure goes no further than the file it is about.
  try {
    file->Write(bytes);
    CommitSteps({{file.get(), directory.get(), entry}}, nullptr);
  } catch (const Failure& failure) {
    return failure.detail().empty() ? path + ": " + FailureCause(failure.code()) : failure.detail();
  }
  return "";
}

std::string CreateHostFile(const std::string& path, std::string_view bytes, unsigned mode,
                           const HostOwner* owner) {
  std::string entry;
  std::string problem;
  const std::shared_ptr<HeldDirectory> directory = HoldParent(path, true, &entry, &problem);
  if (!directory) {
    return problem;
  }
  std::unique_ptr<PosixNewFile> file = NewFileIn(directory, entry, path, &problem);
  if (!file) {
    return problem;
  }
  const int fd = file->fd();
  int error = WriteAll(fd, bytes);
  if (error == 0 && owner != nullptr && fchown(fd, owner->uid, owner->gid) != 0) {
    error = errno;
  }
  if (error == 0 && fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    error = errno;
  }
  if (error == 0 && fsync(fd) != 0) {
    error = errno;
  }
  if (error == 0) {
    error = MoveToFreeName(directory->fd(), file->temp(), entry);
  }
  if (error != 0) {
    return error == EEXIST ? path + ": already exists" : Problem(path, error);
  }
  file->MovedAway();
  const int synced = directory->ReadableFd();
  if (synced >= 0 && fsync(synced) != 0 && errno != EINVAL && errno != ENOTSUP) {
    return Problem(path, errno);
  }
  return "";
}

std::string MakeHostDirectory(const std::string& path, unsigned mode, const HostOwner* owner,
                              bool* made) {
  *made = false;
  // Made closed to others until it has its owner and mode.
  if (mkdir(path.c_str(), 0700) != 0) {
    const int error = errno;
    struct stat info {};
    if (error != EEXIST || lstat(path.c_str(), &info) != 0) {
      return Problem(path, error);
    }
    if (S_ISLNK(info.st_mode)) {
      return path + ": is a symbolic link, not a directory";
    }
    return S_ISDIR(info.st_mode) ? "" : path + ": is not a directory";
  }
  *made = true;
  const Descriptor directory(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (directory.get() < 0 ||
      (owner != nullptr && fchown(directory.get(), owner->uid, owner->gid) != 0) ||
      fchmod(directory.get(), static_cast<mode_t>(mode)) != 0) {
    const int error = errno;
    rmdir(path.c_str());
    *made = false;
    return Problem(path, error);
  }
  return "";
}

bool IsDeviceOrPipe(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

}  // namespace feston
