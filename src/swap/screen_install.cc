// Installs today's screens over the board's target files. Tested by
// tests/swap/screen_install_test.cc.
#include "swap/screen_install.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/file_name.h"
#include "base/text.h"
#include "platform/file_copy.h"
#include "platform/file_probe.h"
#include "platform/member_extract.h"
#include "platform/zip_reader.h"

namespace feston {

namespace {

// A name from the database as a line on standard error can show it: control
// characters and bytes past ASCII as \xNN, so that none reaches the terminal.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte >= 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += ch;
    }
  }
  return shown;
}

// Files the run creates are spelled with the extension as the operator wrote
// it; the capitals are only for comparing.
const std::string& WrittenExtension(const std::string& written, const std::string& capitals) {
  return written.empty() ? capitals : written;
}

// Two spellings of one file, as the file layer compares them.
std::string SameFileKey(std::string_view name) {
  std::string key = UpperCase(TrimTrailingSpaces(name));
  std::replace(key.begin(), key.end(), '/', '\\');
  return key;
}

// What the extractor said while the screens were being prepared. A good run
// shows it after the old screens are announced gone, where the interpreter's
// lines always stood; a run that fails before that shows it ahead of the
// failure report. PrintText never raises, so this is safe on the way out of
// a failure.
class ExtractorLines {
 public:
  explicit ExtractorLines(TextConsole& console) : console_(console) {}
  ExtractorLines(const ExtractorLines&) = delete;
  ExtractorLines& operator=(const ExtractorLines&) = delete;
  ~ExtractorLines() { Show(); }

  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Show() {
    for (const std::string& line : lines_) {
      console_.PrintText(line, Ending::kNewLine);
    }
    lines_.clear();
  }

 private:
  TextConsole& console_;
  std::vector<std::string> lines_;
};

// The new files of one target, written beside it under temporary names.
struct NewTarget {
  std::string ansi;   // empty: the old ANSI file is deleted
  std::string ascii;  // empty: the old ASCII file is deleted
};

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
      Raise(ErrBadFileName, "FESTON.DAT: the screen file " + Printable(name) + " of " +
                                Printable(TrimTrailingSpaces(run.day_screens[k].name.view())) +
                                " is not a plain file name in SOURCEPATH");
    }
  }
  // A slot that was never filled names no file; it is left out below.
  auto names_a_file = [&](int k) { return !FieldName(run.day_screens[k].screen_file).empty(); };

  // A screen kept as a link is read through it only when it leads to a file
  // among the board's own directories: a link to any other file (one a
  // caller planted) would publish that file as a screen.
  const std::vector<std::string> board_directories = {"", source, target};
  for (int k = 1; k <= chosen; ++k) {
    if (!names_a_file(k)) {
      continue;
    }
    const std::string name = FieldName(run.day_screens[k].screen_file);
    run.slot_index = k;
    os.files.CheckLinkStaysIn(source + name, board_directories);
    if (NameExtension(name) == settings.ansi_ext && NameExtension(name) != settings.ascii_ext) {
      os.files.CheckLinkStaysIn(source + name.substr(0, name.size() - 4) + ascii_written,
                                board_directories);
    }
  }

  // Everything is prepared before the first old screen goes, so that a run
  // that fails leaves the board with the screens it had. The old targets are
  // only checked here: each raises what its probe below would raise.
  for (run.slot_index = 1; run.slot_index <= settings.target_count; ++run.slot_index) {
    const std::string& base = settings.target_names[run.slot_index];
    os.files.CheckWritable(target + base + ansi_written);
    os.files.CheckWritable(target + base + ascii_written);
  }

  // On a failure these put the board back as it was: the new files and the
  // copies this run unpacked are removed, and what the extractor said is
  // still shown.
  ExtractorLines said(os.console);
  ScratchFiles unpacked(os.files);
  ScratchFiles new_files(os.files);

  const bool archived = !settings.archive_name.empty();
  const std::string archive = source + settings.archive_name;
  // Unpacks `name` into the source directory unless it is already there;
  // whether this run unpacked it.
  auto unpack = [&](std::string_view name) {
    if (FileIsPresent(os, source + std::string(name)) == 1) {
      return false;
    }
    Extraction extraction = ExtractMember(os.files, archive, FieldName(name), source);
    if (extraction.unpacked) {
      unpacked.Hold(source + FieldName(name));
    }
    said.Add(std::move(extraction.line));
    return extraction.unpacked;
  };
  if (archived) {
    if (FileIsPresent(os, archive) == 0) {
      Raise(ErrArchiveMissing);
    }
    // A screen already in the source directory is not unpacked again.
    for (int k = 1; k <= chosen; ++k) {
      if (names_a_file(k)) {
        unpack(run.day_screens[k].screen_file);
      }
    }
  }

  const int installed = std::min(settings.target_count, chosen);
  std::vector<NewTarget> new_targets(static_cast<std::size_t>(settings.target_count) + 1);
  std::vector<std::string> companions_unpacked;
  for (run.slot_index = 1; run.slot_index <= installed; ++run.slot_index) {
    const int h = run.slot_index;
    const ScreenChoice& slot = run.day_screens[h];
    if (slot.state != kStateOn || !names_a_file(h)) {
      continue;
    }
    const ScreenFileField& field = slot.screen_file;
    if (FileIsPresent(os, source + field) == 0) {
      Raise(ErrSourceMissing);
    }
    const std::string name = FieldName(field);
    const std::string extension = NameExtension(name);
    const std::string base = target + settings.target_names[h];
    NewTarget& made = new_targets[static_cast<std::size_t>(h)];
    // The ASCII test comes first, so equal extension settings install ASCII.
    if (extension == settings.ascii_ext) {
      made.ascii = new_files.Hold(
          WriteTemporary(os.files, base + ascii_written, ReadWholeFile(os.files, source + field)));
    } else if (extension == settings.ansi_ext) {
      made.ansi = new_files.Hold(
          WriteTemporary(os.files, base + ansi_written, ReadWholeFile(os.files, source + field)));
      // Beside an ANSI screen goes its ASCII variant, when the source or
      // the archive has one; else an empty file, which the next run's probe
      // treats as absent.
      const std::string variant = name.substr(0, name.size() - 4) + ascii_written;
      bool found = os.files.Exists(source + variant);
      if (!found && archived && ArchiveHoldsMember(os.files, archive, variant) && unpack(variant)) {
        companions_unpacked.push_back(source + variant);
        found = true;
      }
      std::string plain;
      if (found && FileIsPresent(os, source + variant) == 1) {
        plain = ReadWholeFile(os.files, source + variant);
      }
      made.ascii = new_files.Hold(WriteTemporary(os.files, base + ascii_written, plain));
    } else {
      Raise(ErrNothingCopied);
    }
  }

  // Only now do the old screens go, and the new files move into place. The
  // old file is deleted first, so the new one is spelled as the settings
  // spell it and made afresh, as a copy always was. A name that an earlier
  // target already took (two targets of one name, or equal extension
  // settings) is not probed again: the later file goes over it.
  std::set<std::string> taken;
  auto commit = [&](const std::string& name, const std::string& new_file) {
    if (taken.insert(SameFileKey(name)).second && FileIsPresent(os, name) == 1) {
      os.console.PrintText("Deleted old file.", Ending::kNewLine);
      os.shell.RunCommand("DEL " + name);
    }
    if (!new_file.empty()) {
      os.files.Replace(new_file, name);
      new_files.Release(new_file);
    }
  };
  for (run.slot_index = 1; run.slot_index <= settings.target_count; ++run.slot_index) {
    const std::string base = target + settings.target_names[run.slot_index];
    const NewTarget& made = new_targets[static_cast<std::size_t>(run.slot_index)];
    commit(base + ansi_written, made.ansi);
    commit(base + ascii_written, made.ascii);
  }
  said.Show();
  for (run.slot_index = 1; run.slot_index <= installed; ++run.slot_index) {
    if (run.day_screens[run.slot_index].state == kStateOn && names_a_file(run.slot_index)) {
      os.console.PrintText("        1 file(s) copied", Ending::kNewLine);
    }
    os.console.SetColour(15, 0);
  }

  // The unpacked copies leave the source directory again, and so does a
  // leftover copy of an archived screen. A screen that the archive does not
  // hold stays: it is the operator's only copy.
  if (archived) {
    ZipReader zip;
    const bool readable = zip.Open(os.files, archive).ok();
    for (int k = 1; k <= chosen; ++k) {
      const ScreenFileField& field = run.day_screens[k].screen_file;
      if (names_a_file(k) && readable && zip.Find(FieldName(field)) != ZipReader::kNotFound) {
        os.shell.RunCommand("del " + source + field);
      }
    }
    for (const std::string& companion : companions_unpacked) {
      os.shell.RunCommand("del " + companion);
    }
  }
}

}  // namespace feston
