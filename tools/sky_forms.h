// The WHEN forms of the rule types dated by the sky: "Chinese 1/1", "Korean
// 1/1 -1", "Vietnamese leap 6/1", "solar term 5", "Japanese March equinox"
// and "Persian 1/13 +1". Tested by tests/tools/sky_forms_test.cc.
#pragma once

#include <string>
#include <vector>

#include "rule_when.h"
#include "settings/types.h"

namespace feston {

/// Reads a lunisolar date: a calendar word, "leap" for the leap month, the
/// lunar month and day, and the days added.
FormMatch ParseLunisolar(const std::vector<std::string>& words, HolidayRecord* record,
                         std::string* error);
std::string FormatLunisolar(const HolidayRecord& record);

/// Reads a solar term: a calendar word when not Chinese, then "solar term
/// N" or an equinox or solstice by its month, and the days added.
FormMatch ParseSolarTerm(const std::vector<std::string>& words, HolidayRecord* record,
                         std::string* error);
std::string FormatSolarTerm(const HolidayRecord& record);

/// Reads "Persian M/D" and the days added.
FormMatch ParsePersian(const std::vector<std::string>& words, HolidayRecord* record,
                       std::string* error);
std::string FormatPersian(const HolidayRecord& record);

}  // namespace feston
