// The WHEN forms of the rules that refer to another holiday line: the day
// off in lieu, "observed Saturday and Sunday", "observed \"New Year's Day\"
// Saturday and Sunday, Saturday to the day before", "observed Sunday, also
// when taken", and the years the line above holds, "from 2021", "until
// 2023", "from 2014 until 2020". Build resolves which record they name.
// Tested by tests/tools/linked_forms_test.cc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rule_file.h"
#include "rule_when.h"

namespace feston {

/// Reads a day off in lieu or a year range from the WHEN field as written
/// (a holiday's name in double quotes keeps its letters and escapes).
FormMatch ParseLinkedWhen(std::string_view text, RuleLine* rule, std::string* error);

/// The WHEN of a day off in lieu that names the holiday it observes by
/// `observed`: "" for the holiday line above it, a name in double quotes, or
/// "record N". "" when its words cannot be written in the form.
std::string ObservedWhen(const HolidayRecord& record, std::string_view observed);

/// The WHEN of a year range, or "" when it gives no year or one below 1.
std::string YearRangeWhen(const HolidayRecord& record);

/// Whether the form of `kind` sets the record word `word` (rule_forms.h).
bool LinkedFormSets(RuleKind kind, unsigned word);

/// `name` in double quotes as a day off in lieu names it, or "" when the
/// name is blank or holds a byte that does not read back so.
std::string QuotedName(std::string_view name);

/// Whether two name fields are the same name, ignoring trailing spaces and
/// the case of ASCII letters.
bool SameName(std::string_view a, std::string_view b);

/// Whether the line's record dates holidays that a day off in lieu can
/// observe: record 1 is the count's, and days off do not observe days off.
bool Observable(const RuleLine& line);

/// The index of the holiday line that the day off in lieu `lines[at]`, which
/// names none, observes: the nearest observable line above it in its own
/// file; -1 when there is none.
int ObservedLineAbove(const std::vector<RuleLine>& lines, std::size_t at);

}  // namespace feston
