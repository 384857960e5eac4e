// What a commit of several files is about to do, noted in the board
// directory before the first name changes and removed once the commit is
// done or put back: a run killed half way through a commit leaves it, and
// the next run on the board puts the old files back before anything else.
// Tested by tests/platform/file_commit_test.cc and tests/e2e/test_commit_faults.py.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/held_directory.h"
#include "platform/name_resolver.h"

namespace feston {

/// One step as the journal notes it.
struct JournalStep {
  std::string directory;  // the host path of its directory, as it was reached
  std::string entry;      // the name that changes
  std::string aside;      // where the old file goes: the new file's temporary name, or
                          // the name a removed file is set aside under
  ino_t new_file = 0;     // the new file's inode; 0 for a removal
};

/// The journal of one commit in the board directory.
class CommitJournal {
 public:
  explicit CommitJournal(HeldDirectory& board) : board_(board) {}
  /// Notes `steps` and puts them on the disk; false when the board
  /// directory takes no file (read-only), and the commit goes on without.
  bool Begin(const std::vector<JournalStep>& steps);
  /// The commit is done, or was put back.
  void End();

 private:
  HeldDirectory& board_;
  bool begun_ = false;
};

/// Puts back what a commit noted in the journal of `board` had changed when
/// its run was killed: each new file that took its name gives it back to
/// the old file, each removed file comes back. Then the journal goes. Call
/// it holding the board's lock. Never raises: what cannot be put back stays.
void PutBackKilledCommit(HeldDirectory& board, NameResolver& names);

}  // namespace feston
