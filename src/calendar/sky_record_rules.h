// The rule types dated by the sky, read from a record: a lunisolar date, a
// solar term and a Persian date, each with days added. A rule yields one date
// for each time it falls in the current year, none for a year outside the
// years the calendars serve or a word out of its range.
// Tested by tests/calendar/sky_record_rules_test.cc.
#pragma once

#include <string>
#include <vector>

#include "calendar/feast_computus.h"
#include "settings/types.h"

namespace feston {

/// Whether `rule_type` is one of the types dated by the sky.
bool IsSkyRuleType(int rule_type);

/// The dates in Gregorian `year` that `record` yields, in date order.
std::vector<MonthDay> SkyRuleDates(const HolidayRecord& record, int year);

/// Why `record` can never be dated ("month 13 is no lunar month"), or ""
/// when its words are in range or it is not of these types.
std::string SkyRuleProblem(const HolidayRecord& record);

}  // namespace feston
