// Whose files a run started by root may use: those of the identity it took
// or of root, that no other user can write. Anything else could be another
// user's way to have root (or the board's owner) write what that user chose
// where that user chose. Tested by tests/platform/owner_rules_test.cc.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/board_identity.h"

namespace feston {

/// "" when a run of `identity` may use what `info` describes, else what is
/// wrong with it, for a line that begins with its path: "belongs to mallory
/// (uid 1000), mode 0644, ...". A run that is not checked may use anything.
/// Another user can write it when its mode lets others write, or its group
/// write and the group is not the identity's own group with no other member.
std::string WhyNotTrusted(const RunIdentity& identity, const struct stat& info);

}  // namespace feston
