// The rule types dated by the sky, read from a record: a lunisolar date, a solar term and a Persian
// date, each with days added. Tested by tests/calendar/sky_record_rules_test.cc.
#include "calendar/sky_record_rules.h"

#include "calendar/sky_rules.h"

namespace feston {

namespace {

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

std::string Number(int value) {
  return std::to_string(value);
}

std::string LunisolarProblem(const HolidayRecord& record) {
  const int month = record.month;
  if (!InRange(month, 1, 12) && !InRange(month, 101, 112)) {
    return "month " + Number(month) +
           " is no lunar month (1 to 12, or 101 to 112 for the leap month after one)";
  }
  if (!InRange(record.day_or_weekday, 1, 30)) {
    return "day " + Number(record.day_or_weekday) + " is outside 1 to 30";
  }
  if (!InRange(record.weekday_offset, 0, 2)) {
    return "calendar " + Number(record.weekday_offset) +
           " is none of 0 (Chinese), 1 (Korean), 2 (Vietnamese)";
  }
  return "";
}

std::string SolarTermProblem(const HolidayRecord& record) {
  if (!InRange(record.month, 1, 24)) {
    return "solar term " + Number(record.month) + " is outside 1 to 24";
  }
  if (!InRange(record.weekday_offset, 0, 3)) {
    return "calendar " + Number(record.weekday_offset) +
           " is none of 0 (Chinese), 1 (Korean), 2 (Vietnamese), 3 (Japanese)";
  }
  return "";
}

std::string PersianProblem(const HolidayRecord& record) {
  if (!InRange(record.month, 1, 12)) {
    return "month " + Number(record.month) + " is no Persian month (1 to 12)";
  }
  if (!InRange(record.day_or_weekday, 1, 31)) {
    return "day " + Number(record.day_or_weekday) + " is outside 1 to 31";
  }
  return "";
}

RuleDates DatesOf(const HolidayRecord& record, int year) {
  switch (record.rule_type) {
    case RuleLunisolarDate:
      return LunisolarRuleDates(year, record.month, record.day_or_weekday, record.offset_or_week,
                                record.weekday_offset);
    case RuleSolarTermDate:
      return SolarTermRuleDates(year, record.month, record.offset_or_week, record.weekday_offset);
    case RulePersianDate:
      return PersianRuleDates(year, record.month, record.day_or_weekday, record.offset_or_week);
    default:
      return {};
  }
}

}  // namespace

bool IsSkyRuleType(int rule_type) {
  return rule_type == RuleLunisolarDate || rule_type == RuleSolarTermDate ||
         rule_type == RulePersianDate;
}

std::vector<MonthDay> SkyRuleDates(const HolidayRecord& record, int year) {
  std::vector<MonthDay> dates;
  if (!SkyRuleProblem(record).empty()) {
    return dates;
  }
  const RuleDates found = DatesOf(record, year);
  dates.assign(found.dates.begin(), found.dates.begin() + found.count);
  return dates;
}

std::string SkyRuleProblem(const HolidayRecord& record) {
  switch (record.rule_type) {
    case RuleLunisolarDate:
      return LunisolarProblem(record);
    case RuleSolarTermDate:
      return SolarTermProblem(record);
    case RulePersianDate:
      return PersianProblem(record);
    default:
      return "";
  }
}

}  // namespace feston
