// Where a symbolic link may lead. Tested by tests/platform/posix_links_test.cc.
#include "platform/link_policy.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "platform/posix_errors.h"

namespace feston {

namespace {

// Where the descriptor `fd` stands, as the kernel names it.
std::string WhereItIs(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t length = readlink(link, path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// Opens `entry` of `directory` following links, as O_PATH, with the
// kernel refusing a way out of the directory (EXDEV); -1 with errno set,
// ENOSYS where the kernel lacks openat2.
int OpenBeneath(int directory, const std::string& entry) {
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(syscall(SYS_openat2, directory, entry.c_str(), &how, sizeof how));
}

}  // namespace

void CheckLinkStaysIn(HeldDirectory& directory, const std::string& entry,
                      const std::vector<std::shared_ptr<HeldDirectory>>& allowed,
                      bool use_openat2) {
  // The kernel's own check first: a link that stays beneath its directory,
  // when that is one of the board's, is read.
  if (use_openat2) {
    const int fd = OpenBeneath(directory.fd(), entry);
    if (fd >= 0) {
      close(fd);
      for (const std::shared_ptr<HeldDirectory>& place : allowed) {
        if (place->Same(directory)) {
          return;
        }
      }
    } else if (errno == ENOENT || errno == ENOTDIR) {
      // A link that leads nowhere is no file to read; the probe says so.
      return;
    }
  }
  // By hand: where the file the link leads to stands, against where each of
  // the board's directories stands.
  const int fd = openat(directory.fd(), entry.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  const std::string file = WhereItIs(fd);
  close(fd);
  for (const std::shared_ptr<HeldDirectory>& place : allowed) {
    std::string inside = WhereItIs(place->fd());
    if (inside.empty()) {
      continue;
    }
    if (inside.back() != '/') {
      inside += '/';
    }
    if (file.compare(0, inside.size(), inside) == 0) {
      return;
    }
  }
  Raise(ErrBadFileName, directory.Whole(entry) + ": a symbolic link to " + file +
                            ", outside the board's directories");
}

bool FollowLinks(NameResolver& names, std::shared_ptr<HeldDirectory>* directory, std::string* entry,
                 std::string* failed, int* error) {
  struct stat info;
  for (int hop = 0; hop < 40; ++hop) {
    if (fstatat((*directory)->fd(), entry->c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(info.st_mode)) {
      break;
    }
    char pointed[PATH_MAX];
    const ssize_t length =
        readlinkat((*directory)->fd(), entry->c_str(), pointed, sizeof pointed - 1);
    if (length <= 0) {
      break;
    }
    const std::string target(pointed, static_cast<std::size_t>(length));
    const std::size_t slash = target.find_last_of('/');
    if (slash == target.size() - 1) {
      break;
    }
    if (slash != std::string::npos) {
      const std::string parent = target.substr(0, slash == 0 ? 1 : slash);
      const std::string path = parent.front() == '/' ? parent : (*directory)->PathOf(parent);
      std::shared_ptr<HeldDirectory> next = names.HoldHostDirectory(path, error);
      if (!next) {
        *failed = path;
        return false;
      }
      *directory = std::move(next);
    }
    *entry = target.substr(slash == std::string::npos ? 0 : slash + 1);
  }
  return true;
}

}  // namespace feston
