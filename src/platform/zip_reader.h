// A zip archive read through the FileSystem interface with zlib: finding a
// member by its name and inflating it into a file, a piece at a time, so
// that neither the archive nor the member is ever held whole in memory.
// Stored and deflated members are read, zip64 archives too.
// Tested by tests/platform/zip_reader_test.cc and fuzz/zip_fuzz.cc.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace feston {

/// The most a member may inflate to. A screen is a few KB; an archive
/// built to inflate without end must not fill the disk.
inline constexpr std::int64_t kZipMemberLimit = std::int64_t{64} << 20;

/// What kept an archive or a member from being read.
enum class ZipProblem {
  kNone,
  kNotAZip,            // no readable central directory
  kNoMember,           // no member of that name
  kDamaged,            // bad CRC, wrong size, truncated or corrupt data
  kEncrypted,          // needs a password
  kUnsupportedMethod,  // compressed with a method other than store and deflate
  kTooLarge,           // inflates past the limit
};

/// The outcome of reading, with the words a message line gives for it
/// ("damaged member", "encrypted member", ...); `why` is empty when it went well.
struct ZipStatus {
  ZipProblem problem = ZipProblem::kNone;
  std::string why;

  bool ok() const { return problem == ZipProblem::kNone; }
};

class ZipReader {
 public:
  /// Where a member's entry lies in the archive's central directory.
  using Index = std::int64_t;
  static constexpr Index kNotFound = -1;

  ZipReader() = default;
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;
  ~ZipReader();

  /// Opens the archive `name` and checks its central directory: kNotAZip
  /// when it has none that can be read. Failures of the file layer raise.
  ZipStatus Open(FileSystem& files, std::string_view name);
  /// The member whose name, without the paths inside the archive, is
  /// `member`: an exact match first, else the first one that differs only in
  /// letter case; kNotFound when there is none. Like a file name, `member`
  /// ends at its first NUL and its trailing spaces are not part of it.
  Index Find(std::string_view member);
  /// Every member, in the order of the central directory.
  std::vector<Index> Members();
  /// Writes the member at `index` (from Find or Members) to `out` as it inflates,
  /// checking its size and CRC. Stops at the first problem, with whatever
  /// was written so far left in `out`: the caller throws that away. A member
  /// that would inflate past `limit` bytes is kTooLarge. Failures of the file
  /// layer raise.
  ZipStatus ExtractTo(Index index, ByteSink& out, std::int64_t limit = kZipMemberLimit);

 private:
  struct Entry;
  /// Reads the central header at `index`, with its name when `name` is
  /// given; false when it is not a whole, well-formed one.
  bool ReadEntry(Index index, Entry* entry, std::string_view* name);
  /// The `size` bytes at `offset`, through a window of the file, so that
  /// walking the central directory costs a read or two; nullptr when the
  /// file is shorter. Valid until the next call.
  const unsigned char* View(std::int64_t offset, std::size_t size);

  std::unique_ptr<File> file_;
  std::int64_t length_ = 0;
  std::unique_ptr<unsigned char[]> window_;
  std::size_t window_capacity_ = 0;
  std::size_t window_size_ = 0;
  std::int64_t window_offset_ = 0;
  std::int64_t directory_offset_ = 0;  // the first central header
  std::int64_t directory_end_ = 0;     // just past the last one
  std::uint64_t entry_count_ = 0;
};

/// Whether the archive `archive_name` holds `member` (as Find matches it);
/// false when it is not a zip archive. Failures of the file layer raise.
bool ArchiveHoldsMember(FileSystem& files, std::string_view archive_name, std::string_view member);

}  // namespace feston
