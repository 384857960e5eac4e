// "without \"NAME\"": a rule-file line that takes a holiday of an included
// set back out, so that a region's file can start from its country's set
// and drop the days the region does not keep. Tested by
// tests/tools/rule_without_test.cc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rule_file.h"
#include "rule_when.h"

namespace feston {

/// Reads a "without" line: kNotMine when the line is none, kRead with `name`
/// (padded as a name field), or kError with `error` saying how it reads.
FormMatch ParseWithoutLine(std::string_view line, std::string* name, std::string* error);

/// Takes out of `lines` every line named `name` (any letter case), each with
/// the lines that belong to it: the year range right after it and the days
/// off in lieu that observe it, by its name or as the holiday line above
/// them. A day off that names its record by number is left, since records
/// are numbered only when the file is built. Returns how many lines of that
/// name there were; with none, it takes nothing out.
int RemoveHoliday(std::vector<RuleLine>* lines, std::string_view name);

}  // namespace feston
