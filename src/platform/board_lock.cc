// The board's lock and the run's temporaries. Tested by
// tests/platform/posix_file_system_test.cc and tests/e2e/test_one_run_at_a_time.py.
#include "platform/board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "platform/posix_errors.h"

namespace feston {

namespace {

constexpr char kTemporaryPrefix[] = ".feston-";
constexpr char kTemporarySuffix[] = ".tmp";

// A short random-looking tag for temporary names, from the clock and where
// the run keeps the directory (which differs from run to run); O_EXCL makes
// it unique.
std::string TemporaryTag(const HeldDirectory& directory, unsigned attempt) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long long seed =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&directory)) << 16) ^
      (attempt * 0x9E3779B97F4A7C15ULL);
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    tag += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
  }
  return tag;
}

// `text` about the board in `board`, naming it.
std::string AboutTheBoard(const HeldDirectory& board, const std::string& text) {
  std::string whole = board.Whole();
  if (whole.size() > 1) {
    whole.pop_back();
  }
  return whole + ": " + text;
}

// Standard error, for what the console is no place for: the console may be
// a log file that nobody reads while a run waits.
void SayOnStandardError(const std::string& text) {
  const std::string line = "feston: " + text + "\n";
  (void)write(STDERR_FILENO, line.data(), line.size());
}

// "1 second", "60 seconds": how long a run waited for the lock.
std::string HeldFor(std::chrono::milliseconds wait) {
  const long seconds =
      static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// How long a run waits for the board's lock: FESTON_LOCK_WAIT seconds, a
// whole number, or else a minute.
std::chrono::milliseconds LockWait() {
  constexpr long kDefaultSeconds = 60;
  const char* text = std::getenv("FESTON_LOCK_WAIT");
  long seconds = kDefaultSeconds;
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (*end == '\0' && errno == 0 && value >= 0 && value <= 24L * 3600) {
      seconds = value;
    }
  }
  return std::chrono::seconds(seconds);
}

class DirectoryLock : public BoardLock {
 public:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  ~DirectoryLock() override { (void)flock(fd_, LOCK_UN); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_;
};

// Opens a temporary that a killed run may have left, to ask for its lock:
// for reading, or for writing when its mode allows that alone. Neither
// empties nor follows anything, and a pipe does not hold the run up.
int OpenToAskForTheLock(HeldDirectory& directory, const std::string& name) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = openat(directory.fd(), name.c_str(), O_RDONLY | kFlags);
  if (fd < 0 && errno == EACCES) {
    fd = openat(directory.fd(), name.c_str(), O_WRONLY | kFlags);
  }
  return fd;
}

// Whether the file open as `fd` still has a name. A new temporary has one
// name only, which no one but a sweep removes.
bool StillNamed(int fd, struct stat* info) {
  return fstat(fd, info) == 0 && info->st_nlink > 0;
}

// Whether `name` in `directory` is still the file open as `fd`.
bool StillStandsFor(HeldDirectory& directory, const std::string& name, int fd) {
  struct stat open_file;
  struct stat now;
  return fstat(fd, &open_file) == 0 &&
         fstatat(directory.fd(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == open_file.st_dev && now.st_ino == open_file.st_ino;
}

}  // namespace

OldFile LookAndHoldAgainstSweeps(HeldDirectory& directory, const std::string& name) {
  OldFile old;
  // Opened first, then looked at by descriptor: what is held is what was
  // seen, with no moment between for the name to change.
  const int fd = OpenToAskForTheLock(directory, name);
  if (fd >= 0) {
    if (fstat(fd, &old.seen) != 0) {
      old.error = errno;
      close(fd);
      return old;
    }
    old.there = true;
    if (S_ISREG(old.seen.st_mode) && flock(fd, LOCK_SH | LOCK_NB) == 0) {
      old.fd = fd;
    } else {
      close(fd);
    }
    return old;
  }
  if (errno == ENOENT) {
    return old;
  }
  // A link, which is not followed, or a file the run may not open: only
  // looked at.
  if (fstatat(directory.fd(), name.c_str(), &old.seen, AT_SYMLINK_NOFOLLOW) == 0) {
    old.there = true;
  } else if (errno != ENOENT) {
    old.error = errno;
  }
  return old;
}

bool IsTemporaryName(std::string_view name) {
  const std::string_view prefix = kTemporaryPrefix;
  const std::string_view suffix = kTemporarySuffix;
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix) {
    return false;
  }
  for (char ch : name.substr(prefix.size(), name.size() - prefix.size() - suffix.size())) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) {
      return false;
    }
  }
  return true;
}

std::string SecondNameFor(const std::string& temp) {
  const std::string_view suffix = kTemporarySuffix;
  return temp.substr(0, temp.size() - suffix.size()) + "o" + std::string(suffix);
}

std::string NewTemporaryName(const HeldDirectory& directory, unsigned serial) {
  return kTemporaryPrefix + TemporaryTag(directory, 1000 + serial) + kTemporarySuffix;
}

int MakeLockedTemporary(HeldDirectory& directory, std::string* name, struct stat* info) {
  struct stat ignored;
  if (info == nullptr) {
    info = &ignored;
  }
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        kTemporaryPrefix + TemporaryTag(directory, attempt) + kTemporarySuffix;
    const int fd = openat(directory.fd(), candidate.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) {
        continue;
      }
      return -1;
    }
    directory.Added(candidate);
    // The lock tells a sweep that this file is in use, by another board's
    // run too when the two share a directory; it goes with the process,
    // however that ends. A sweep that opened the file in the moment before
    // holds it now and will remove it, or has removed it already and let
    // go: either way the run takes another name.
    if ((flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && StillNamed(fd, info)) {
      *name = candidate;
      return fd;
    }
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

std::unique_ptr<BoardLock> LockBoardDirectory(HeldDirectory& board) {
  // The run's own descriptor of the directory: no other run shares it.
  const int fd = board.fd();
  auto lock = std::make_unique<DirectoryLock>(fd);
  const auto start = std::chrono::steady_clock::now();
  const std::chrono::milliseconds wait = LockWait();
  constexpr std::chrono::seconds kQuietWait(1);
  bool said = false;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return lock;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks (some network mounts) runs unlocked, as
      // it always has.
      return lock;
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited >= wait) {
      Raise(ErrWriteProtected,
            AboutTheBoard(board, "another run of feston has held this board for " + HeldFor(wait) +
                                     "; giving up"));
    }
    if (!said && waited >= kQuietWait) {
      SayOnStandardError(
          AboutTheBoard(board, "waiting for another run of feston on this board to end"));
      said = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void SweepTemporaries(HeldDirectory& directory) {
  std::vector<std::string> candidates;
  for (const std::string& name : directory.Entries()) {
    if (IsTemporaryName(name)) {
      candidates.push_back(name);
    }
  }
  for (const std::string& name : candidates) {
    // Only plain files are opened: opening a device or a pipe can do
    // something of its own.
    struct stat entry;
    if (fstatat(directory.fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(entry.st_mode)) {
      continue;
    }
    const int fd = OpenToAskForTheLock(directory, name);
    if (fd < 0) {
      continue;
    }
    struct stat held;
    // A run that still writes the file, or keeps an old file there for its
    // commit, holds its lock. The name must still be the file whose lock
    // was taken.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        StillStandsFor(directory, name, fd) && unlinkat(directory.fd(), name.c_str(), 0) == 0) {
      directory.Removed(name);
    }
    close(fd);
  }
}

}  // namespace feston
