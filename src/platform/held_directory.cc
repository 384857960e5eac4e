// A directory a run holds open. Tested by tests/platform/posix_file_system_test.cc.
#include "platform/held_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>

#include "platform/dos_names.h"

namespace feston {

namespace {

bool FromRoot(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

// `path`, relative to the directory `current`, from the root; as typed when
// the current directory could not be had (null).
std::string Joined(const std::string* current, const std::string& path) {
  if (current == nullptr) {
    return path.empty() ? "." : path;
  }
  std::string_view rest = path;
  while (rest.substr(0, 2) == "./") {
    rest.remove_prefix(2);
  }
  std::string whole = *current;
  if (rest.empty() || rest == ".") {
    return whole;
  }
  if (whole.back() != '/') {
    whole += '/';
  }
  return whole + std::string(rest);
}

std::optional<std::string> CurrentDirectory() {
  char directory[PATH_MAX];
  if (getcwd(directory, sizeof directory) == nullptr) {
    return std::nullopt;
  }
  return std::string(directory);
}

}  // namespace

std::string WholeHostPath(const std::string& path) {
  if (FromRoot(path)) {
    return path;
  }
  const std::optional<std::string> current = CurrentDirectory();
  return Joined(current ? &*current : nullptr, path);
}

HeldDirectory::HeldDirectory(int fd, std::string path, bool readable)
    : fd_(fd), readable_(readable ? fd : -1), path_(std::move(path)) {}

HeldDirectory::~HeldDirectory() {
  if (readable_ >= 0 && readable_ != fd_) {
    close(readable_);
  }
  close(fd_);
}

std::string HeldDirectory::PathOf(std::string_view entry) const {
  if (path_.empty()) {
    return std::string(entry);
  }
  std::string path = path_;
  if (path.back() != '/') {
    path += '/';
  }
  return path + std::string(entry);
}

std::string HeldDirectory::WholeOf(const std::string& path) const {
  if (FromRoot(path)) {
    return path;
  }
  // The directory was reached from the current directory of that time, and
  // every line of a run names it alike: the kernel is asked once.
  if (!current_directory_) {
    current_directory_ = CurrentDirectory();
  }
  return Joined(current_directory_ ? &*current_directory_ : nullptr, path);
}

std::string HeldDirectory::Whole(std::string_view entry) const {
  if (!entry.empty()) {
    return WholeOf(PathOf(entry));
  }
  std::string whole = WholeOf(path_);
  if (whole.back() != '/') {
    whole += '/';
  }
  return whole;
}

bool HeldDirectory::LookAt(const std::string& name, Seen* seen, int* error) {
  auto kept = seen_.find(name);
  if (kept != seen_.end()) {
    *seen = kept->second;
    return true;
  }
  seen->there = fstatat(fd_, name.c_str(), &seen->info, AT_SYMLINK_NOFOLLOW) == 0;
  if (!seen->there && errno != ENOENT) {
    *error = errno;
    return false;
  }
  try {
    seen_[name] = *seen;
  } catch (const std::bad_alloc&) {
    // Not kept: looked at again when next asked.
  }
  return true;
}

std::string HeldDirectory::Find(std::string_view name, struct stat* info, int* error) {
  *error = 0;
  // No directory holds such a name, and the listing would say only that.
  if (name.size() > NAME_MAX) {
    *error = ENAMETOOLONG;
    return "";
  }
  const std::string exact(name);
  Seen seen;
  // Once the entries are read, a name that is not among them stands for
  // nothing, and needs no look of its own.
  const bool listed = entries_.has_value();
  std::string spelled = listed ? ChooseSpelling(*entries_, name) : exact;
  if (spelled.empty()) {
    return "";
  }
  if (!LookAt(spelled, &seen, error)) {
    return "";
  }
  if (!seen.there && !listed) {
    spelled = ChooseSpelling(Entries(), name);
    if (spelled.empty() || spelled == exact || !LookAt(spelled, &seen, error)) {
      return "";
    }
  }
  if (!seen.there) {
    // Gone since the listing was read, by another run's hand.
    return "";
  }
  *info = seen.info;
  return spelled;
}

const std::vector<std::string>& HeldDirectory::Entries() {
  if (entries_) {
    return *entries_;
  }
  entries_.emplace();
  const int fd = ReadableFd();
  if (fd < 0) {
    // Searched but not read: only exact spellings are found.
    return *entries_;
  }
  // The descriptor is read once, from its start, for the whole run.
  alignas(8) char buffer[32768];
  for (;;) {
    const ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") {
        entries_->emplace_back(name);
      }
      at += entry->d_reclen;
    }
  }
  std::sort(entries_->begin(), entries_->end());
  return *entries_;
}

void HeldDirectory::Added(const std::string& name) noexcept {
  seen_.erase(name);
  if (!entries_) {
    return;
  }
  // It runs while a commit is put back on the way to a failure report, and
  // so must not raise: without room for the name, the entries are read
  // again when next needed.
  try {
    auto at = std::lower_bound(entries_->begin(), entries_->end(), name);
    if (at == entries_->end() || *at != name) {
      entries_->insert(at, name);
    }
  } catch (const std::bad_alloc&) {
    entries_.reset();
  }
}

void HeldDirectory::Removed(const std::string& name) noexcept {
  seen_.erase(name);
  if (entries_) {
    auto at = std::lower_bound(entries_->begin(), entries_->end(), name);
    if (at != entries_->end() && *at == name) {
      entries_->erase(at);
    }
  }
}

void HeldDirectory::Changed(const std::string& name) noexcept {
  seen_.erase(name);
}

int HeldDirectory::ReadableFd() {
  if (readable_ < 0) {
    readable_ = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  return readable_;
}

bool HeldDirectory::Info(struct stat* info) {
  if (!info_) {
    struct stat now;
    if (fstat(fd_, &now) != 0) {
      return false;
    }
    info_ = now;
  }
  *info = *info_;
  return true;
}

bool HeldDirectory::Same(HeldDirectory& other) {
  struct stat one;
  struct stat two;
  return Info(&one) && other.Info(&two) && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

int HeldDirectory::TakesNewFiles() {
  if (!takes_new_files_) {
    // The effective ids decide, as they do for the calls that make and
    // rename files.
    takes_new_files_ = faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
  }
  return *takes_new_files_;
}

std::shared_ptr<HeldDirectory> OpenHeldDirectory(int parent_fd, const std::string& entry,
                                                 std::string path, int* error) {
  bool readable = true;
  int fd = openat(parent_fd, entry.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = openat(parent_fd, entry.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    *error = errno;
    return nullptr;
  }
  *error = 0;
  return std::make_shared<HeldDirectory>(fd, std::move(path), readable);
}

}  // namespace feston
