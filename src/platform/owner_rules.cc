// Whose files a run started by root may use. Tested by tests/platform/owner_rules_test.cc.
#include "platform/owner_rules.h"

#include <grp.h>
#include <pwd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace feston {

namespace {

// "mallory (uid 1000)", or "uid 4242" for a user without an account.
std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
  }
  return "uid " + std::to_string(uid);
}

// Whether the group `gid` is the identity's own and has no member but it.
bool OwnGroup(const RunIdentity& identity, gid_t gid) {
  if (gid != identity.gid) {
    return false;
  }
  std::vector<char> buffer(16384);
  struct group entry {};
  struct group* found = nullptr;
  int looked;
  while ((looked = getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (std::size_t{1} << 24)) {
    buffer.resize(buffer.size() * 2);
  }
  if (looked != 0) {
    return false;
  }
  if (found == nullptr) {
    return true;  // a group without an entry lists no members
  }
  for (char** member = found->gr_mem; *member != nullptr; ++member) {
    if (identity.user != *member) {
      return false;
    }
  }
  return true;
}

std::string Mode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::string WhyNotTrusted(const RunIdentity& identity, const struct stat& info) {
  if (!identity.checked) {
    return "";
  }
  const std::string rule = "; started by root, feston uses only what belongs to " +
                           (identity.uid == 0 ? std::string() : identity.user + " or ") +
                           "root and no other user can write";
  if (info.st_uid != identity.uid && info.st_uid != 0) {
    return "belongs to " + UserName(info.st_uid) + ", mode " + Mode(info.st_mode) + rule;
  }
  // A link's own mode means nothing; what it leads to is looked at itself.
  if (S_ISLNK(info.st_mode)) {
    return "";
  }
  if ((info.st_mode & S_IWOTH) != 0 ||
      ((info.st_mode & S_IWGRP) != 0 && !OwnGroup(identity, info.st_gid))) {
    return "mode " + Mode(info.st_mode) + " lets other users write it (it belongs to " +
           UserName(info.st_uid) + ", group " + std::to_string(info.st_gid) + ")" + rule;
  }
  return "";
}

}  // namespace feston
