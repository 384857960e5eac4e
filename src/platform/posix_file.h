// The real files behind the File and NewFile handles: a file open for
// reading, and a new file under a temporary name in a held directory, open
// and locked until it is committed. Tested by tests/platform/posix_file_system_test.cc.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/held_directory.h"
#include "platform/posix_errors.h"
#include "platform/services.h"

namespace feston {

/// A file open for reading; failures name `place`. Its length is what it
/// was when it was opened: an input is read once, right away.
class PosixFile : public File {
 public:
  PosixFile(int fd, FailurePlace place, std::int64_t length)
      : fd_(fd), place_(std::move(place)), length_(length) {}
  ~PosixFile() override;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  std::int64_t Length() override;
  std::size_t Read(char* buffer, std::size_t size) override;
  void Seek(std::int64_t offset) override;
  /// One call, without a seek first.
  std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t size) override;
  void Close() override;

 private:
  int fd_;
  FailurePlace place_;
  std::int64_t length_;
};

/// A new file named `temp` in `directory`, made for the entry `target`
/// there. Its descriptor is open and locked (flock) for as long as the
/// object lives, so that no sweep takes it; given up, it is removed by its
/// name in the directory it was made in.
class PosixNewFile : public NewFile {
 public:
  PosixNewFile(int fd, std::shared_ptr<HeldDirectory> directory, std::string temp,
               std::string target, std::string target_name, const struct stat& made);
  ~PosixNewFile() override;
  PosixNewFile(const PosixNewFile&) = delete;
  PosixNewFile& operator=(const PosixNewFile&) = delete;

  /// A failure while it is written is reported for the file it stands beside.
  void Write(std::string_view bytes) override;
  const std::string& target() const override { return target_name_; }

  int fd() const { return fd_; }
  /// What fstat said of it when it was made: its inode, owner and mode stay
  /// so until its commit, which only the run can change.
  const struct stat& made() const { return made_; }
  HeldDirectory& directory() const { return *directory_; }
  /// Its name while it waits.
  const std::string& temp() const { return temp_; }
  /// The entry it is for, as the caller spelled it.
  const std::string& target_entry() const { return target_; }
  /// What stands at its temporary name now: the new file (before the
  /// commit), the old one it was exchanged with, or nothing.
  void MovedAway() { temp_present_ = false; }
  void MovedBack() { temp_present_ = true; }

 private:
  int fd_;
  struct stat made_;
  std::shared_ptr<HeldDirectory> directory_;
  std::string temp_;
  std::string target_;
  std::string target_name_;
  bool temp_present_ = true;
};

}  // namespace feston
