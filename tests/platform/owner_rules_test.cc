// Tests of whose files a run started by root may use.
#include "platform/owner_rules.h"

#include <grp.h>
#include <gtest/gtest.h>

#include <string>

namespace feston {
namespace {

struct stat Info(uid_t uid, gid_t gid, mode_t mode) {
  struct stat info {};
  info.st_uid = uid;
  info.st_gid = gid;
  info.st_mode = mode;
  return info;
}

// A group no user of this system has: its member list is empty.
gid_t UnusedGroup() {
  gid_t gid = 61000;
  while (getgrgid(gid) != nullptr) {
    ++gid;
  }
  return gid;
}

TEST(WhyNotTrusted, OwnerAndWritersDecide) {
  RunIdentity bbs;
  bbs.checked = true;
  bbs.uid = 4242;
  bbs.gid = 61000;
  bbs.user = "bbs";
  const gid_t other_group = 1;
  struct Case {
    struct stat info;
    bool trusted;
    const char* why;
  };
  const Case kCases[] = {
      {Info(4242, other_group, S_IFREG | 0644), true, "the owner's"},
      {Info(0, 0, S_IFREG | 0644), true, "root's"},
      {Info(0, 0, S_IFDIR | 0755), true, "a directory of root's"},
      {Info(1000, other_group, S_IFREG | 0644), false, "another user's"},
      {Info(1000, other_group, S_IFREG | 0600), false, "another user's, even unreadable"},
      {Info(4242, other_group, S_IFREG | 0666), false, "writable by all"},
      {Info(4242, other_group, S_IFDIR | 01777), false, "a directory anyone may add to"},
      {Info(4242, other_group, S_IFREG | 0664), false, "writable by a group of others"},
      {Info(4242, 1000, S_IFLNK | 0777), true, "a link of the owner's: its mode means nothing"},
      {Info(1000, other_group, S_IFLNK | 0777), false, "a link of another user's"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.trusted, WhyNotTrusted(bbs, c.info).empty()) << WhyNotTrusted(bbs, c.info);
  }
  // Writable by the group that is the owner's own, and no one else's.
  bbs.gid = UnusedGroup();
  EXPECT_EQ("", WhyNotTrusted(bbs, Info(4242, bbs.gid, S_IFREG | 0664)));
  // A run that was not started by root checks nothing.
  RunIdentity own;
  EXPECT_EQ("", WhyNotTrusted(own, Info(1000, other_group, S_IFREG | 0666)));
}

TEST(WhyNotTrusted, SaysWhoseAndTheMode) {
  RunIdentity root;
  root.checked = true;
  root.user = "root";
  EXPECT_EQ(
      "belongs to uid 4243, mode 0640; started by root, feston uses only what belongs to root "
      "and no other user can write",
      WhyNotTrusted(root, Info(4243, 0, S_IFREG | 0640)));
}

}  // namespace
}  // namespace feston
