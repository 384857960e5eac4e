// Where the day's screens come from. Tested by tests/swap/screen_install_test.cc.
#include "swap/screen_source.h"

#include <algorithm>
#include <memory>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/file_name.h"
#include "base/text.h"
#include "platform/file_probe.h"
#include "platform/member_extract.h"

namespace feston {

namespace {

// Keeps what is written to it.
class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// "64 MiB", or "12 bytes".
std::string Amount(std::int64_t bytes) {
  constexpr std::int64_t kMiB = std::int64_t{1} << 20;
  return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                           : std::to_string(bytes) + " bytes";
}

std::string KeyOf(std::string_view field) {
  return UpperCase(FieldName(field));
}

}  // namespace

ScreenSource::ScreenSource(const Settings& settings, Platform& os, std::int64_t budget)
    : os_(os),
      source_(settings.source_path),
      archive_(source_ + settings.archive_name),
      all_(budget),
      budget_(budget) {}

void ScreenSource::OpenArchive() {
  if (FileIsPresent(os_, archive_) == 0) {
    Raise(ErrArchiveMissing, WhyAbsent(os_.files, archive_));
  }
  zip_status_ = zip_.Open(os_.files, archive_);
}

bool ScreenSource::Unpack(std::string_view field, std::vector<std::string>* said) {
  const std::string key = KeyOf(field);
  if (unpacked_.count(key) != 0 || FileIsPresent(os_, source_ + std::string(field)) == 1) {
    return false;
  }
  const std::string name = FieldName(field);
  ZipStatus status = zip_status_;
  StringSink sink;
  if (status.ok()) {
    const ZipReader::Index index = zip_.Find(name);
    status = index == ZipReader::kNotFound ? ZipStatus{ZipProblem::kNoMember, "no file(s) found"}
                                           : zip_.ExtractTo(index, sink, budget_);
  }
  said->push_back(ExtractorLine(status, archive_, name));
  if (!status.ok()) {
    if (status.problem != ZipProblem::kNoMember && status.problem != ZipProblem::kNotAZip) {
      refused_[key] = status.why;
    }
    return false;
  }
  budget_ -= static_cast<std::int64_t>(sink.bytes().size());
  unpacked_[key] = std::move(sink.bytes());
  return true;
}

bool ScreenSource::Has(std::string_view field) {
  return Unpacked(field) || FileIsPresent(os_, source_ + std::string(field)) == 1;
}

bool ScreenSource::Unpacked(std::string_view field) const {
  return unpacked_.count(KeyOf(field)) != 0;
}

std::string ScreenSource::Bytes(std::string_view field) {
  auto unpacked = unpacked_.find(KeyOf(field));
  if (unpacked != unpacked_.end()) {
    return unpacked->second;
  }
  const std::string name = source_ + std::string(field);
  std::unique_ptr<File> file = os_.files.Open(name);
  // A screen is a few KB; a file of gigabytes (a sparse one costs nothing
  // to make) would take the memory of the run, and the disk of the board.
  const std::int64_t length = file->Length();
  std::string bytes;
  if (length <= budget_) {
    // Read to its end, or to a byte past the budget for a file that grew.
    bytes.reserve(static_cast<std::size_t>(length));
    char buffer[65536];
    while (static_cast<std::int64_t>(bytes.size()) <= budget_) {
      const std::size_t got = file->Read(buffer, sizeof buffer);
      if (got == 0) {
        break;
      }
      bytes.append(buffer, got);
    }
  }
  file->Close();
  if (length > budget_ || static_cast<std::int64_t>(bytes.size()) > budget_) {
    Raise(ErrOutOfMemory, os_.files.WholePath(name) + ": " +
                              std::to_string(std::max<std::int64_t>(length, budget_ + 1)) +
                              " bytes, more than the " + Amount(all_) +
                              " of screens a run takes in all");
  }
  budget_ -= static_cast<std::int64_t>(bytes.size());
  return bytes;
}

std::string ScreenSource::WhyNotUnpacked(std::string_view field) const {
  auto refused = refused_.find(KeyOf(field));
  return refused == refused_.end() ? std::string() : refused->second;
}

bool ScreenSource::ArchiveHolds(std::string_view name) {
  return zip_status_.ok() && zip_.Find(name) != ZipReader::kNotFound;
}

}  // namespace feston
