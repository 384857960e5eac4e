// The rule file: FESTON.DAT written as text for people to edit. One holiday a
// line, "WHEN | NAME | SCREEN [| FLAGS]"; README.md describes the format.
// The parser takes any bytes and never fails on them; it reports what it
// cannot read with the line number. Tested by tests/tools/rule_file_test.cc.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/types.h"

namespace feston {

constexpr int kFeastNameCount = 14;

/// What a line's WHEN field asks for. It decides where build puts the record.
enum class RuleKind {
  kDefault,         // record 1, the default screen
  kFixedDate,       // "12/25", "12/31 +1"
  kWeekdayInMonth,  // "4th Thursday of November +1", "last Monday of May"
  kFeast,           // "Easter": a feast template, placed for its feast number
  kFriday13,        // "Friday the 13th": record 74
  kLateApril,       // "late-April Wednesday": record 225
  kPool,            // a default-pool screen
  kUnused,          // a record that takes no part (off unless "on")
  kRaw,             // every field given by flags
};

/// A message about one line of a rule file (line 0: the file as a whole).
struct Diagnostic {
  int line = 0;
  std::string message;
};

/// One holiday line, read.
struct RuleLine {
  int line_number = 0;
  RuleKind kind = RuleKind::kRaw;
  int feast = 0;  // 1 to 14 for kFeast
  // Every field as it goes into the database, except record 1's month word,
  // which build sets to the record count.
  HolidayRecord record;
};

struct RuleFile {
  std::vector<RuleLine> lines;
  std::vector<Diagnostic> errors;
};

/// Reads a whole rule file. Lines that cannot be read are left out and
/// reported in `errors`; the others are kept, in file order.
RuleFile ParseRuleFile(std::string_view text);

/// Reads one line (no line end). Returns nothing for a blank or comment line
/// or, with `error` set, for a line it cannot read.
std::optional<RuleLine> ParseRuleLine(std::string_view line, int line_number, std::string* error);

/// The canonical name of feast 1 to 14 ("Shrove Tuesday" ... "Hanukkah").
std::string_view FeastName(int feast);

/// A line that reads back as exactly `record` with the role `kind` (and
/// `feast` for kFeast): the plain form when it carries every byte, otherwise
/// the same rule with flags, otherwise the raw form.
std::string FormatRuleLine(const HolidayRecord& record, RuleKind kind, int feast = 0);

/// A text field as the rule file writes it: bare when that reads back the
/// same, else quoted with escapes. Trailing spaces are left off either way,
/// since reading pads the field with spaces.
std::string FormatText(std::string_view field);

}  // namespace feston
