// Turns a rule file into the records of FESTON.DAT, placed where the program looks for them, and a
// database back into a rule file. Tested by tests/tools/database_builder_test.cc.
#include "database_builder.h"

#include <algorithm>
#include <map>
#include <optional>

#include "calendar/world_rules.h"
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
  Placer(bool reserved74, bool reserved225, BuiltDatabase* out)
      : reserved74_(reserved74), reserved225_(reserved225), out_(out) {}

  void Put(int position, const HolidayRecord& record, int line, const std::string& file = "") {
    slots_[position] = {record, line, file};
    top_ = std::max(top_, position);
  }

  // The next free number in file order. A moveable-feast record must not
  // land on 74 or 225, where the program would take it for Friday the 13th
  // or the late-April Wednesday.
  void PutNext(const HolidayRecord& record, int line, std::string_view what,
               const std::string& file = "") {
    for (;;) {
      const bool special = next_ == kFriday13Record || next_ == kLateAprilWednesdayRecord;
      if (!special) {
        break;
      }
      const bool reserved = next_ == kFriday13Record ? reserved74_ : reserved225_;
      if (!reserved && record.rule_type == RuleMoveableFeast) {
        Put(next_, PaddingRecord(), 0);
        out_->notes.push_back(
            {line,
             "record " + std::to_string(next_) + " is padding, so that " + std::string(what) +
                 " is not taken for " +
                 (next_ == kFriday13Record ? "Friday the 13th" : "the late-April Wednesday"),
             file});
      } else if (!reserved) {
        break;
      }
      ++next_;
    }
    Put(next_, record, line, file);
    ++next_;
    if (record.rule_type == RuleMoveableFeast) {
      ++templates_;
    }
  }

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

  bool reserved74_;
  bool reserved225_;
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

  Placer placer(singles[1] != nullptr, singles[2] != nullptr, &out);
  std::map<int, int> feast_lines;  // feast number -> line
  for (const RuleLine& line : file.lines) {
    switch (line.kind) {
      case RuleKind::kDefault:
      case RuleKind::kFriday13:
      case RuleKind::kLateApril:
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
        placer.PutNext(line.record, line.line_number, name, line.file);
        break;
      }
      default:
        placer.PutNext(line.record, line.line_number,
                       "the record of line " + std::to_string(line.line_number), line.file);
        break;
    }
  }
  if (singles[1] != nullptr) {
    placer.Put(kFriday13Record, singles[1]->record, singles[1]->line_number, singles[1]->file);
  }
  if (singles[2] != nullptr) {
    placer.Put(kLateAprilWednesdayRecord, singles[2]->record, singles[2]->line_number,
               singles[2]->file);
  }
  if (singles[0] != nullptr) {
    placer.Put(1, singles[0]->record, singles[0]->line_number, singles[0]->file);
  } else {
    placer.Put(1, PaddingRecord(), 0);
    out.notes.push_back({0,
                         "no default line: record 1 is a blank default screen that is off, so "
                         "with SEQUENCE=0 a day without a holiday installs nothing"});
  }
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
  auto is_special = [&records](int position) {
    return (position == kFriday13Record || position == kLateAprilWednesdayRecord) &&
           records[static_cast<std::size_t>(position - 1)].rule_type == RuleMoveableFeast;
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
    text += FormatRuleLine(records[static_cast<std::size_t>(position - 1)], kind, feast);
    text += '\n';
  }
  return text;
}

}  // namespace feston
