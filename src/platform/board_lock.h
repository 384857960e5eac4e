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

/// Makes a new, empty file under a fresh temporary name in `directory`,
/// never through a link (O_EXCL, O_NOFOLLOW), mode 0666 less the umask, and
/// takes its lock before anyone can take it from the run. Returns the
/// descriptor and sets `*name`, or returns -1 with errno set.
int MakeLockedTemporary(HeldDirectory& directory, std::string* name);

/// A fresh temporary name for `directory`, for an old file set aside, the
/// `serial`-th of a commit; no file is made for it, and the rename to it
/// must refuse a name taken.
std::string NewTemporaryName(const HeldDirectory& directory, unsigned serial);

/// Opens the plain file `name` of `directory`, which `seen` describes (from
/// fstatat), and takes a shared lock on it, so that no sweep removes it
/// while the run keeps the descriptor, under whatever name it comes to
/// stand: an old file that a commit moves to a temporary name stays there
/// until the commit is done or put back. Returns the descriptor, or -1 when
/// the file cannot be held (not a plain file, no longer the one seen, or
/// locked by someone else); the caller goes on without.
int HoldAgainstSweeps(HeldDirectory& directory, const std::string& name, const struct stat& seen);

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
