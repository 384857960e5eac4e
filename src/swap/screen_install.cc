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
#include "swap/screen_selection.h"
#include "swap/screen_source.h"
#include "swap/target_files.h"

namespace feston {

namespace {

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
  std::unique_ptr<NewFile> ansi;   // none: the old ANSI file is deleted
  std::unique_ptr<NewFile> ascii;  // none: the old ASCII file is deleted
};

// One installation of the day's screens, step by step. On a failure its
// members put the board back as it was: the new files are removed, and
// what the extractor said is still shown.
class Installation {
 public:
  Installation(RunState& run, Platform& os)
      : run_(run),
        os_(os),
        settings_(run.settings),
        source_(settings_.source_path),
        target_(settings_.target_path),
        ansi_written_(WrittenAnsiExtension(settings_)),
        ascii_written_(WrittenAsciiExtension(settings_)),
        chosen_(run.match_count == 0 ? 1 : run.match_count),
        installed_(std::min(settings_.target_count, chosen_)),
        archived_(!settings_.archive_name.empty()),
        screens_(settings_, os),
        said_(os.console),
        new_targets_(static_cast<std::size_t>(settings_.target_count) + 1) {}

  // Every chosen name is checked before the first old screen is deleted, so
  // a bad name leaves the board as it was.
  void CheckChosenNames() {
    for (int k = 1; k <= chosen_; ++k) {
      const std::string name = FieldName(run_.day_screens[k].screen_file);
      if (!name.empty() && !IsPlainFileName(name)) {
        run_.slot_index = k;
        Raise(ErrBadFileName, run_.database_path + ": the screen file " + Printable(name) + " of " +
                                  Printable(TrimTrailingSpaces(run_.day_screens[k].name.view())) +
                                  " is not a plain file name in SOURCEPATH");
      }
    }
  }

  // A screen kept as a link is read through it only when it leads to a file
  // among the board's own directories: a link to any other file (one a
  // caller planted) would publish that file as a screen.
  void CheckLinksStayInBoard() {
    const std::vector<std::string> board_directories = {"", source_, target_};
    for (int k = 1; k <= chosen_; ++k) {
      if (!NamesAFile(k)) {
        continue;
      }
      const std::string name = FieldName(run_.day_screens[k].screen_file);
      run_.slot_index = k;
      os_.files.CheckLinkStaysIn(source_ + name, board_directories);
      if (NameExtension(name) == settings_.ansi_ext && NameExtension(name) != settings_.ascii_ext) {
        os_.files.CheckLinkStaysIn(source_ + AsciiVariantName(settings_, name), board_directories);
      }
    }
  }

  // Everything is prepared before the first old screen goes, so that a run
  // that fails leaves the board with the screens it had. The old targets are
  // only checked here: each raises what its probe below would raise.
  void CheckOldTargets() {
    for (run_.slot_index = 1; run_.slot_index <= settings_.target_count; ++run_.slot_index) {
      const std::string& base = settings_.target_names[run_.slot_index];
      os_.files.CheckWritable(target_ + base + ansi_written_);
      os_.files.CheckWritable(target_ + base + ascii_written_);
    }
  }

  // A screen already in the source directory is not unpacked. Every chosen
  // one is, the surplus and those that are off too, so that the extractor
  // says of each what it always said.
  void UnpackChosenScreens() {
    if (!archived_) {
      return;
    }
    screens_.OpenArchive();
    for (int k = 1; k <= chosen_; ++k) {
      if (NamesAFile(k)) {
        Unpack(run_.day_screens[k].screen_file);
      }
    }
  }

  // Each installed slot's screen is written beside its target.
  void WriteNewTargets() {
    for (run_.slot_index = 1; run_.slot_index <= installed_; ++run_.slot_index) {
      const int h = run_.slot_index;
      const ScreenChoice& slot = run_.day_screens[h];
      if (!Installs(h)) {
        continue;
      }
      if (!screens_.Has(slot.screen_file)) {
        Raise(ErrSourceMissing, WhyAbsent(os_.files, source_ + slot.screen_file) + NotGiven(h));
      }
      WriteNewTarget(slot.screen_file, h);
    }
  }

  // How a missing screen's line goes on when there is an archive: a member
  // it holds but would not give says why, or the sysop would look for a
  // screen that is there.
  std::string NotGiven(int h) const {
    if (!archived_) {
      return {};
    }
    const std::string why = screens_.WhyNotUnpacked(run_.day_screens[h].screen_file);
    return ", and " + os_.files.WholePath(screens_.archive()) + " did not give it" +
           (why.empty() ? "" : " (" + why + ")");
  }

  // Only now do the old screens go, and the new files move into place.
  // A target whose slot has no screen today (the default is off or names
  // no file, SEQUENCE= picks none) keeps its old files: deleting them would
  // leave the board without that screen and put nothing in its place. The
  // targets past the day's screens still lose theirs, so that yesterday's
  // second holiday does not stay up.
  void ReplaceOldTargets() {
    std::vector<FileChange> changes;
    for (run_.slot_index = 1; run_.slot_index <= settings_.target_count; ++run_.slot_index) {
      const int h = run_.slot_index;
      const std::string base = target_ + settings_.target_names[h];
      if (h <= installed_ && !Installs(h)) {
        taken_.insert(SameFileKey(base + ansi_written_));
        taken_.insert(SameFileKey(base + ascii_written_));
        os_.console.ErrorLine("feston: " + os_.files.WholePath(base) + ": no screen today (" +
                              WhyNoScreen(run_, run_.day_screens[h]) + "), so its old files stay");
        continue;
      }
      NewTarget& made = new_targets_[static_cast<std::size_t>(h)];
      Stage(base + ansi_written_, std::move(made.ansi), &changes);
      Stage(base + ascii_written_, std::move(made.ascii), &changes);
    }
    // Every target changes in one commit: a failure, or a kill, leaves the
    // old screens or the new ones, never some of each.
    os_.files.Commit(std::move(changes));
  }

  // What the extractor said, then a line for each screen copied.
  void ReportCopies() {
    said_.Show();
    for (run_.slot_index = 1; run_.slot_index <= installed_; ++run_.slot_index) {
      if (Installs(run_.slot_index)) {
        os_.console.PrintText("        1 file(s) copied", Ending::kNewLine);
      }
      os_.console.SetColour(15, 0);
    }
  }

  // A copy of an archived screen that stood in the source directory, and
  // was installed in place of the archive's, leaves it, as the extractor's
  // copies always did. A screen that the archive does not hold stays: it is
  // the operator's only copy. What was unpacked was never written there.
  void TidySourceDirectory() {
    if (!archived_) {
      return;
    }
    for (int k = 1; k <= chosen_; ++k) {
      const ScreenFileField& field = run_.day_screens[k].screen_file;
      if (NamesAFile(k) && !screens_.Unpacked(field) && screens_.ArchiveHolds(FieldName(field)) &&
          os_.files.Exists(source_ + field)) {
        os_.shell.RunCommand("del " + source_ + field);
      }
    }
  }

 private:
  // A slot that was never filled names no file; it is left out.
  bool NamesAFile(int k) const { return !FieldName(run_.day_screens[k].screen_file).empty(); }

  // Unpacks `name` unless it is in the source directory already; whether
  // this run unpacked it.
  bool Unpack(std::string_view name) {
    std::vector<std::string> lines;
    const bool unpacked = screens_.Unpack(name, &lines);
    for (std::string& line : lines) {
      said_.Add(std::move(line));
    }
    return unpacked;
  }

  // Writes the screen of `field` beside target `h`, by its extension.
  void WriteNewTarget(const ScreenFileField& field, int h) {
    const std::string name = FieldName(field);
    const std::string extension = NameExtension(name);
    const std::string base = target_ + settings_.target_names[h];
    NewTarget& made = new_targets_[static_cast<std::size_t>(h)];
    // The ASCII test comes first, so equal extension settings install ASCII.
    if (extension == settings_.ascii_ext) {
      made.ascii = NewFileHolding(os_.files, base + ascii_written_, screens_.Bytes(field));
    } else if (extension == settings_.ansi_ext) {
      made.ansi = NewFileHolding(os_.files, base + ansi_written_, screens_.Bytes(field));
      made.ascii = NewFileHolding(os_.files, base + ascii_written_, AsciiVariantBytes(name));
    } else {
      Raise(ErrNothingCopied, os_.files.WholePath(source_ + field) +
                                  ": the extension is neither ANSI= " + settings_.ansi_ext +
                                  " nor ASCII= " + settings_.ascii_ext);
    }
  }

  // Beside an ANSI screen goes its ASCII variant, when the source or the
  // archive has one; else an empty file, which the next run's probe treats
  // as absent.
  std::string AsciiVariantBytes(const std::string& name) {
    const std::string variant = AsciiVariantName(settings_, name);
    // An empty one in the source directory stands for none, and keeps the
    // archive's from being unpacked.
    const bool loose = os_.files.Exists(source_ + variant);
    if ((loose && FileIsPresent(os_, source_ + variant) == 1) ||
        (!loose && screens_.ArchiveHolds(variant) && Unpack(variant))) {
      return screens_.Bytes(variant);
    }
    return "";
  }

  // A new file goes over the old one in one step, so that it keeps the old
  // file's name on the disk (board software may open it in that letter
  // case) and its mode; only an old file that gets no new one is removed.
  // The console announces each old file gone, as it always has. A name that
  // an earlier target already took (two targets of one name, or equal
  // extension settings) is not probed again: the later file goes over it.
  void Stage(const std::string& name, std::unique_ptr<NewFile> new_file,
             std::vector<FileChange>* changes) {
    if (taken_.insert(SameFileKey(name)).second && FileIsPresent(os_, name) == 1) {
      os_.console.PrintText("Deleted old file.", Ending::kNewLine);
      if (!new_file) {
        changes->push_back({nullptr, name});
      }
    }
    if (new_file) {
      changes->push_back({std::move(new_file), {}});
    }
  }

  // Whether slot `h` puts up a screen today.
  bool Installs(int h) const { return run_.day_screens[h].state == kStateOn && NamesAFile(h); }

  RunState& run_;
  Platform& os_;
  const Settings& settings_;
  const std::string& source_;
  const std::string& target_;
  const std::string& ansi_written_;
  const std::string& ascii_written_;
  const int chosen_;
  const int installed_;
  const bool archived_;
  ScreenSource screens_;
  // Declared in this order, so that on the way out the new files go first,
  // and what the extractor said is shown last.
  ExtractorLines said_;
  std::vector<NewTarget> new_targets_;
  std::set<std::string> taken_;
};

}  // namespace

void InstallScreens(RunState& run, Platform& os) {
  Installation installation(run, os);
  installation.CheckChosenNames();
  installation.CheckLinksStayInBoard();
  installation.CheckOldTargets();
  installation.UnpackChosenScreens();
  installation.WriteNewTargets();
  installation.ReplaceOldTargets();
  installation.ReportCopies();
  installation.TidySourceDirectory();
}

}  // namespace feston
