// Running as the owner of the board: a run started by root on a board that
// another user owns gives up root before it touches the board, and a run
// started by root uses only files of the identity it took or of root that
// no other user can write. Tested by tests/platform/owner_rules_test.cc and
// tests/e2e/test_hostile_board.py.
#pragma once

#include <sys/types.h>

#include <string>

namespace feston {

/// The identity a run took, and whether its files are checked against it.
struct RunIdentity {
  bool checked = false;  // started by root: every file it uses must pass
  uid_t uid = 0;
  gid_t gid = 0;
  std::string user;       // "bbs", "uid 4242" for a user without an account, "root"
  bool switched = false;  // root gave way to the board's owner
};

/// When the process runs as root, takes the identity of the owner of the
/// board directory (the current one) for good: the supplementary groups of
/// the owner's account, its group and its user. An owner without an account
/// runs with no supplementary groups and the directory's group, or, when
/// that is the root group, the group 65534 (nogroup). A board owned by root
/// keeps root. A run that is not root keeps its identity and checks
/// nothing. Returns "" or what went wrong (a failed lookup of the owner's
/// account among it); a run must not go on after a failure.
std::string TakeBoardOwnersIdentity(RunIdentity* identity);

/// "bbs, the board's owner": what a failure line says the run ran as, or
/// "" for a run that kept its identity.
std::string ActingAs(const RunIdentity& identity);

}  // namespace feston
