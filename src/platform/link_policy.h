// Where a symbolic link may lead: a screen read through a link must stay
// among the board's own directories, and a settings file kept as a link is
// replaced where the link leads. Both are decided by descriptor, the first
// by the kernel itself (openat2 with RESOLVE_BENEATH) where it can, by hand
// where it cannot. Tested by tests/platform/posix_links_test.cc.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/held_directory.h"
#include "platform/name_resolver.h"

namespace feston {

/// Raises 64 when the link `entry` of `directory` leads to a file outside
/// every one of `allowed`. A link that leads nowhere passes: there is
/// nothing to read. `use_openat2` false takes the way by hand alone.
void CheckLinkStaysIn(HeldDirectory& directory, const std::string& entry,
                      const std::vector<std::shared_ptr<HeldDirectory>>& allowed, bool use_openat2);

/// Follows the links at `*entry` of `*directory` to the file at their end,
/// or to where a link that leads nowhere yet would make it: `*directory`
/// and `*entry` become that file's directory and name. The paths in a link
/// are the host's, taken as they are. False when a link leads into a
/// directory that cannot be opened, whose host path and errno `*failed`
/// and `*error` then give.
bool FollowLinks(NameResolver& names, std::shared_ptr<HeldDirectory>* directory, std::string* entry,
                 std::string* failed, int* error);

}  // namespace feston
