// Checks the screen files a run takes from the board. Tested by
// tests/tools/screen_files_check_test.cc.
#include "screen_files_check.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/file_name.h"
#include "cp437_text.h"
#include "platform/zip_reader.h"

namespace feston {

namespace {

// A file that throws away what is written to it: a member is inflated only
// for its CRC.
class DiscardedFile : public ByteSink {
 public:
  void Write(std::string_view) override {}
};

class ScreenSources {
 public:
  ScreenSources(const Settings& settings, FileSystem& files) : settings_(settings), files_(files) {
    if (settings.archive_name.empty()) {
      return;
    }
    // An archive that cannot be read is reported on its own.
    try {
      const std::string path = settings.source_path + settings.archive_name;
      archive_readable_ = files.Exists(path) && archive_.Open(files, path).ok();
    } catch (const Failure&) {
      archive_readable_ = false;
    }
  }

  // Whether `name` is loose in SOURCEPATH and not empty: a run takes it as
  // it is and unpacks nothing for it.
  bool Loose(const std::string& name) {
    const std::string path = settings_.source_path + name;
    // One that cannot be read is reported with its record.
    try {
      if (!files_.Exists(path)) {
        return false;
      }
      return files_.Look(path).size > 0;
    } catch (const Failure&) {
      return true;
    }
  }

  // The archive's member of that name, if it has one.
  std::optional<ZipReader::Index> Member(const std::string& name) {
    if (!archive_readable_) {
      return std::nullopt;
    }
    const ZipReader::Index index = archive_.Find(name);
    if (index == ZipReader::kNotFound) {
      return std::nullopt;
    }
    return index;
  }

  // "" when the member inflates whole, else why not.
  std::string Damage(ZipReader::Index index) {
    DiscardedFile out;
    // A member that cannot be read is as damaged, for the run.
    try {
      const ZipStatus status = archive_.ExtractTo(index, out);
      return status.ok() ? "" : status.why;
    } catch (const Failure& failure) {
      return "unreadable member (code " + std::to_string(failure.code()) + ")";
    }
  }

 private:
  const Settings& settings_;
  FileSystem& files_;
  ZipReader archive_;
  bool archive_readable_ = false;
};

}  // namespace

void CheckScreenFiles(const Settings& settings, FileSystem& files,
                      const std::map<std::string, int>& screens, std::vector<Finding>* out) {
  ScreenSources sources(settings, files);
  const std::string source = SlashPath(settings.source_path);
  const std::string ascii =
      settings.ascii_ext_written.empty() ? settings.ascii_ext : settings.ascii_ext_written;
  for (const auto& [name, record] : screens) {
    std::optional<ZipReader::Index> member;
    if (!sources.Loose(name)) {
      member = sources.Member(name);
      if (!member) {
        continue;  // missing: reported as such
      }
      const std::string damage = sources.Damage(*member);
      if (!damage.empty()) {
        out->push_back({true, record,
                        "screen file \"" + name + "\" cannot be unpacked from " +
                            settings.archive_name + " (" + damage + "): its day ends with code " +
                            std::to_string(ErrSourceMissing)});
        continue;
      }
    }
    const std::string extension = NameExtension(name);
    if (extension != settings.ansi_ext || extension == settings.ascii_ext) {
      continue;
    }
    const std::string variant = name.substr(0, name.size() - 4) + ascii;
    if (sources.Loose(variant)) {
      continue;
    }
    if (const std::optional<ZipReader::Index> companion = sources.Member(variant)) {
      const std::string damage = sources.Damage(*companion);
      if (!damage.empty()) {
        out->push_back({true, record,
                        "the ASCII variant \"" + variant + "\" of \"" + name +
                            "\" cannot be unpacked from " + settings.archive_name + " (" + damage +
                            "): callers on ASCII get an empty screen on its days"});
      }
      continue;
    }
    out->push_back({false, record,
                    "screen file \"" + name + "\" has no ASCII variant \"" + variant + "\" in " +
                        source +
                        (settings.archive_name.empty() ? "" : " or " + settings.archive_name) +
                        ": callers on ASCII get an empty screen on its days"});
  }
}

}  // namespace feston
