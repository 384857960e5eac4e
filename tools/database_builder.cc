// Turns a rule file into the records of FESTON.DAT, placed where the program looks for them, and a
// database back into a rule file. Tested by tests/tools/database_builder_test.cc.
#include "database_builder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/text.h"
#include "calendar/world_rules.h"
#include "calendar/year_range.h"
#include "linked_forms.h"
#include "settings/holiday_database.h"

namespace feston {

namespace {

bool IsPadding(const HolidayRecord& record) {
  const HolidayRecord padding = PaddingRecord();
  return record.name == padding.name && record.screen_file == padding.screen_file &&
         record.unread == padding.unread && record.state == padding.state &&
         record.rule_type == padding.rule_type && record.month == padding.month &&
         record.day_or_weekday == padding.day_or_weekday &&
         record.offset_or_week == padding.offset_or_week &&
         record.weekday_offset == padding.weekday_offset;
}

std::string Range(int first, int last) {
  return first == last ? "record " + std::to_string(first)
                       : "records " + std::to_string(first) + " to " + std::to_string(last);
}

class Placer {
 public:
  // `reserved` holds the positions that Put fills later: Friday the 13th's,
  // the late-April Wednesday's and the year range after either.
  Placer(std::set<int> reserved, BuiltDatabase* out) : reserved_(std::move(reserved)), out_(out) {}

  void Put(int position, const HolidayRecord& record, int line, const std::string& file = "") {
    slots_[position] = {record, line, file};
    top_ = std::max(top_, position);
  }

  // The next free number in file order; returns it.
  int PutNext(const HolidayRecord& record, int line, std::string_view what,
              const std::string& file = "") {
    const int position = Next(record, line, what, file);
    Put(position, record, line, file);
    next_ = position + 1;
    if (record.rule_type == RuleMoveableFeast) {
      ++templates_;
    }
    return position;
  }

  // The next two free numbers in a row, for a record and the year range
  // that limits it; returns the first.
  int PutNextPair(const HolidayRecord& record, const HolidayRecord& range, int line, int range_line,
                  std::string_view what, const std::string& file = "") {
    int position = Next(record, line, what, file);
    while (reserved_.count(position + 1) != 0) {
      Put(position, PaddingRecord(), 0);
      out_->notes.push_back({line,
                             "record " + std::to_string(position) + " is padding, so that " +
                                 std::string(what) + " and its years stand together",
                             file});
      next_ = position + 1;
      position = Next(record, line, what, file);
    }
    Put(position, record, line, file);
    Put(position + 1, range, range_line, file);
    next_ = position + 2;
    if (record.rule_type == RuleMoveableFeast) {
      ++templates_;
    }
    return position;
  }

  HolidayRecord& At(int position) { return slots_[position].record; }

  int templates() const { return templates_; }
  int top() const { return top_; }

  // Fills the holes below the top with padding, saying where.
  void Finish() {
    int run_start = 0;
    for (int position = 2; position <= top_ + 1; ++position) {
      const bool hole = position <= top_ && slots_.count(position) == 0;
      if (hole) {
        slots_[position] = {PaddingRecord(), 0, ""};
        if (run_start == 0) {
          run_start = position;
        }
      } else if (run_start != 0) {
        out_->notes.push_back(
            {0, Range(run_start, position - 1) + " are padding (off, taking no part), so that " +
                    (position == kLateAprilWednesdayRecord ? "the late-April Wednesday"
                                                           : "Friday the 13th") +
                    " is record " + std::to_string(position)});
        run_start = 0;
      }
    }
    for (const auto& [position, slot] : slots_) {
      out_->records.push_back(slot.record);
      out_->record_lines.push_back(slot.line);
      out_->record_files.push_back(slot.file);
    }
  }

 private:
  struct Slot {
    HolidayRecord record;
    int line = 0;
    std::string file;
  };

  // The first number from next_ on that `record` may take. A moveable-feast
  // record must not land on 74 or 225, where the program would take it for
  // Friday the 13th or the late-April Wednesday.
  int Next(const HolidayRecord& record, int line, std::string_view what, const std::string& file) {
    for (;; ++next_) {
      if (reserved_.count(next_) != 0) {
        continue;
      }
      const bool special = next_ == kFriday13Record || next_ == kLateAprilWednesdayRecord;
      if (!special || record.rule_type != RuleMoveableFeast) {
        return next_;
      }
      Put(next_, PaddingRecord(), 0);
      out_->notes.push_back(
          {line,
           "record " + std::to_string(next_) + " is padding, so that " + std::string(what) +
               " is not taken for " +
               (next_ == kFriday13Record ? "Friday the 13th" : "the late-April Wednesday"),
           file});
    }
  }

  std::set<int> reserved_;
  BuiltDatabase* out_;
  std::map<int, Slot> slots_;
  int next_ = 2;
  int top_ = 1;
  int templates_ = 0;
};

std::string FeastList() {
  std::string list;
  for (int feast = 1; feast <= kFeastCapacity; ++feast) {
    list += feast > 1 ? ", " : "";
    list += FeastName(feast);
  }
  return list;
}

std::string LineName(const RuleLine& line) {
  return "line " + std::to_string(line.line_number) + (line.file.empty() ? "" : " of " + line.file);
}

// For each line, the index of the year-range line that limits it (the line
// right after it, in the same file), or -1. A range after a line that dates
// nothing would take no part, so it is an error.
std::vector<int> RangesOf(const RuleFile& file, std::vector<Diagnostic>* errors) {
  std::vector<int> ranges(file.lines.size(), -1);
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const RuleLine& line = file.lines[i];
    if (line.kind != RuleKind::kYearRange) {
      continue;
    }
    const RuleLine* above = i > 0 ? &file.lines[i - 1] : nullptr;
    if (above != nullptr && above->file == line.file && above->kind != RuleKind::kDefault &&
        above->kind != RuleKind::kYearRange && IsDatedRuleType(above->record.rule_type)) {
      ranges[i - 1] = static_cast<int>(i);
      continue;
    }
    std::string why = "it is the first line of its file";
    if (above != nullptr && above->file != line.file) {
      why = "the line above it is in another file";
    } else if (above != nullptr && above->kind == RuleKind::kYearRange) {
      why =
          "the line above it gives years itself (write both years on one line, \"from 2014 "
          "until 2020\")";
    } else if (above != nullptr) {
      why = LineName(*above) + " dates no holiday";
    }
    errors->push_back({line.line_number,
                       "\"from\" and \"until\" give the years of the holiday line right above "
                       "them, but " +
                           why,
                       line.file});
  }
  return ranges;
}

// Sets the month word of each day off in lieu to the record of the holiday
// it observes.
void ResolveObservedDays(const RuleFile& file, const std::vector<int>& positions, Placer& placer,
                         std::vector<Diagnostic>* errors) {
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const RuleLine& line = file.lines[i];
    if (line.kind != RuleKind::kObservedDay || positions[i] == 0 ||
        line.observed_by == ObservedBy::kNumber) {
      continue;
    }
    int target = -1;
    std::string problem;
    if (line.observed_by == ObservedBy::kLineAbove) {
      target = ObservedLineAbove(file.lines, i);
      problem =
          "\"observed\" without a name observes the nearest holiday line above it in its "
          "file, and there is none; name the holiday, as in observed \"New Year's Day\"";
    } else {
      std::vector<int> named;
      for (std::size_t j = 0; j < file.lines.size(); ++j) {
        if (Observable(file.lines[j]) &&
            SameName(file.lines[j].record.name.view(), line.observed_name)) {
          named.push_back(static_cast<int>(j));
        }
      }
      const std::string name = "\"" + TrimTrailingSpaces(line.observed_name) + "\"";
      if (named.size() == 1) {
        target = named[0];
      } else if (named.empty()) {
        problem = "no holiday line is named " + name;
      } else {
        problem = std::to_string(named.size()) + " holiday lines are named " + name + " (";
        for (std::size_t k = 0; k < named.size(); ++k) {
          problem +=
              (k == 0 ? "" : ", ") + LineName(file.lines[static_cast<std::size_t>(named[k])]);
        }
        problem += "); write the day off right below the one it observes, without a name";
      }
    }
    if (target < 0) {
      errors->push_back({line.line_number, problem, line.file});
      continue;
    }
    placer.At(positions[i]).month =
        static_cast<std::int16_t>(positions[static_cast<std::size_t>(target)]);
  }
}

// Whether record `position` dates holidays that a day off in lieu can observe.
bool ObservableRecord(const std::vector<HolidayRecord>& records, int position) {
  const int type = records[static_cast<std::size_t>(position - 1)].rule_type;
  return position >= 2 && type != RuleObservedDay && IsDatedRuleType(type);
}

// How the dump's line of the day off in lieu at `position` names the holiday
// it observes: not at all when it is the nearest one above it, else by its
// name when no other has that name, else by its number.
std::string ObservedReference(const std::vector<HolidayRecord>& records, int position) {
  const int count = static_cast<int>(records.size());
  const int observed = records[static_cast<std::size_t>(position - 1)].month;
  int above = position - 1;
  while (above >= 2 && !ObservableRecord(records, above)) {
    --above;
  }
  if (above >= 2 && above == observed) {
    return "";
  }
  if (observed >= 2 && observed <= count && ObservableRecord(records, observed)) {
    const HolidayRecord& target = records[static_cast<std::size_t>(observed - 1)];
    int same = 0;
    for (int p = 2; p <= count; ++p) {
      same +=
          ObservableRecord(records, p) &&
                  SameName(records[static_cast<std::size_t>(p - 1)].name.view(), target.name.view())
              ? 1
              : 0;
    }
    std::string quoted = QuotedName(target.name.view());
    if (same == 1 && !quoted.empty()) {
      return quoted;
    }
  }
  return "record " + std::to_string(observed);
}

}  // namespace

HolidayRecord PaddingRecord() {
  HolidayRecord record;
  record.name = std::string(kNameWidth, ' ');
  record.screen_file = std::string(kScreenFileWidth, ' ');
  record.state = 1;
  record.rule_type = 0;
  return record;
}

BuiltDatabase BuildDatabase(const RuleFile& file) {
  BuiltDatabase out;
  out.errors = file.errors;
  const RuleLine* singles[3] = {nullptr, nullptr, nullptr};  // default, Friday 13th, late April
  for (const RuleLine& line : file.lines) {
    int which = -1;
    if (line.kind == RuleKind::kDefault) {
      which = 0;
    } else if (line.kind == RuleKind::kFriday13) {
      which = 1;
    } else if (line.kind == RuleKind::kLateApril) {
      which = 2;
    }
    if (which < 0) {
      continue;
    }
    if (singles[which] != nullptr) {
      static const char* const kWhat[] = {"default", "Friday the 13th", "late-April Wednesday"};
      out.errors.push_back({line.line_number,
                            std::string("a second ") + kWhat[which] + " line (the first is line " +
                                std::to_string(singles[which]->line_number) +
                                "); the database holds one",
                            line.file});
    } else {
      singles[which] = &line;
    }
  }

  const std::vector<int> ranges = RangesOf(file, &out.errors);
  auto index_of = [&file](const RuleLine* line) {
    return line == nullptr ? -1 : static_cast<int>(line - file.lines.data());
  };
  auto range_of = [&ranges](int index) {
    return index < 0 ? -1 : ranges[static_cast<std::size_t>(index)];
  };
  std::set<int> reserved;
  if (singles[1] != nullptr) {
    reserved.insert(kFriday13Record);
    if (range_of(index_of(singles[1])) >= 0) {
      reserved.insert(kFriday13Record + 1);
    }
  }
  if (singles[2] != nullptr) {
    reserved.insert(kLateAprilWednesdayRecord);
    if (range_of(index_of(singles[2])) >= 0) {
      reserved.insert(kLateAprilWednesdayRecord + 1);
    }
  }
  Placer placer(reserved, &out);
  // The record each line became; 0 for none.
  std::vector<int> positions(file.lines.size(), 0);
  auto put_next = [&](std::size_t index, std::string_view what) {
    const RuleLine& line = file.lines[index];
    const int range = ranges[index];
    if (range < 0) {
      positions[index] = placer.PutNext(line.record, line.line_number, what, line.file);
      return;
    }
    const RuleLine& years = file.lines[static_cast<std::size_t>(range)];
    positions[index] = placer.PutNextPair(line.record, years.record, line.line_number,
                                          years.line_number, what, line.file);
    positions[static_cast<std::size_t>(range)] = positions[index] + 1;
  };
  std::map<int, int> feast_lines;  // feast number -> line
  for (std::size_t index = 0; index < file.lines.size(); ++index) {
    const RuleLine& line = file.lines[index];
    switch (line.kind) {
      case RuleKind::kDefault:
      case RuleKind::kFriday13:
      case RuleKind::kLateApril:
      case RuleKind::kYearRange:
        break;
      case RuleKind::kFeast: {
        const std::string name(FeastName(line.feast));
        if (line.feast <= placer.templates()) {
          std::string message = name + " is feast " + std::to_string(line.feast) + ", but " +
                                std::to_string(placer.templates()) +
                                " feast templates come before it";
          auto earlier = feast_lines.lower_bound(line.feast);
          if (earlier != feast_lines.end()) {
            message += " (" + std::string(FeastName(earlier->first)) + " on line " +
                       std::to_string(earlier->second) + ")";
          }
          message += "; list the feasts in this order: " + FeastList();
          out.errors.push_back({line.line_number, message, line.file});
          break;
        }
        if (placer.templates() + 1 < line.feast) {
          const int first = placer.templates() + 1;
          std::string names;
          for (int feast = first; feast < line.feast; ++feast) {
            HolidayRecord filler = PaddingRecord();
            filler.rule_type = RuleMoveableFeast;
            std::string name(kNameWidth, ' ');
            name.replace(0, FeastName(feast).size(), FeastName(feast));
            filler.name = name;
            placer.PutNext(filler, 0, "the placeholder for " + std::string(FeastName(feast)));
            names += feast > first ? ", " : "";
            names += FeastName(feast);
          }
          out.notes.push_back({line.line_number, "added off placeholders for " + names +
                                                     " before " + name + ", so that " + name +
                                                     " takes the date of feast " +
                                                     std::to_string(line.feast)});
        }
        feast_lines[line.feast] = line.line_number;
        put_next(index, name);
        break;
      }
      default:
        put_next(index, "the record of line " + std::to_string(line.line_number));
        break;
    }
  }
  for (int which = 1; which <= 2; ++which) {
    const RuleLine* single = singles[which];
    if (single == nullptr) {
      continue;
    }
    const int position = which == 1 ? kFriday13Record : kLateAprilWednesdayRecord;
    placer.Put(position, single->record, single->line_number, single->file);
    positions[static_cast<std::size_t>(index_of(single))] = position;
    const int range = range_of(index_of(single));
    if (range >= 0) {
      const RuleLine& years = file.lines[static_cast<std::size_t>(range)];
      placer.Put(position + 1, years.record, years.line_number, years.file);
      positions[static_cast<std::size_t>(range)] = position + 1;
    }
  }
  if (singles[0] != nullptr) {
    placer.Put(1, singles[0]->record, singles[0]->line_number, singles[0]->file);
  } else {
    placer.Put(1, PaddingRecord(), 0);
    out.notes.push_back({0,
                         "no default line: record 1 is a blank default screen that is off, so "
                         "with SEQUENCE=0 a day without a holiday installs nothing"});
  }
  ResolveObservedDays(file, positions, placer, &out.errors);
  placer.Finish();
  if (placer.templates() > kFeastCapacity) {
    out.notes.push_back({0, std::to_string(placer.templates()) +
                                " feast templates: the program dates only the first " +
                                std::to_string(kFeastCapacity)});
  }
  const int count = static_cast<int>(out.records.size());
  if (count > kRecordCapacity) {
    out.errors.push_back({0, "the rules make " + std::to_string(count) +
                                 " records; the program reads at most " +
                                 std::to_string(kRecordCapacity)});
  }
  out.records[0].month = static_cast<std::int16_t>(count);
  return out;
}

std::string EncodeDatabase(const std::vector<HolidayRecord>& records) {
  std::string bytes(records.size() * kRecordSize, '\0');
  for (std::size_t i = 0; i < records.size(); ++i) {
    EncodeRecord(records[i], bytes.data() + i * kRecordSize);
  }
  return bytes;
}

std::vector<HolidayRecord> DecodeDatabase(std::string_view bytes) {
  std::vector<HolidayRecord> records;
  for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    records.push_back(DecodeRecord(bytes.data() + at));
  }
  return records;
}

std::vector<HolidayRecord> LoadedRecords(std::string_view bytes) {
  std::vector<HolidayRecord> records = DecodeDatabase(bytes);
  const char zeros[kRecordSize] = {};
  if (records.empty()) {
    // A file shorter than one record: the program reads an empty record 1,
    // none of the bytes the file does hold.
    records.push_back(DecodeRecord(zeros));
  }
  const int count = std::clamp<int>(records[0].month, 1, kRecordCapacity);
  records.resize(static_cast<std::size_t>(count), DecodeRecord(zeros));
  return records;
}

std::vector<HolidayRecord> RepairedRecords(std::string_view bytes) {
  std::vector<HolidayRecord> records = LoadedRecords(bytes);
  records[0].month = static_cast<std::int16_t>(records.size());
  return records;
}

RuleKind RecordRole(const std::vector<HolidayRecord>& records, int position, int* feast) {
  *feast = 0;
  const HolidayRecord& record = records[static_cast<std::size_t>(position - 1)];
  if (position == 1) {
    return RuleKind::kDefault;
  }
  if (record.rule_type == RuleMoveableFeast) {
    if (position == kFriday13Record) {
      return RuleKind::kFriday13;
    }
    if (position == kLateAprilWednesdayRecord) {
      return RuleKind::kLateApril;
    }
    int templates = 0;
    for (int p = 2; p <= position; ++p) {
      if (records[static_cast<std::size_t>(p - 1)].rule_type == RuleMoveableFeast &&
          p != kFriday13Record && p != kLateAprilWednesdayRecord) {
        ++templates;
      }
    }
    if (templates <= kFeastCapacity) {
      *feast = templates;
      return RuleKind::kFeast;
    }
    return RuleKind::kRaw;
  }
  switch (record.rule_type) {
    case RuleObservedDay:
      return RuleKind::kObservedDay;
    case RuleYearRange:
      // A range that takes no part is written raw, in the record's place.
      return position >= 3 && LimitsRecord(records[static_cast<std::size_t>(position - 2)], record)
                 ? RuleKind::kYearRange
                 : RuleKind::kRaw;
    case RuleFixedDate:
      return RuleKind::kFixedDate;
    case RuleWeekdayInMonth:
      return RuleKind::kWeekdayInMonth;
    case RulePoolScreen:
      return RuleKind::kPool;
    case 0:
      return RuleKind::kUnused;
    default:
      return IsWorldRuleType(record.rule_type) ? RuleKind::kWorldDate : RuleKind::kRaw;
  }
}

std::string DumpDatabase(const std::vector<HolidayRecord>& records) {
  const int count = static_cast<int>(records.size());
  std::string text = "# FESTON.DAT as a rule file, " + std::to_string(count) +
                     (count == 1 ? " record" : " records") +
                     ". Build it again with: feston-dat build THIS-FILE -o FESTON.DAT\n"
                     "# WHEN | NAME | SCREEN [| FLAGS]\n";
  if (count == 0) {
    return text;
  }
  auto is_computed = [&records](int position) {
    return (position == kFriday13Record || position == kLateAprilWednesdayRecord) &&
           records[static_cast<std::size_t>(position - 1)].rule_type == RuleMoveableFeast;
  };
  // Build places the years of Friday the 13th or the late-April Wednesday
  // right after it, as it places the record itself.
  auto is_special = [&](int position) {
    if (is_computed(position)) {
      return true;
    }
    int feast = 0;
    return is_computed(position - 1) &&
           RecordRole(records, position, &feast) == RuleKind::kYearRange;
  };
  // Build pads the positions below 74 or 225 by itself, so a run of padding
  // that only leads up to those records need not be written.
  int top_special = 0;
  for (int position = 2; position <= count; ++position) {
    if (is_special(position)) {
      top_special = position;
    }
  }
  int last_written = count;
  if (count == top_special) {
    last_written = 1;
    for (int position = 2; position <= count; ++position) {
      if (!is_special(position) && !IsPadding(records[static_cast<std::size_t>(position - 1)])) {
        last_written = position;
      }
    }
  }
  for (int position = 1; position <= count; ++position) {
    if (position > last_written && !is_special(position)) {
      continue;
    }
    int feast = 0;
    const RuleKind kind = RecordRole(records, position, &feast);
    const std::string observed =
        kind == RuleKind::kObservedDay ? ObservedReference(records, position) : "";
    text += FormatRuleLine(records[static_cast<std::size_t>(position - 1)], kind, feast, observed);
    text += '\n';
  }
  return text;
}

}  // namespace feston
