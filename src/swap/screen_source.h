// Where the day's screens come from: a file in SOURCEPATH, else the member
// of the archive, inflated into memory. SOURCEPATH is only read: no copy is
// unpacked into it, so none can be left there for a later day. One budget
// of 64 MiB covers every screen a run takes in, from the archive or loose.
// Tested by tests/swap/screen_install_test.cc.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "platform/zip_reader.h"
#include "settings/types.h"

namespace feston {

/// How many bytes of screens one run takes in, unpacked and loose together.
inline constexpr std::int64_t kScreenBudget = kZipMemberLimit;

class ScreenSource {
 public:
  /// Takes in at most `budget` bytes of screens.
  ScreenSource(const Settings& settings, Platform& os, std::int64_t budget = kScreenBudget);
  ScreenSource(const ScreenSource&) = delete;
  ScreenSource& operator=(const ScreenSource&) = delete;

  /// Opens the archive of the settings; raises 248 when the probe finds it
  /// absent. One that is no zip archive is kept as such: each screen then
  /// says so as the extractor would.
  void OpenArchive();
  /// Inflates the screen `field` from the archive, unless a file in
  /// SOURCEPATH holds it (or it was inflated already); the extractor's line
  /// goes to `said`. Whether it was inflated now.
  bool Unpack(std::string_view field, std::vector<std::string>* said);
  /// Whether the screen is at hand: inflated, or a file in SOURCEPATH that
  /// holds a byte.
  bool Has(std::string_view field);
  /// Whether it came from the archive.
  bool Unpacked(std::string_view field) const;
  /// Its bytes. A file in SOURCEPATH that would take the run past its
  /// budget raises 7, naming the file and its size; a member that would is
  /// not unpacked, as one too large.
  std::string Bytes(std::string_view field);
  /// Why the archive held the screen `field` but did not give it (a damaged
  /// member, one past the budget), or empty when it did not hold it at all.
  std::string WhyNotUnpacked(std::string_view field) const;
  /// Whether the archive holds the member `name` (false without one that is
  /// a zip archive).
  bool ArchiveHolds(std::string_view name);
  /// The archive as a line names it.
  const std::string& archive() const { return archive_; }

 private:
  Platform& os_;
  const std::string& source_;
  const std::string archive_;
  ZipReader zip_;
  ZipStatus zip_status_{ZipProblem::kNotAZip, "no archive"};
  std::map<std::string, std::string> unpacked_;  // by the name in capitals
  std::map<std::string, std::string> refused_;   // why, by the name in capitals
  const std::int64_t all_;
  std::int64_t budget_;
};

}  // namespace feston
