#include "swap/screen_install.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/text.h"
#include "platform/file_probe.h"
#include "platform/zip_archive.h"

namespace feston {

namespace {

// A screen file field as a file name: it ends at its first NUL, and the
// spaces that fill it to 12 characters are not part of it.
std::string FieldName(std::string_view field) {
  return TrimTrailingSpaces(field.substr(0, field.find('\0')));
}

// Whether `name` can only mean a file in the directory it is put after.
// The database is prepared elsewhere, and a name such as "..\X" or "C:X"
// would make the run probe, unpack, copy or delete outside it.
bool IsPlainFileName(std::string_view name) {
  if (name == "." || name == "..") {
    return false;
  }
  for (char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F || ch == '/' || ch == '\\' || ch == ':' || ch == '*' ||
        ch == '?') {
      return false;
    }
  }
  return true;
}

// Files the run creates are spelled with the extension as the operator wrote
// it; the capitals are only for comparing.
const std::string& WrittenExtension(const std::string& written, const std::string& capitals) {
  return written.empty() ? capitals : written;
}

void DeleteIfPresent(Platform& os, const std::string& path) {
  if (FileIsPresent(os, path) == 1) {
    os.console.PrintText("Deleted old file.", Ending::kNewLine);
    os.shell.RunCommand("DEL " + path);
  }
}

}  // namespace

void InstallScreens(RunState& run, Platform& os) {
  const Settings& settings = run.settings;
  const std::string& source = settings.source_path;
  const std::string& target = settings.target_path;
  const std::string& ansi_written = WrittenExtension(settings.ansi_ext_written, settings.ansi_ext);
  const std::string& ascii_written =
      WrittenExtension(settings.ascii_ext_written, settings.ascii_ext);
  const int chosen = run.match_count == 0 ? 1 : run.match_count;

  // Every chosen name is checked before the first old screen is deleted, so
  // a bad name leaves the board as it was.
  for (int k = 1; k <= chosen; ++k) {
    const std::string name = FieldName(run.day_screens[k].screen_file);
    if (!name.empty() && !IsPlainFileName(name)) {
      run.slot_index = k;
      Raise(ErrBadFileName);
    }
  }
  // A slot that was never filled names no file; it is left out below.
  auto names_a_file = [&](int k) { return !FieldName(run.day_screens[k].screen_file).empty(); };

  for (run.slot_index = 1; run.slot_index <= settings.target_count; ++run.slot_index) {
    const std::string& base = settings.target_names[run.slot_index];
    DeleteIfPresent(os, target + base + ansi_written);
    DeleteIfPresent(os, target + base + ascii_written);
  }

  const bool archived = !settings.archive_name.empty();
  if (archived) {
    const std::string archive = source + settings.archive_name;
    if (FileIsPresent(os, archive) == 0) {
      Raise(ErrArchiveMissing);
    }
    // A screen already in the source directory is not unpacked again.
    for (int k = 1; k <= chosen; ++k) {
      const ScreenFileField& field = run.day_screens[k].screen_file;
      if (names_a_file(k) && FileIsPresent(os, source + field) == 0) {
        os.shell.RunCommand("PKUNZIP -en " + archive + " " + field + " " + source);
      }
    }
  }

  const int installed = std::min(settings.target_count, chosen);
  for (run.slot_index = 1; run.slot_index <= installed; ++run.slot_index) {
    const int h = run.slot_index;
    const ScreenChoice& slot = run.day_screens[h];
    if (slot.state == kStateOn && names_a_file(h)) {
      const ScreenFileField& field = slot.screen_file;
      if (FileIsPresent(os, source + field) == 0) {
        Raise(ErrSourceMissing);
      }
      const std::string name = FieldName(field);
      const std::string extension =
          UpperCase(name.substr(name.size() - std::min<std::size_t>(4, name.size())));
      const std::string base = target + settings.target_names[h];
      // The ASCII test comes first, so equal extension settings install ASCII.
      if (extension == settings.ascii_ext) {
        os.shell.RunCommand("COPY " + source + field + " " + base + ascii_written);
      } else if (extension == settings.ansi_ext) {
        os.shell.RunCommand("COPY " + source + field + " " + base + ansi_written);
        // An ANSI screen gets an empty ASCII file beside it, which the next
        // run's probe treats as absent.
        std::unique_ptr<File> companion = os.files.Open(base + ascii_written, OpenMode::kWrite);
        companion->Close();
      } else {
        Raise(ErrNothingCopied);
      }
    }
    os.console.SetColour(15, 0);
  }

  // The unpacked copies leave the source directory again, and so does a
  // leftover copy of an archived screen. A screen that the archive does not
  // hold stays: it is the operator's only copy.
  if (archived) {
    ZipArchive archive;
    const bool readable = archive.Open(ReadWholeFile(os.files, source + settings.archive_name));
    for (int k = 1; k <= chosen; ++k) {
      const ScreenFileField& field = run.day_screens[k].screen_file;
      if (names_a_file(k) && readable && archive.Find(FieldName(field)) >= 0) {
        os.shell.RunCommand("del " + source + field);
      }
    }
  }
}

}  // namespace feston
