// The rule file: FESTON.DAT written as text for people to edit. One holiday a
// line, "WHEN | NAME | SCREEN [| FLAGS]", "include FILE" or "without
// \"NAME\""; README.md describes the format. The WHEN forms are read by
// rule_when.h (the first rule types) and rule_forms.h (the later ones), the
// text by rule_text.h.
// The parser takes any bytes and never fails on them; it reports what it
// cannot read with the line number. Tested by tests/tools/rule_file_test.cc.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rule_text.h"
#include "settings/run_state.h"

namespace feston {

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
  kWorldDate,       // "Easter +1", "Hebrew 14 Adar II", ...: rule types 5 and later
  kObservedDay,     // "observed Saturday and Sunday": the day off in lieu of another holiday
  kYearRange,       // "from 2021": the years the holiday line above holds
};

/// How a day off in lieu names the holiday it observes.
enum class ObservedBy {
  kLineAbove,  // the nearest holiday line above it, in the same file
  kName,       // "observed \"Christmas Day\" ...": the holiday line of that name
  kNumber,     // "observed record 12 ...": the record number itself
};

/// A message about one line of a rule file (line 0: the file as a whole).
struct Diagnostic {
  Diagnostic() = default;
  Diagnostic(int at, std::string text, std::string in = "")
      : line(at), message(std::move(text)), file(std::move(in)) {}
  int line = 0;
  std::string message;
  std::string file;  // the included file the line is in; "" for the file itself
};

/// One holiday line, read.
struct RuleLine {
  int line_number = 0;
  std::string file;  // the included file the line came from; "" for the file itself
  RuleKind kind = RuleKind::kRaw;
  int feast = 0;                                    // 1 to 14 for kFeast
  ObservedBy observed_by = ObservedBy::kLineAbove;  // for kObservedDay
  std::string observed_name;  // for ObservedBy::kName: the name, padded as a name field
  // Every field as it goes into the database, except record 1's month word,
  // which build sets to the record count.
  HolidayRecord record;
};

struct RuleFile {
  std::vector<RuleLine> lines;
  std::vector<Diagnostic> errors;
};

/// Gives the bytes of the rule file at `path`, or false with `error` set.
using RuleFileReader =
    std::function<bool(const std::string& path, std::string* text, std::string* error)>;

/// Reads a whole rule file. Lines that cannot be read are left out and
/// reported in `errors`; the others are kept, in file order. An "include
/// FILE" line reads the rule file FILE (a path relative to `path`'s
/// directory) in its place through `read`; without a reader it is an error.
/// "off SCREEN" and "on SCREEN" lines set the state of the holidays that
/// show SCREEN once every line is read (rule_state.h).
/// A "without \"NAME\"" line takes the lines of that name read so far back
/// out (rule_without.h).
RuleFile ParseRuleFile(std::string_view text, const std::string& path = "",
                       const RuleFileReader& read = nullptr);

/// Reads one line (no line end). Returns nothing for a blank or comment line
/// or, with `error` set, for a line it cannot read.
std::optional<RuleLine> ParseRuleLine(std::string_view line, int line_number, std::string* error);

/// The canonical name of feast 1 to 14 ("Shrove Tuesday" ... "Hanukkah").
std::string_view FeastName(int feast);

/// A line that reads back as exactly `record` with the role `kind` (and
/// `feast` for kFeast): the plain form when it carries every byte, otherwise
/// the same rule with flags, otherwise the raw form. A day off in lieu names
/// the holiday it observes by `observed` (linked_forms.h).
std::string FormatRuleLine(const HolidayRecord& record, RuleKind kind, int feast = 0,
                           std::string_view observed = "");

}  // namespace feston
