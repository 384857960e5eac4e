// Finds what would go wrong with a database on the board before a nightly run does. Tested by
// tests/tools/database_check_test.cc.
#include "database_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/file_name.h"
#include "base/text.h"
#include "calendar/calendar_math.h"
#include "calendar/islamic_methods.h"
#include "calendar/observed_days.h"
#include "calendar/sky_calendars.h"
#include "calendar/world_calendars.h"
#include "calendar/world_rules.h"
#include "calendar/year_list.h"
#include "calendar/year_range.h"
#include "cp437_text.h"
#include "database_builder.h"
#include "dry_run.h"
#include "platform/file_copy.h"
#include "platform/zip_reader.h"
#include "screen_code_check.h"
#include "screen_files_check.h"
#include "settings/holiday_database.h"

namespace feston {

namespace {

// How a finding names the code a run would end with, from the one table of codes.
std::string Code(int code) {
  return "code " + std::to_string(code);
}

// The bytes of `path`, or none for a file larger than a run takes in (a
// sparse file of gigabytes costs nothing to make): it is reported as such
// with its record, and never read.
std::optional<std::string> ReadScreenFile(FileSystem& files, const std::string& path) {
  if (files.Look(path).size > kZipMemberLimit) {
    return std::nullopt;
  }
  return ReadWholeFile(files, path);
}

std::string Date(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
  return text;
}

std::string RecordList(const std::vector<int>& records) {
  std::string list;
  for (std::size_t i = 0; i < records.size(); ++i) {
    list += i == 0 ? "" : ", ";
    list += std::to_string(records[i]);
  }
  return list;
}

// What Board::Missing says of a screen that is only loose in SOURCEPATH
// while an archive is configured.
constexpr const char kLoose[] = "loose";
// ... and of one that is loose there and in the archive as well.
constexpr const char kLooseAndArchived[] = "loose and archived";

// Keeps what is written to it, for comparing a member's bytes.
class BytesFile : public ByteSink {
 public:
  void Write(std::string_view more) override { bytes += more; }

  std::string bytes;
};

// What the board offers: the screen files in SOURCEPATH and in the archive.
class Board {
 public:
  Board(const Settings& settings, FileSystem& files) : settings_(settings), files_(files) {
    if (settings.archive_name.empty()) {
      return;
    }
    const std::string path = settings.source_path + settings.archive_name;
    // A failure here is a finding about the archive, not the end of the check.
    try {
      bool empty = true;
      if (files.Exists(path)) {
        std::unique_ptr<File> file = files.Open(path);
        empty = file->Length() <= 0;
        file->Close();
      }
      if (empty) {
        archive_problem_ = "is missing or empty: every run ends with " + Code(ErrArchiveMissing);
      } else if (!archive_.Open(files, path).ok()) {
        archive_problem_ = "is not a zip archive: no screen can be unpacked from it";
      } else {
        archive_readable_ = true;
      }
    } catch (const Failure& failure) {
      archive_problem_ = "cannot be read (code " + std::to_string(failure.code()) + ")";
    }
  }

  const std::string& archive_problem() const { return archive_problem_; }

  // "" when the screen can be installed, else why not.
  std::string Missing(const std::string& name) {
    const std::string path = settings_.source_path + name;
    const std::string source = SlashPath(settings_.source_path);
    // A screen that cannot be read is a finding about its record.
    try {
      if (files_.Exists(path)) {
        std::unique_ptr<File> file = files_.Open(path);
        const std::int64_t length = file->Length();
        file->Close();
        if (length > kZipMemberLimit) {
          return "is " + std::to_string(length) + " bytes in " + source +
                 ", more than the 64 MiB of screens a run takes in all: its day ends with " +
                 Code(ErrOutOfMemory);
        }
        if (length > 0) {
          if (!settings_.archive_name.empty()) {
            return InArchive(name) ? kLooseAndArchived : kLoose;
          }
          return "";
        }
        if (!InArchive(name)) {
          return "is empty in " + source + ", which counts as missing: its day ends with " +
                 Code(ErrSourceMissing);
        }
        return "";
      }
    } catch (const Failure& failure) {
      return "cannot be read in " + source + " (code " + std::to_string(failure.code()) + ")";
    }
    if (InArchive(name)) {
      return "";
    }
    const std::string where = settings_.archive_name.empty()
                                  ? "is not in " + source
                                  : "is neither in " + source + " nor in " + settings_.archive_name;
    return where + ": its day ends with " + Code(ErrSourceMissing);
  }

  // Whether `bytes` are those of one of the screens `names` in SOURCEPATH,
  // or of a member of the archive: what a run installs, or could.
  bool Offers(const std::string& bytes, const std::set<std::string>& names) {
    for (const std::string& name : names) {
      try {
        if (files_.Exists(settings_.source_path + name) &&
            ReadScreenFile(files_, settings_.source_path + name) == bytes) {
          return true;
        }
      } catch (const Failure&) {
        // Not readable: reported with its record.
      }
    }
    if (!archive_readable_) {
      return false;
    }
    // Each member is inflated into memory only as far as the bytes it is
    // compared with: a larger one is not them.
    for (const ZipReader::Index index : archive_.Members()) {
      BytesFile content;
      const auto limit = static_cast<std::int64_t>(bytes.size());
      if (archive_.ExtractTo(index, content, limit).ok() && content.bytes == bytes) {
        return true;
      }
    }
    return false;
  }

  // The bytes of the screen `name` as a run installs it: the file in
  // SOURCEPATH, else the archive's member; none when neither holds it or it
  // cannot be read, which is reported with its record.
  std::optional<std::string> Read(const std::string& name) {
    const std::string path = settings_.source_path + name;
    try {
      if (files_.Exists(path)) {
        std::optional<std::string> bytes = ReadScreenFile(files_, path);
        if (!bytes) {
          return std::nullopt;
        }
        if (!bytes->empty()) {
          return bytes;
        }
      }
    } catch (const Failure&) {
      return std::nullopt;
    }
    const ZipReader::Index index = archive_readable_ ? archive_.Find(name) : ZipReader::kNotFound;
    BytesFile content;
    if (index == ZipReader::kNotFound || !archive_.ExtractTo(index, content).ok()) {
      return std::nullopt;
    }
    return content.bytes;
  }

 private:
  bool InArchive(const std::string& name) {
    return archive_readable_ && archive_.Find(name) != ZipReader::kNotFound;
  }

  const Settings& settings_;
  FileSystem& files_;
  ZipReader archive_;
  bool archive_readable_ = false;
  std::string archive_problem_;
};

// The words a record sets that its rule never reads, as the rule file's
// flags name them; "" when it reads all it sets.
std::string UnusedWords(const HolidayRecord& record, int position) {
  const char* rule = nullptr;
  const char* why = "";
  bool reads_month_and_day = false;
  bool reads_offset = false;
  switch (record.rule_type) {
    case RuleFixedDate:
      rule = "a fixed date";
      reads_month_and_day = true;
      reads_offset = true;
      break;
    case RuleWeekdayInMonth:
      return "";
    case RuleMoveableFeast:
      rule = position == kFriday13Record             ? "Friday the 13th"
             : position == kLateAprilWednesdayRecord ? "the late-April Wednesday"
                                                     : "a moveable feast";
      why = position == kFriday13Record || position == kLateAprilWednesdayRecord
                ? ": the program computes its dates"
                : ": its date comes from the feast table";
      break;
    case RulePoolScreen:
      rule = "a pool screen";
      break;
    case RuleYearRange:
      rule = "a year range";
      reads_month_and_day = true;
      break;
    default:
      // A record that takes no part reads nothing at all, and the later rule
      // types are checked on their own.
      if (position != 1 || IsWorldRuleType(record.rule_type) ||
          record.rule_type == RuleObservedDay) {
        return "";
      }
      rule = "the default screen";
      break;
  }
  std::vector<std::string> words;
  auto add = [&words](const char* flag, int value) {
    if (value != 0) {
      words.push_back(std::string(flag) + " " + std::to_string(value));
    }
  };
  // Record 1's month word is the record count, and a fixed date reads it.
  if (position != 1 && !reads_month_and_day) {
    add("month", record.month);
  }
  if (!reads_month_and_day) {
    add("day-or-weekday", record.day_or_weekday);
  }
  if (!reads_offset) {
    add("offset-or-week", record.offset_or_week);
  }
  add("weekday-offset", record.weekday_offset);
  if (words.empty()) {
    return "";
  }
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    list += i == 0 ? "" : i + 1 == words.size() ? " and " : ", ";
    list += words[i];
  }
  return "sets " + list + ", which " + rule + " never reads" + why;
}

// The board's own screens among the targets: a run that installs a screen
// replaces the target of its variant and deletes the other, so a target that
// is none of the screens the board offers is lost.
void CheckTargets(const Settings& settings, FileSystem& files, Board& board,
                  std::set<std::string> screens, std::vector<Finding>* out) {
  // Beside an ANSI screen a run installs the ASCII variant of its name.
  for (const std::string& name : std::set<std::string>(screens)) {
    const std::size_t cut = name.size() - std::min<std::size_t>(4, name.size());
    if (UpperCase(name.substr(cut)) == settings.ansi_ext) {
      screens.insert(name.substr(0, cut) + settings.ascii_ext);
    }
  }
  for (int h = 1; h <= std::min(settings.target_count, kTargetCapacity); ++h) {
    const std::string& base = settings.target_names[static_cast<std::size_t>(h)];
    for (const auto& [written, capitals] :
         {std::pair{settings.ansi_ext_written, settings.ansi_ext},
          std::pair{settings.ascii_ext_written, settings.ascii_ext}}) {
      const std::string path = settings.target_path + base + (written.empty() ? capitals : written);
      std::string bytes;
      // A target that cannot be read is left to the run to report.
      try {
        if (!files.Exists(path)) {
          continue;
        }
        std::optional<std::string> read = ReadScreenFile(files, path);
        if (!read) {
          continue;
        }
        bytes = std::move(*read);
      } catch (const Failure&) {
        continue;
      }
      if (bytes.empty() || board.Offers(bytes, screens)) {
        continue;
      }
      const std::string keep = UpperCase(base + capitals);
      Finding finding{
          false, 0,
          SlashPath(path) + " is none of the screens in " + SlashPath(settings.source_path) +
              (settings.archive_name.empty() ? "" : " or " + settings.archive_name) +
              ": the next run that installs a screen there replaces or deletes it. To keep "
              "it, copy it into " +
              SlashPath(settings.source_path) + " and name it in the default line (default | " +
              base + " | " + keep + ")"};
      finding.about_ini = true;
      out->push_back(finding);
    }
  }
}

// The screens a run can install, each ANSI one followed by the ASCII
// variant that goes beside it, for the checks of their codes.
std::vector<ScreenToCheck> ScreensToCheck(const Settings& settings, Board& board,
                                          const std::set<std::string>& screens) {
  std::vector<ScreenToCheck> out;
  std::set<std::string> taken;
  auto add = [&](const std::string& name, bool ascii) {
    if (!taken.insert(UpperCase(name)).second) {
      return;
    }
    if (std::optional<std::string> bytes = board.Read(name)) {
      out.push_back({name, std::move(*bytes), ascii});
    }
  };
  for (const std::string& name : screens) {
    const std::string extension = NameExtension(name);
    // As a run decides: the ASCII extension first, so equal settings mean ASCII.
    if (extension == settings.ascii_ext) {
      add(name, true);
    } else if (extension == settings.ansi_ext) {
      add(name, false);
      add(name.substr(0, name.size() - std::min<std::size_t>(4, name.size())) + settings.ascii_ext,
          true);
    }
  }
  return out;
}

std::string Tag(int record) {
  char tag[kNameWidth + 1];
  std::snprintf(tag, sizeof tag, "#%05d", record);
  std::string name = tag;
  name.resize(kNameWidth, ' ');
  return name;
}

// Dates every year's list with the records renamed after their numbers, so
// that each entry tells which record made it.
void CheckCrowdedDays(const CheckInput& input, FileSystem& disk, std::vector<Finding>* out) {
  // date -> records -> years
  std::map<std::pair<int, int>, std::map<std::vector<int>, std::vector<int>>> crowded;
  for (int year = input.first_year; year < input.first_year + input.years; ++year) {
    char date[32];
    std::snprintf(date, sizeof date, "01-01-%04d", year);
    DryRun dry(disk, date);
    dry.files.Add("FESTON.DAT", input.database);
    RunState& run = *dry.run;
    // The dry run's failure is a finding about that year; the check goes on.
    try {
      ReadToday(run, dry.os());
      LoadDatabase(run, dry.os());
      const int loaded = std::min(run.record_count, kRecordCapacity);
      for (int i = 1; i <= loaded; ++i) {
        run.record_table[static_cast<std::size_t>(i)].name = Tag(i);
        // Already reported; keep it from stopping the rest of the list.
        if (run.record_table[static_cast<std::size_t>(i)].rule_type == RuleWeekdayInMonth &&
            run.record_table[static_cast<std::size_t>(i)].month < 1) {
          run.record_table[static_cast<std::size_t>(i)].rule_type = 0;
        }
      }
      BuildYearList(run);
    } catch (const Failure& failure) {
      // A damaged file is the finding about the file as a whole.
      if (failure.code() == ErrDatabaseDamaged) {
        return;
      }
      out->push_back({true, 0,
                      "dating the holidays of " + std::to_string(year) +
                          " ends the run with code " + std::to_string(failure.code())});
      continue;
    }
    if (run.year_count >= kYearListCapacity) {
      out->push_back({false, 0,
                      "the holidays of " + std::to_string(year) + " fill the program's list of " +
                          std::to_string(kYearListCapacity) + "; later ones are dropped"});
    }
    std::map<std::pair<int, int>, std::vector<int>> on_day;
    for (int k = 1; k <= std::min(run.year_count, kYearListCapacity); ++k) {
      const HolidayEntry& entry = run.year_list[static_cast<std::size_t>(k)];
      if (entry.state != kStateOn || entry.month < 1 || entry.month > 12 || entry.day < 1 ||
          entry.day > GregorianDaysInMonth(year, entry.month)) {
        continue;
      }
      on_day[{entry.month, entry.day}].push_back(std::atoi(entry.name.str().c_str() + 1));
    }
    for (auto& [day, records] : on_day) {
      if (records.size() >= static_cast<std::size_t>(kDayScreenCapacity)) {
        crowded[day][records].push_back(year);
      }
    }
  }
  for (const auto& [day, by_records] : crowded) {
    for (const auto& [records, years] : by_records) {
      std::string when = Date(years.front(), day.first, day.second);
      for (std::size_t i = 1; i < years.size(); ++i) {
        when += i + 1 == years.size() ? " and " : ", ";
        when += std::to_string(years[i]);
      }
      out->push_back({true, 0,
                      std::to_string(records.size()) + " holidays are on for " + when +
                          " (records " + RecordList(records) +
                          "): the screen shows nine, so that day's run ends with " +
                          Code(ErrIllegalCall) + " before anything is installed"});
    }
  }
}

void CheckFile(std::string_view bytes, std::vector<Finding>* out) {
  const std::size_t whole = bytes.size() / kRecordSize;
  const std::string problem = DatabaseLengthProblem(static_cast<std::int64_t>(bytes.size()), bytes);
  if (!problem.empty()) {
    out->push_back({true, 0,
                    "the file is " + problem + ". Every run ends with " + Code(ErrDatabaseDamaged) +
                        " before it changes anything"});
  }
  if (whole == 0) {
    return;
  }
  const int count = DecodeRecord(bytes.data()).month;
  const std::string says = "gives the count " + std::to_string(count);
  if (count < 1) {
    out->push_back({true, 1, says + ": no record is dated at all"});
  } else if (count > kRecordCapacity) {
    out->push_back({true, 1,
                    says + ": the program reads only the first " + std::to_string(kRecordCapacity) +
                        " records" +
                        (whole < static_cast<std::size_t>(kRecordCapacity)
                             ? ", and the file holds " + std::to_string(whole) + ": records " +
                                   std::to_string(whole + 1) + " to " +
                                   std::to_string(kRecordCapacity) + " are read as empty records"
                             : std::string())});
  } else if (static_cast<std::size_t>(count) > whole) {
    out->push_back({true, 1,
                    says + ", but the file holds " + std::to_string(whole) + ": records " +
                        std::to_string(whole + 1) + " to " + std::to_string(count) +
                        " are read as empty records"});
  } else if (static_cast<std::size_t>(count) < whole) {
    out->push_back({true, 1,
                    says + ", but the file holds " + std::to_string(whole) + ": records " +
                        std::to_string(count + 1) + " to " + std::to_string(whole) +
                        " are never read"});
  }
}

void CheckSettings(const Settings& settings, std::vector<Finding>* out) {
  for (const auto& [ext, key] :
       {std::pair{settings.ansi_ext, "ANSI="}, std::pair{settings.ascii_ext, "ASCII="}}) {
    if (ext.size() != 4) {
      out->push_back({false, 0,
                      std::string(key) + " gives the extension \"" + ext +
                          "\", which is not a point and three letters: no screen of that "
                          "variant can be installed (" +
                          Code(ErrNothingCopied) + ")"});
    }
  }
  if (settings.sequence != 0 && settings.sequence != 1 && settings.sequence != 2) {
    out->push_back({false, 0,
                    "SEQUENCE= is neither 0, 1 nor 2: a day without a holiday "
                    "installs no screen, and the targets keep their old files"});
  }
}

}  // namespace

int GregorianDaysInMonth(int year, int month) {
  static const int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    return 0;
  }
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) {
    return 29;
  }
  return kDays[month];
}

std::string NameProblem(std::string_view field) {
  const std::string name = FieldName(field);
  if (name.empty()) {
    return "has no screen file name";
  }
  if (IsPlainFileName(name)) {
    return "";
  }
  if (name == "." || name == "..") {
    return "\"" + name + "\" is not a file name: the run ends with " + Code(ErrBadFileName);
  }
  return "\"" + FormatText(name) +
         "\" is not a plain file name (no /, \\, :, *, ? or control characters): the run "
         "ends with " +
         Code(ErrBadFileName);
}

std::vector<Finding> CheckDatabaseFile(std::string_view bytes) {
  std::vector<Finding> out;
  if (bytes.empty()) {
    out.push_back(
        {true, 0, "the database is empty: every run ends with " + Code(ErrDatabaseMissing)});
  } else {
    CheckFile(bytes, &out);
  }
  return out;
}

namespace {

// What the walk through the records counts and collects on its way.
struct RecordTally {
  int templates = 0;
  int pool = 0;
  std::set<std::string> loose_and_archived;
  std::set<std::string> screens;         // every plain screen file name of the records
  std::map<std::string, int> installed;  // the screens a day can put up, with their first record
};

// Why the day off in lieu or the year range at `position` gives nothing,
// or "" when it works.
std::string LinkedRuleProblem(const std::vector<HolidayRecord>& records, int position) {
  const HolidayRecord& record = records[static_cast<std::size_t>(position - 1)];
  const int evaluated = std::clamp<int>(records[0].month, 0, kRecordCapacity);
  if (record.rule_type == RuleObservedDay) {
    const std::string problem = ObservedDayProblem(record);
    if (!problem.empty()) {
      return "is never dated: " + problem;
    }
    const int observed = record.month;
    if (observed > evaluated) {
      return "is never dated: it observes record " + std::to_string(observed) +
             ", past the record count " + std::to_string(evaluated);
    }
    int feast = 0;
    const HolidayRecord& target = records[static_cast<std::size_t>(observed - 1)];
    if (target.rule_type == RuleObservedDay || !IsDatedRuleType(target.rule_type) ||
        (target.rule_type == RuleMoveableFeast &&
         RecordRole(records, observed, &feast) == RuleKind::kRaw)) {
      return "is never dated: it observes record " + std::to_string(observed) +
             ", which dates nothing";
    }
    return "";
  }
  const std::string years =
      "from " + std::to_string(record.month) + " until " + std::to_string(record.day_or_weekday);
  if (position < 2 || !LimitsRecord(records[static_cast<std::size_t>(position - 2)], record)) {
    return "is a year range (" + years +
           ") that takes no part: the record before it dates nothing, or is a year range itself";
  }
  if (record.month < 0 || record.day_or_weekday < 0) {
    return "is a year range (" + years + ") with a year below 0, which is no year";
  }
  if (record.month != 0 && record.day_or_weekday != 0 && record.month > record.day_or_weekday) {
    return "is a year range (" + years + ") that holds in no year: record " +
           std::to_string(position - 1) + " is never dated";
  }
  return "";
}

// The checks of one record's rule, of rule type `type` (0 when it is not
// dated); whether a day can put its screen up.
bool CheckRule(const std::vector<HolidayRecord>& records, int position, int type, bool dated,
               RecordTally& tally, std::vector<Finding>* out) {
  const HolidayRecord& record = records[static_cast<std::size_t>(position - 1)];
  bool shown = false;  // a day can put this screen up
  if (type == RuleMoveableFeast && position != kFriday13Record &&
      position != kLateAprilWednesdayRecord) {
    ++tally.templates;
    if (tally.templates == kFeastCapacity + 1) {
      out->push_back({true, position,
                      "is feast template 15 or later: the program knows fourteen feasts, so "
                      "this record and every later feast template are never dated"});
    }
    shown = tally.templates <= kFeastCapacity && record.state == kStateOn;
  } else if (type == RuleFixedDate || type == RuleWeekdayInMonth || type == RuleMoveableFeast ||
             type == RuleObservedDay || IsWorldRuleType(type)) {
    shown = record.state == kStateOn;
  }
  if (type == RuleObservedDay || type == RuleYearRange) {
    const std::string never = LinkedRuleProblem(records, position);
    if (!never.empty()) {
      out->push_back({false, position, never});
      shown = false;
    }
  }
  if (IsWorldRuleType(type)) {
    const std::string never = WorldRuleProblem(record);
    if (!never.empty()) {
      out->push_back({false, position, "is never dated: " + never});
      shown = false;
    }
  }
  if (type == RuleWeekdayInMonth && record.month < 1) {
    out->push_back({true, position,
                    "is a weekday rule with month " + std::to_string(record.month) +
                        ": every run ends with " + Code(ErrIllegalCall) + " while dating it"});
    shown = false;
  } else if ((type == RuleWeekdayInMonth || type == RuleFixedDate) &&
             (record.month < 1 || record.month > 12)) {
    out->push_back({false, position,
                    "has month " + std::to_string(record.month) +
                        ", which is no month; `feston-dat year` shows the date it gets"});
  }
  if (type == RuleWeekdayInMonth && (record.offset_or_week < 1 || record.offset_or_week > 5)) {
    out->push_back({false, position,
                    "asks for week " + std::to_string(record.offset_or_week) +
                        " of its month; the program takes it as the first week"});
  }
  if (position == 1 && dated && (type == RuleFixedDate || type == RuleWeekdayInMonth)) {
    out->push_back({false, 1,
                    "is also dated as a holiday, with the record count " +
                        std::to_string(record.month) + " as its month"});
  }
  if (dated) {
    const std::string unused = UnusedWords(record, position);
    if (!unused.empty()) {
      out->push_back({false, position, unused});
    }
  }
  return shown;
}

// An Islamic record whose method cannot date some of the checked years: the
// Umm al-Qura tables end with 1500 AH, the crescent methods are worked out
// for 1900 to 2100; outside them the record has no date.
void CheckIslamicReach(const HolidayRecord& record, int position, int first_year, int years,
                       std::vector<Finding>* out) {
  const int method = record.weekday_offset;
  const std::optional<DayRange> reach = IslamicMethodReach(method);
  if (record.rule_type != RuleIslamicDate || !reach || years < 1) {
    return;
  }
  const std::int64_t first = GregorianDayNumber(first_year, 1, 1);
  const std::int64_t end = GregorianDayNumber(first_year + years, 1, 1);
  const auto date_of = [](std::int64_t day) {
    const int year = GregorianYearOf(day);
    const MonthDay date = MonthDayInYear(year, day);
    return Date(year, date.month, date.day);
  };
  const std::string name(IslamicMethodName(method));
  const std::string span = method == kIslamicUmmAlQura
                               ? "the " + name + " tables, which run from 1356 to 1500 AH"
                               : name + "'s criterion, which is worked out for " +
                                     std::to_string(kFirstSkyYear) + " to " +
                                     std::to_string(kLastSkyYear);
  if (end > reach->end) {
    out->push_back(
        {false, position,
         "is dated by " + span + ": it has no date from " + date_of(reach->end) + " on"});
  }
  if (first < reach->first) {
    out->push_back({false, position,
                    "is dated by " + span + ": it has no date before " + date_of(reach->first)});
  }
}

// A date of one year gone by (a set keeps such a day for the record, as
// Germany's keeps Reformation Day 10/31/2017) is never dated again: nothing
// about it can go wrong, not even a missing screen, and a note says so.
bool IsPastOneYearDate(const HolidayRecord& record, int type, int position, int this_year,
                       std::vector<Finding>* out) {
  if (type != RuleOneYearDate || record.weekday_offset >= this_year) {
    return false;
  }
  Finding note{false, position,
               "is dated only in " + std::to_string(record.weekday_offset) +
                   ", a year gone by: no run installs its screen again"};
  note.note = true;
  out->push_back(note);
  return true;
}

// Whether the record is a default choice that the settings' SEQUENCE= can
// pick (any, when `sequence` is below 0: no settings); counts the pool.
bool IsPicked(int type, int position, float sequence, RecordTally& tally) {
  bool picked = false;  // a default choice, installed only when on
  if (type == RulePoolScreen) {
    ++tally.pool;
    picked = sequence < 0 || sequence == 1 || sequence == 2;
  }
  if (position == 1) {
    picked = picked || sequence < 0 || sequence == 0;
  }
  return picked;
}

// The checks of the screen file of a record that a day can put up, or that
// the settings can pick; `installed` when a run would install it.
void CheckScreen(const HolidayRecord& record, int position, bool installed,
                 const Settings* settings, Board* board, RecordTally& tally,
                 std::vector<Finding>* out) {
  const std::string problem = NameProblem(record.screen_file);
  if (!problem.empty()) {
    out->push_back({installed, position, "screen file " + problem});
    return;
  }
  if (!installed || settings == nullptr) {
    return;
  }
  const std::string name = FieldName(record.screen_file);
  tally.installed.emplace(name, position);
  const std::string extension = NameExtension(name);
  if (extension != settings->ascii_ext && extension != settings->ansi_ext) {
    out->push_back({true, position,
                    "screen file \"" + name + "\" ends neither in the ANSI= extension " +
                        settings->ansi_ext + " nor in the ASCII= extension " + settings->ascii_ext +
                        ": its day ends with " + Code(ErrNothingCopied)});
  }
  if (board == nullptr) {
    return;
  }
  const std::string missing = board->Missing(name);
  if (missing == kLoose) {
    // A loose screen is used as it is and kept; nothing goes wrong.
  } else if (missing == kLooseAndArchived) {
    if (tally.loose_and_archived.insert(UpperCase(name)).second) {
      out->push_back({false, position,
                      "screen file \"" + name + "\" is loose in " +
                          SlashPath(settings->source_path) + " and also in " +
                          settings->archive_name +
                          ": a run that shows it installs this loose copy and then deletes "
                          "it, as it deletes what it unpacks; later runs take the archive's"});
    }
  } else if (!missing.empty()) {
    out->push_back({true, position, "screen file \"" + name + "\" " + missing});
  }
}

// An off holiday whose screen the board does not offer yet: not wrong, but
// worth a line, so that the list of holidays still waiting for their art is
// in the check of the board.
void CheckWaitingScreen(const HolidayRecord& record, int position, int type,
                        const Settings& settings, Board& board, std::vector<Finding>* out) {
  const bool holiday = type == RuleFixedDate || type == RuleWeekdayInMonth ||
                       type == RuleMoveableFeast || IsWorldRuleType(type);
  if (!holiday || record.state == kStateOn || !NameProblem(record.screen_file).empty()) {
    return;
  }
  const std::string name = FieldName(record.screen_file);
  const std::string missing = board.Missing(name);
  if (missing.empty() || missing == kLoose || missing == kLooseAndArchived) {
    return;
  }
  Finding finding{false, position,
                  "is off, waiting for its screen: " + name + " is not in " +
                      SlashPath(settings.source_path) + " yet (\"on " + name +
                      "\" in the rule file turns it on)"};
  finding.note = true;
  out->push_back(finding);
}

// Whether a day without a holiday gets a screen from the settings.
void CheckDefaultScreen(float sequence, int pool, const HolidayRecord& first,
                        std::vector<Finding>* out) {
  if ((sequence == 1 || sequence == 2) && pool == 0) {
    out->push_back({false, 0,
                    "SEQUENCE= picks from the default pool, but no record is a pool "
                    "screen: a day without a holiday installs no screen, and the targets keep "
                    "their old files"});
  }
  if (sequence == 0 && first.state != kStateOn) {
    out->push_back({false, 1,
                    "is the default screen for SEQUENCE=0, but it is off: a day "
                    "without a holiday installs no screen, and the targets keep their old files"});
  }
}

// What is about FESTON.INI first, by line; then the database, by record.
void SortFindings(std::vector<Finding>& out) {
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
    if (a.about_ini != b.about_ini) {
      return a.about_ini;
    }
    return a.about_ini ? a.line < b.line : a.record < b.record;
  });
}

}  // namespace

std::vector<Finding> CheckDatabase(const CheckInput& input) {
  std::vector<Finding> out = CheckDatabaseFile(input.database);
  if (input.database.empty()) {
    return out;
  }
  const std::vector<HolidayRecord> records = LoadedRecords(input.database);
  const int stored_count = records[0].month;
  const int evaluated = std::clamp(stored_count, 0, kRecordCapacity);
  const Settings* settings = input.settings;
  const float sequence = settings != nullptr ? settings->sequence : -1;
  MemoryFileSystem empty;
  FileSystem& disk = input.files != nullptr ? *input.files : empty;
  std::optional<Board> board;
  if (settings != nullptr) {
    CheckSettings(*settings, &out);
    board.emplace(*settings, disk);
    if (!board->archive_problem().empty()) {
      out.push_back({true, 0,
                     "the archive " + SlashPath(settings->source_path + settings->archive_name) +
                         " " + board->archive_problem()});
    }
  }

  RecordTally tally;
  for (int position = 1; position <= static_cast<int>(records.size()); ++position) {
    const HolidayRecord& record = records[static_cast<std::size_t>(position - 1)];
    const bool dated = position <= evaluated;
    if (NameProblem(record.screen_file).empty()) {
      tally.screens.insert(FieldName(record.screen_file));
    }
    const int type = dated ? record.rule_type : 0;
    const bool shown = CheckRule(records, position, type, dated, tally, &out) &&
                       !IsPastOneYearDate(record, type, position, input.first_year, &out);
    if (type == RuleIslamicDate) {
      CheckIslamicReach(record, position, input.first_year, input.years, &out);
    }
    const bool picked = IsPicked(type, position, sequence, tally);
    if (shown || picked) {
      CheckScreen(record, position, shown || record.state == kStateOn, settings,
                  board ? &*board : nullptr, tally, &out);
    }
    if (board) {
      CheckWaitingScreen(record, position, type, *settings, *board, &out);
    }
  }
  if (settings != nullptr) {
    CheckDefaultScreen(sequence, tally.pool, records[0], &out);
  }
  if (board) {
    CheckTargets(*settings, disk, *board, tally.screens, &out);
    for (Finding& finding :
         CheckScreenCodes(ScreensToCheck(*settings, *board, tally.screens), input.codes)) {
      out.push_back(std::move(finding));
    }
    CheckScreenFiles(*settings, disk, tally.installed, &out);
  }
  CheckCrowdedDays(input, disk, &out);
  SortFindings(out);
  return out;
}

}  // namespace feston
