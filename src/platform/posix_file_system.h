// The real file system behind DOS-style names: each directory a name passes
// through is opened once and held, and every look, open, new file, rename
// and removal is made relative to it. Its probes, which only look, are in
// posix_probes.cc. Tested by
// tests/platform/posix_file_system_test.cc and tests/platform/posix_links_test.cc.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/board_identity.h"
#include "platform/held_directory.h"
#include "platform/name_resolver.h"
#include "platform/posix_errors.h"
#include "platform/services.h"

namespace feston {

/// The host's files under DOS-style names. "\" and "/" separate directories,
/// a name starting with one is taken from the root, and "X:" stands for the
/// directory in FESTON_DRIVE_X (68 without one); a relative name starts in
/// the current directory as it is when the first one is used. Each part of
/// an existing name is found ignoring ASCII letter case, the exact spelling
/// first; a new file is created as spelled. Each directory is held from the
/// first name that passes through it to the end of the run, and its entries
/// are read at most once. Files are opened close-on-exec, new ones with mode
/// 0666 less the umask, under a temporary name (O_EXCL, O_NOFOLLOW) and
/// locked (flock) until their commit; nothing is written, truncated,
/// chmodded or chowned through a symbolic link.
class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem();
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  using FileSystem::Commit;
  using FileSystem::CreateFor;
  std::unique_ptr<File> Open(std::string_view name) override;
  FileEntry Look(std::string_view name) override;
  std::unique_ptr<NewFile> CreateFor(std::string_view name, AtALink link) override;
  /// All or none: see platform/file_commit.h.
  void Commit(std::vector<FileChange> changes) override;
  void Remove(std::string_view name) override;
  void CheckWritable(std::string_view name) override;
  bool Exists(std::string_view name) override;
  bool HasEntry(std::string_view name) override;
  /// From the root, through the current directory for a relative name.
  std::string WholePath(std::string_view name) override;
  /// The same device and inode, so that links and spellings do not matter.
  bool SameDirectory(std::string_view a, std::string_view b) override;
  void CheckLinkStaysIn(std::string_view name,
                        const std::vector<std::string>& directories) override;
  /// An exclusive flock on the board directory: a rename of FESTON.INI
  /// does not part a second run from it, and no file is created for it.
  std::unique_ptr<BoardLock> LockBoard() override;
  /// Removes the files named .feston-*.tmp whose creator no longer holds
  /// their lock, beside `beside` and, when it is a symbolic link, beside the
  /// file it leads to; a directory the run may not use is left alone.
  void RemoveStaleTemporaries(std::string_view beside) override;

  void CheckDirectoryOwner(std::string_view directory) override;

  /// Whether a link is followed by the kernel's own check (openat2 with
  /// RESOLVE_BENEATH) or by hand; for the tests of both.
  void UseOpenat2(bool use) { openat2_ = use; }
  /// Makes every file opened for reading, the links at their names, and
  /// every directory a file is read from or made in, pass the rules of
  /// `identity` (platform/owner_rules.h); what does not raises 75.
  void TrustOnly(const RunIdentity& identity) { identity_ = identity; }

 private:
  /// Raises 75 when `info`, of `entry` in `directory` (or of the directory
  /// itself without an entry), does not pass the rules of the run.
  void CheckTrusted(HeldDirectory& directory, const std::string& entry, const struct stat& info);
  /// The same for the directory, once.
  void CheckTrusted(HeldDirectory& directory);

  NameResolver names_;
  bool openat2_ = true;
  RunIdentity identity_;
};

}  // namespace feston
