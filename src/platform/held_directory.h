// A directory a run holds open: reached once, then used by its descriptor
// for every look, open, new file, rename and removal in it, so that a
// rename or a link planted on the way meanwhile cannot send the run
// elsewhere. Its entries are read at most once, for the names that differ
// in letter case, and kept current by the run's own changes.
// Tested by tests/platform/posix_file_system_test.cc.
#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace feston {

/// `path` (relative to the current directory, or from the root) as a line
/// names it: from the root, so that a sysop reading a cron mail knows which
/// board it is about. The current directory is asked for only then.
std::string WholeHostPath(const std::string& path);

class HeldDirectory {
 public:
  /// Takes `fd`, opened for reading unless `readable` says it was opened
  /// only to be searched (O_PATH); `path` is how the directory was reached:
  /// "" for the current one, else a host path relative to it or from the root.
  HeldDirectory(int fd, std::string path, bool readable = true);
  ~HeldDirectory();
  HeldDirectory(const HeldDirectory&) = delete;
  HeldDirectory& operator=(const HeldDirectory&) = delete;

  /// The descriptor for the *at calls.
  int fd() const { return fd_; }
  /// How the directory was reached.
  const std::string& path() const { return path_; }
  /// The host path of `entry` in it, as it was reached.
  std::string PathOf(std::string_view entry) const;
  /// The whole path of `entry` in it, or of the directory itself with a
  /// closing "/" when `entry` is empty.
  std::string Whole(std::string_view entry = {}) const;

  /// The entry `name` means, as spelled on the disk: the exact spelling
  /// first, else a variant that differs in letter case; "" for none, and
  /// then `*error` tells whether the directory could not be searched (an
  /// errno) or the name stands for nothing (0). `*info` is what lstat says.
  /// Each entry is looked at once: the answer is kept, and so is the
  /// listing once it was read, until the run changes the entry itself.
  std::string Find(std::string_view name, struct stat* info, int* error);
  /// The entries, read on the first call.
  const std::vector<std::string>& Entries();
  /// Tells the entries read that the run made `name`, removed it, or put
  /// another file under it.
  void Added(const std::string& name) noexcept;
  void Removed(const std::string& name) noexcept;
  void Changed(const std::string& name) noexcept;

  /// A descriptor that can read the directory (an fsync needs one), opened
  /// when first asked for; -1 with errno set when it cannot be.
  int ReadableFd();
  /// Whether `other` is this directory, however each was reached.
  bool Same(HeldDirectory& other);
  /// 0 when the run may make new files in it, else the errno why not; asked
  /// of the kernel once.
  int TakesNewFiles();
  /// What fstat says of the directory, asked once; false when it fails.
  bool Info(struct stat* info);
  /// Whether its owner and mode were found fit for the run, once.
  bool owner_checked = false;

 private:
  // What lstat said of an entry: `info` when it stood there.
  struct Seen {
    bool there = false;
    struct stat info {};
  };
  // Looks at `name` on the disk and keeps the answer; false with `*error`
  // set when the directory could not be searched.
  bool LookAt(const std::string& name, Seen* seen, int* error);
  // WholeHostPath, with the current directory asked for once.
  std::string WholeOf(const std::string& path) const;

  int fd_;
  int readable_ = -1;
  std::string path_;
  std::optional<std::vector<std::string>> entries_;
  std::map<std::string, Seen> seen_;
  std::optional<struct stat> info_;
  std::optional<int> takes_new_files_;
  mutable std::optional<std::string> current_directory_;
};

/// Opens the directory `entry` of `parent` (as spelled on the disk), to be
/// reached as `path`; null with `*error` set when it cannot be opened. A
/// directory that may be searched but not read is held all the same: only
/// its case variants go unseen.
std::shared_ptr<HeldDirectory> OpenHeldDirectory(int parent_fd, const std::string& entry,
                                                 std::string path, int* error);

}  // namespace feston
