// The dates that the rules of the calendars dated by the sky give in one
// Gregorian year: a lunisolar date, a solar term, a Persian date, each with
// a day offset. Tested by tests/calendar/sky_rules_test.cc.
#pragma once

#include <array>

#include "calendar/feast_computus.h"

namespace feston {

/// The dates a rule gives in one year, in date order.
struct RuleDates {
  std::array<MonthDay, 4> dates;
  int count = 0;
};

/// Lunar month `month` (1 to 12, or 101 to 112 for the leap month after
/// month 1 to 12), day `day` (1 to 30; a day past the month's end counts on
/// into the next month), plus `offset` days, of calendar `calendar` (0
/// Chinese, 1 Korean, 2 Vietnamese): every such date in `year`. Words out of
/// range, or a date outside the years the calendars serve, give none.
RuleDates LunisolarRuleDates(int year, int month, int day, int offset, int calendar);

/// The civil date on which the sun reaches solar term `term` (1 to 24),
/// plus `offset` days, by the time of `calendar` (0 Chinese, 1 Korean,
/// 2 Vietnamese, 3 Japanese): every such date in `year`.
RuleDates SolarTermRuleDates(int year, int term, int offset, int calendar);

/// Persian month `month` (1 to 12), day `day` (1 to 31; past the month's
/// end counts on), plus `offset` days: every such date in `year`.
RuleDates PersianRuleDates(int year, int month, int day, int offset);

}  // namespace feston
