// A zip archive read whole into memory, with the extractor's way of finding
// a member. libzip is loaded at the first Open (platform/zip_library.h).
// Tested by tests/platform/builtin_shell_test.cc.
#pragma once

#include <string>
#include <string_view>

#include "platform/services.h"

struct zip;

namespace feston {

struct ZipLibrary;

/// The bytes of a whole file.
std::string ReadWholeFile(FileSystem& files, std::string_view name);

class ZipArchive {
 public:
  ZipArchive() = default;
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  /// Opens the archive held in `bytes`; false when they are not a zip
  /// archive, or when libzip cannot be loaded (LoadFailure says why).
  bool Open(std::string bytes);
  /// Why libzip could not be loaded; empty when it was.
  const std::string& LoadFailure() const { return load_failure_; }
  /// The index of the member whose name, without the paths inside the
  /// archive, is `member`: an exact match first, else one that differs only
  /// in letter case; -1 when there is none.
  long Find(std::string_view member) const;
  /// Reads member `index` into `content`; false when it is damaged.
  bool Read(long index, std::string* content) const;

 private:
  const ZipLibrary* library_ = nullptr;
  std::string load_failure_;
  std::string bytes_;
  ::zip* zip_ = nullptr;
};

/// Whether the archive file `archive_name` holds `member`; false when it is
/// not a zip archive.
bool ArchiveHoldsMember(FileSystem& files, std::string_view archive_name, std::string_view member);

}  // namespace feston
