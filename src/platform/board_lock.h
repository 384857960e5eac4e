// The board's lock and the run's temporaries: one run at a time holds a
// board, a new file is locked by its run from the moment it is made, and
// the sweep removes only the temporaries whose runs are gone.
// Tested by tests/platform/posix_file_system_test.cc and
// tests/e2e/test_one_run_at_a_time.py.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/held_directory.h"
#include "platform/services.h"

namespace feston {

/// Whether `name` is one of our temporary names: ".feston-", letters and
/// digits, ".tmp".
bool IsTemporaryName(std::string_view name);

/// The second name an old file takes, beside the new file's temporary
/// `temp`, where a file system cannot exchange two names: derived from it,
/// so that a journal that notes `temp` finds it too.
std::string SecondNameFor(const std::string& temp);

/// Makes a new, empty file under a fresh temporary name in `directory`,
/// never through a link (O_EXCL, O_NOFOLLOW), mode 0666 less the umask, and
/// takes its lock before anyone can take it from the run. Returns the
/// descriptor and sets `*name` (and `*info` to what fstat said of the new
/// file, when given), or returns -1 with errno set.
int MakeLockedTemporary(HeldDirectory& directory, std::string* name, struct stat* info = nullptr);

/// A fresh temporary name for `directory`, for an old file set aside, the
/// `serial`-th of a commit; no file is made for it, and the rename to it
/// must refuse a name taken.
std::string NewTemporaryName(const HeldDirectory& directory, unsigned serial);

/// What stands at a name a commit changes, and its hold.
struct OldFile {
  bool there = false;   // anything, a link included
  struct stat seen {};  // what it is (a link itself, not what it leads to)
  int fd = -1;          // the plain file, held; -1 when nothing is held
  int error = 0;        // why it could not be looked at; 0 when it could
};

/// Looks at `name` of `directory` and, when it is a plain file, keeps it
/// open with a shared lock, so that no sweep removes it while the run keeps
/// the descriptor, under whatever name it comes to stand: an old file that a
/// commit moves to a temporary name stays there until the commit is done or
/// put back. A plain file locked by someone else is not held; the caller
/// goes on without.
OldFile LookAndHoldAgainstSweeps(HeldDirectory& directory, const std::string& name);

/// Takes the lock of the board `board` on its descriptor, waiting while
/// another run holds it for FESTON_LOCK_WAIT seconds (60 without it);
/// raises 70 when the wait runs out. Standard error says why a run waits
/// and why it gives up. The lock goes with the object, or with the run.
std::unique_ptr<BoardLock> LockBoardDirectory(HeldDirectory& board);

/// Removes the temporaries in `directory` that no live run holds, whatever
/// their mode; never a directory, a link, a pipe or a file someone else's
/// run still writes. Never raises: what cannot be removed stays.
void SweepTemporaries(HeldDirectory& directory);

}  // namespace feston
