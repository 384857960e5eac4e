// The WHEN forms of the rule types that date holidays of other calendars and
// customs: "Easter +1", "Orthodox Easter", "Tuesday on or after 11/2",
// "Hebrew 14 Adar II", "Islamic 1 Shawwal", "Julian 12/25", "5/15/2027" and
// "12/25 substitute Sunday to Monday". Tested by tests/tools/rule_forms_test.cc.
#pragma once

#include <string>
#include <vector>

#include "rule_when.h"

namespace feston {

/// The four rule words of a record.
enum RuleWord : unsigned {
  kWordMonth = 1,
  kWordDay = 2,     // DayOrWeekday
  kWordOffset = 4,  // OffsetOrWeek
  kWordWeekdayOffset = 8,
};

/// Reads the lower-case words of a WHEN field in one of these forms.
FormMatch ParseWorldWhen(const std::vector<std::string>& words, RuleLine* rule, std::string* error);

/// The canonical WHEN field of a record of these types, or "" when its words
/// cannot be written in its form.
std::string WorldWhen(const HolidayRecord& record);

/// Whether the form of `rule_type` sets `word` (else a flag may set it).
bool WorldFormSets(int rule_type, RuleWord word);

/// A trailing "+N" or "-N" is the days added: `end` becomes the number of
/// words before it. False for an offset that is written wrongly.
bool TakeOffset(const std::vector<std::string>& words, std::size_t* end, std::int16_t* offset);

/// "MM/DD", two digits each.
std::string DateText(int month, int day);

/// `when` with " +N" or " -N" after it, or alone for no days added.
std::string WithOffset(const std::string& when, int offset);

/// The forms, one example each, for error messages.
std::string_view WorldFormExamples();

}  // namespace feston
