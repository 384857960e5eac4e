// Running as the owner of the board. Tested by tests/e2e/test_hostile_board.py.
#include "platform/board_identity.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace feston {

namespace {

// The group of an owner without an account whose directory is the root
// group's: the one Debian calls nogroup.
constexpr gid_t kNoGroup = 65534;

std::string Because(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

}  // namespace

std::string TakeBoardOwnersIdentity(RunIdentity* identity) {
  *identity = RunIdentity{};
  if (geteuid() != 0) {
    return "";
  }
  struct stat board;
  if (stat(".", &board) != 0) {
    return Because("the board directory", errno);
  }
  identity->checked = true;
  if (board.st_uid == 0) {
    identity->uid = 0;
    identity->gid = getegid();
    identity->user = "root";
    return "";
  }
  const uid_t uid = board.st_uid;
  gid_t gid = board.st_gid;
  // The account's groups, as a login of that user would have them. A lookup
  // that fails is no answer: it must not pass for a user without an account.
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  int looked;
  while ((looked = getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (std::size_t{1} << 24)) {
    buffer.resize(buffer.size() * 2);
  }
  if (looked != 0) {
    return Because(
        "the account of the board's owner (uid " + std::to_string(uid) + ") cannot be looked up",
        looked);
  }
  std::string user = "uid " + std::to_string(uid);
  if (found != nullptr) {
    user = found->pw_name;
    gid = found->pw_gid;
    if (initgroups(found->pw_name, gid) != 0) {
      return Because("the groups of the board's owner", errno);
    }
  } else {
    // No account, no groups of its own; the root group is never taken.
    if (gid == 0) {
      gid = kNoGroup;
    }
    if (setgroups(0, nullptr) != 0) {
      return Because("the groups of the board's owner", errno);
    }
  }
  // The group first: once the user is set, the group can no longer be.
  if (setresgid(gid, gid, gid) != 0) {
    return Because("the group of the board's owner", errno);
  }
  if (setresuid(uid, uid, uid) != 0) {
    return Because("the identity of the board's owner", errno);
  }
  // Root must be gone for good, saved ids included.
  if (setuid(0) == 0 || seteuid(0) == 0 || geteuid() != uid || getegid() != gid) {
    return "root could still be regained after taking the board owner's identity";
  }
  identity->uid = uid;
  identity->gid = gid;
  identity->user = user;
  identity->switched = true;
  return "";
}

std::string ActingAs(const RunIdentity& identity) {
  return identity.switched ? identity.user + ", the board's owner" : std::string();
}

}  // namespace feston
