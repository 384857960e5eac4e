// Putting new files in the place of old ones, all of them or none.
// Tested by tests/platform/file_commit_test.cc and tests/e2e/test_commit_faults.py.
#include "platform/file_commit.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "platform/board_lock.h"
#include "platform/commit_journal.h"
#include "platform/posix_errors.h"

namespace feston {

namespace {

// How a step changed its name, so that it can be put back.
enum class Done {
  kNothing,
  kExchanged,   // the old file stands at the new file's temporary name
  kLinked,      // the old file was linked to `aside`, then the new one renamed over it
  kCreated,     // the name stood for nothing; the new file moved there
  kMovedAside,  // the removed file stands at `aside`
};

struct Made {
  Done done = Done::kNothing;
  std::string aside;
};

// The old files, each held against the sweeps of other runs (another
// board's, in a directory the two share) while it stands at a temporary
// name, so that it is there to be put back until the commit is done.
class HeldOldFiles {
 public:
  HeldOldFiles() = default;
  HeldOldFiles(const HeldOldFiles&) = delete;
  HeldOldFiles& operator=(const HeldOldFiles&) = delete;
  ~HeldOldFiles() {
    for (int fd : fds_) {
      close(fd);
    }
  }
  OldFile LookAndHold(HeldDirectory& directory, const std::string& entry) {
    OldFile old = LookAndHoldAgainstSweeps(directory, entry);
    if (old.fd >= 0) {
      fds_.push_back(old.fd);
    }
    return old;
  }

 private:
  std::vector<int> fds_;
};

// Some file systems cannot sync a directory, or a file opened this way
// (EINVAL, ENOTSUP); their data is as durable as they make it.
bool SyncFailed(int fd) {
  return fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP;
}

}  // namespace

int MoveToFreeName(int directory, const std::string& from, const std::string& to) {
  if (renameat2(directory, from.c_str(), directory, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return errno;
  }
  if (linkat(directory, from.c_str(), directory, to.c_str(), 0) != 0) {
    return errno;
  }
  if (unlinkat(directory, from.c_str(), 0) != 0) {
    const int error = errno;
    (void)unlinkat(directory, to.c_str(), 0);
    return error;
  }
  return 0;
}

namespace {

// Gives the new file the old one's owner and permission bits; raises as a
// change of the target would. A screen is never a program: the set-id bits
// belonged to the old bytes, not to the name.
void TakeOldOwnerAndMode(const CommitStep& step, const struct stat& old, const struct stat& info) {
  const int fd = step.file->fd();
  const FailurePlace place{step.directory, step.entry, {}};
  if (old.st_uid != info.st_uid || old.st_gid != info.st_gid) {
    (void)fchown(fd, old.st_uid, old.st_gid);
  }
  const mode_t mode = old.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
  if ((info.st_mode & 07777) != mode && fchmod(fd, mode) != 0) {
    RaiseErrno(place, errno, OpenMode::kWrite);
  }
}

// Removes an old file set aside, once the commit is done.
void Discard(const CommitStep& step, const Made& made) {
  if (!made.aside.empty() && unlinkat(step.directory->fd(), made.aside.c_str(), 0) == 0) {
    step.directory->Removed(made.aside);
  }
}

// Changes the name of one step; returns 0 or the errno that stopped it.
int Switch(const CommitStep& step, bool old_file, Made* made) {
  HeldDirectory& directory = *step.directory;
  const int dir = directory.fd();
  const char* entry = step.entry.c_str();
  if (step.file == nullptr) {
    // Set aside under the name chosen for it before the journal was
    // written; a name someone took meanwhile is refused, not replaced.
    if (const int error = MoveToFreeName(dir, step.entry, made->aside); error != 0) {
      made->aside.clear();
      return error;
    }
    directory.Removed(step.entry);
    directory.Added(made->aside);
    made->done = Done::kMovedAside;
    return 0;
  }
  const char* temp = step.file->temp().c_str();
  if (!old_file) {
    const int error = MoveToFreeName(dir, step.file->temp(), step.entry);
    if (error == 0) {
      directory.Removed(step.file->temp());
      directory.Added(step.entry);
      step.file->MovedAway();
      made->done = Done::kCreated;
      return 0;
    }
    if (error != EEXIST) {
      return error;
    }
    // Someone made the name meanwhile, or the file system cannot refuse to
    // replace: it is exchanged like any old file.
  }
  if (renameat2(dir, temp, dir, entry, RENAME_EXCHANGE) == 0) {
    directory.Changed(step.entry);
    directory.Changed(step.file->temp());
    made->done = Done::kExchanged;
    return 0;
  }
  if (errno == ENOENT && !old_file) {
    return errno;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return errno;
  }
  // Without exchanges, the old file keeps a second name until the commit
  // is done, and the new one goes over it in one rename. The second name
  // follows from the temporary's, which the journal notes: a run killed in
  // between leaves the old file where the next run looks for it.
  made->aside = SecondNameFor(step.file->temp());
  const char* aside = made->aside.c_str();
  if (linkat(dir, entry, dir, aside, 0) == 0) {
    directory.Added(made->aside);
  } else if (errno == ENOENT) {
    made->aside.clear();
  } else {
    const int error = errno;
    made->aside.clear();
    return error;
  }
  if (renameat(dir, temp, dir, entry) != 0) {
    const int error = errno;
    Discard(step, *made);
    made->aside.clear();
    return error;
  }
  directory.Removed(step.file->temp());
  directory.Added(step.entry);
  step.file->MovedAway();
  made->done = Done::kLinked;
  return 0;
}

// Puts one step back; never raises: it runs on the way to a failure report.
void PutBack(const CommitStep& step, Made& made) {
  HeldDirectory& directory = *step.directory;
  const int dir = directory.fd();
  const char* entry = step.entry.c_str();
  switch (made.done) {
    case Done::kNothing:
      break;
    case Done::kExchanged:
      (void)renameat2(dir, step.file->temp().c_str(), dir, entry, RENAME_EXCHANGE);
      directory.Changed(step.entry);
      directory.Changed(step.file->temp());
      break;
    case Done::kCreated:
      if (MoveToFreeName(dir, step.entry, step.file->temp()) == 0) {
        directory.Removed(step.entry);
        directory.Added(step.file->temp());
        step.file->MovedBack();
      }
      break;
    case Done::kLinked:
    case Done::kMovedAside:
      if (renameat(dir, made.aside.c_str(), dir, entry) == 0) {
        directory.Removed(made.aside);
        directory.Added(step.entry);
        made.aside.clear();
      }
      break;
  }
  made.done = Done::kNothing;
}

// Changes every name, and syncs each directory once after its last change,
// so that the new names reach the disk before the run goes on. Raises the
// first failure; the caller puts back what was changed.
void SwitchAll(const std::vector<CommitStep>& steps, const std::vector<bool>& old_file,
               std::vector<Made>& made) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].file == nullptr && !old_file[i]) {
      continue;
    }
    if (const int error = Switch(steps[i], old_file[i], &made[i])) {
      RaiseErrno({steps[i].directory, steps[i].entry, {}}, error, OpenMode::kWrite);
    }
  }
  std::vector<HeldDirectory*> synced;
  for (const CommitStep& step : steps) {
    HeldDirectory* directory = step.directory;
    if (std::find(synced.begin(), synced.end(), directory) != synced.end()) {
      continue;
    }
    synced.push_back(directory);
    const int fd = directory->ReadableFd();
    if ((fd >= 0 && SyncFailed(fd)) || (fd < 0 && errno != EACCES)) {
      RaiseErrno({directory, {}, directory->path()}, errno, OpenMode::kWrite);
    }
  }
}

}  // namespace

void CommitSteps(const std::vector<CommitStep>& steps, CommitJournal* journal) {
  // What stands at each name now, and every new file on the disk before the
  // first name changes: after a power cut a name never points at an empty
  // file. Nothing has changed yet when one of these fails.
  std::vector<bool> old_file(steps.size(), false);
  std::vector<Made> made(steps.size());
  std::vector<JournalStep> noted;
  HeldOldFiles held;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const CommitStep& step = steps[i];
    const FailurePlace place{step.directory, step.entry, {}};
    const OldFile found = held.LookAndHold(*step.directory, step.entry);
    if (found.error != 0) {
      RaiseErrno(place, found.error, OpenMode::kWrite);
    }
    const struct stat& old = found.seen;
    const bool there = found.there;
    if (there && S_ISDIR(old.st_mode)) {
      RaiseAt(place, ErrAccessDenied, EISDIR);
    }
    old_file[i] = there;
    if (step.file == nullptr) {
      continue;
    }
    // A link at the name is replaced by the new file; what it led to lends
    // the new file nothing.
    const struct stat& info = step.file->made();
    if (there && S_ISREG(old.st_mode)) {
      TakeOldOwnerAndMode(step, old, info);
    }
    if (SyncFailed(step.file->fd())) {
      RaiseErrno(place, errno, OpenMode::kWrite);
    }
    noted.push_back({step.directory->path(), step.entry, step.file->temp(), info.st_ino});
  }
  // A file that goes is set aside under a name chosen for it now.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const CommitStep& step = steps[i];
    if (step.file != nullptr || !old_file[i]) {
      continue;
    }
    made[i].aside = NewTemporaryName(*step.directory, static_cast<unsigned>(i));
    noted.push_back({step.directory->path(), step.entry, made[i].aside, 0});
  }
  // A run killed from here on leaves the journal, and the next run puts
  // back what this one changed.
  if (journal != nullptr) {
    journal->Begin(noted);
  }
  struct JournalEnd {
    CommitJournal* journal;
    ~JournalEnd() {
      if (journal != nullptr) {
        journal->End();
      }
    }
  } journal_end{journal};
  const auto put_back = [&] {
    for (std::size_t i = steps.size(); i-- > 0;) {
      PutBack(steps[i], made[i]);
    }
  };
  try {
    SwitchAll(steps, old_file, made);
  } catch (...) {
    // Out of memory half way (a name of the set-aside files), or a failure:
    // either way no name is left changed.
    put_back();
    throw;
  }
  if (journal != nullptr) {
    journal->End();
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Discard(steps[i], made[i]);
  }
}

}  // namespace feston
