// Turns a rule file into the records of FESTON.DAT, placed where the program
// looks for them, and a database back into a rule file.
// Tested by tests/tools/database_builder_test.cc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rule_file.h"
#include "settings/run_state.h"

namespace feston {

struct BuiltDatabase {
  std::vector<HolidayRecord> records;     // records[0] is record 1
  std::vector<int> record_lines;          // the line each record came from; 0 for padding
  std::vector<std::string> record_files;  // the included file it came from; "" for the file itself
  std::vector<Diagnostic> notes;          // what build added on its own
  std::vector<Diagnostic> errors;
};

/// The record that fills a position nothing else needs: blank, off, rule type 0.
HolidayRecord PaddingRecord();

/// Places the lines' records: the default at 1, Friday the 13th at 74, the
/// late-April Wednesday at 225, every other line in file order in the
/// numbers left, each feast where it is the template of its own feast
/// number (with off placeholders before it when earlier feasts are missing),
/// padding where a position must be filled. Record 1's month word is the count.
BuiltDatabase BuildDatabase(const RuleFile& file);

/// The bytes of FESTON.DAT.
std::string EncodeDatabase(const std::vector<HolidayRecord>& records);

/// The whole 56-byte records of `bytes` (a partial last record is left out).
std::vector<HolidayRecord> DecodeDatabase(std::string_view bytes);

/// The records the program loads from `bytes`: record 1, then records 1 to
/// the count (at least 1, at most 999), records past the end read as zeros.
std::vector<HolidayRecord> LoadedRecords(std::string_view bytes);

/// The records the program loads from `bytes`, with record 1's month word
/// set to their number: what dump writes of a damaged file, which builds
/// into a sound database.
std::vector<HolidayRecord> RepairedRecords(std::string_view bytes);

/// A rule file that BuildDatabase turns back into exactly `records`, when
/// record 1's month word is their number.
std::string DumpDatabase(const std::vector<HolidayRecord>& records);

/// The role of record `position` (1-based) among `records`: how dump writes
/// it and how the program dates it. `feast` receives the template number.
RuleKind RecordRole(const std::vector<HolidayRecord>& records, int position, int* feast);

}  // namespace feston
