// Putting new files in the place of old ones, all of them or none: every
// new file is on the disk before the first name changes, each old file is
// exchanged with its new one in one step (so a name never stands empty), the
// old files are kept until every new one is in, and a failure on the way
// puts each old file back. Tested by tests/platform/file_commit_test.cc and
// tests/e2e/test_commit_faults.py.
#pragma once

#include <string>
#include <vector>

#include "platform/held_directory.h"
#include "platform/posix_file.h"

namespace feston {

/// One step of a commit.
struct CommitStep {
  PosixNewFile* file = nullptr;  // moves to `entry` of its directory
  HeldDirectory* directory = nullptr;
  std::string entry;  // the name it goes to, or, without a file, the one removed
};

/// Makes every step or none. A new file takes the old one's owner (where it
/// may be given) and its permission bits but the set-id ones; a link at
/// the name is replaced, never written through. Each new file is synced
/// once, and each directory once after the last name changed. Raises the
/// failure that stopped it, after putting back what it had changed. With a
/// journal, the steps are noted in it before the first name changes, so
/// that the next run can put them back when this one is killed.
void CommitSteps(const std::vector<CommitStep>& steps, class CommitJournal* journal);

/// Moves `from` of the directory `directory` to `to` only where nothing
/// stands there. A file system without RENAME_NOREPLACE gets a hard link and
/// a removal instead, which fail the same way on a name already taken.
/// Returns 0 or the errno that stopped it; on a failure `from` still stands.
int MoveToFreeName(int directory, const std::string& from, const std::string& to);

}  // namespace feston
