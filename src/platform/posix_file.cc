// The real files behind the File and NewFile handles.
// Tested by tests/platform/posix_file_system_test.cc.
#include "platform/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace feston {

PosixFile::~PosixFile() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

std::int64_t PosixFile::Length() {
  return length_;
}

std::size_t PosixFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd_, buffer, size);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      RaiseErrno(place_, errno, OpenMode::kRead);
    }
  }
}

std::size_t PosixFile::ReadAt(std::int64_t offset, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      RaiseErrno(place_, errno, OpenMode::kRead);
    }
  }
}

void PosixFile::Seek(std::int64_t offset) {
  if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    RaiseErrno(place_, errno, OpenMode::kRead);
  }
}

void PosixFile::Close() {
  if (fd_ < 0) {
    return;
  }
  // The descriptor is gone whatever close says; only the report remains.
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && errno != EINTR) {
    RaiseErrno(place_, errno, OpenMode::kRead);
  }
}

PosixNewFile::PosixNewFile(int fd, std::shared_ptr<HeldDirectory> directory, std::string temp,
                           std::string target, std::string target_name, const struct stat& made)
    : fd_(fd),
      made_(made),
      directory_(std::move(directory)),
      temp_(std::move(temp)),
      target_(std::move(target)),
      target_name_(std::move(target_name)) {}

PosixNewFile::~PosixNewFile() {
  // Whatever stands at the temporary name now is no one's: the new file
  // given up, or the old file a commit moved aside.
  if (temp_present_ && unlinkat(directory_->fd(), temp_.c_str(), 0) == 0) {
    directory_->Removed(temp_);
  }
  close(fd_);
}

void PosixNewFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      RaiseErrno({directory_.get(), target_, {}}, errno, OpenMode::kWrite);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace feston
