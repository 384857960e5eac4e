// Fuzzes LoadDatabase followed by BuildYearList on the fake file system. The
// first two bytes give the year (0 to 9999, as a clock date can), the rest is
// FESTON.DAT. Any database dates without fault or raises only 5 (a weekday
// rule in month 0 or below), and the lists stay within their tables; the
// later rule types give real dates of the year, in order, and the days off
// in lieu give real dates of the year that no holiday on before them takes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "calendar/calendar_math.h"
#include "calendar/feast_computus.h"
#include "calendar/islamic_methods.h"
#include "calendar/observed_days.h"
#include "calendar/sky_calendars.h"
#include "calendar/sky_record_rules.h"
#include "calendar/world_rules.h"
#include "calendar/year_list.h"
#include "calendar/year_range.h"
#include "fakes/fake_file_system.h"
#include "fuzz_check.h"
#include "fuzz_platform.h"
#include "settings/holiday_database.h"
#include "settings/run_state.h"

namespace feston {
namespace {

bool SameEntry(const HolidayEntry& a, const HolidayEntry& b) {
  return a.month == b.month && a.day == b.day && a.name == b.name &&
         a.screen_file == b.screen_file && a.state == b.state;
}

// A rule of the later types gives at most two dates, real dates of the
// year in date order, and none outside the computed years (for the types
// dated by the sky, the years their calendars serve) or when a word is out
// of its range.
void CheckWorldDates(const HolidayRecord& record, int year) {
  const std::vector<MonthDay> dates = WorldRuleDates(record, year);
  FUZZ_CHECK(dates.size() <= 2);
  const bool sky = IsSkyRuleType(record.rule_type);
  const int first = sky ? kFirstSkyYear : kFirstComputedYear;
  const int last = sky ? kLastSkyYear : kLastComputedYear;
  if (year < first || year > last || !WorldRuleProblem(record).empty()) {
    FUZZ_CHECK(dates.empty());
  }
  // An Islamic day of a method with an end lies within what the method dates.
  const std::optional<DayRange> reach = record.rule_type == RuleIslamicDate
                                            ? IslamicMethodReach(record.weekday_offset)
                                            : std::nullopt;
  std::int64_t previous = 0;
  for (const MonthDay& date : dates) {
    FUZZ_CHECK(date.month >= 1 && date.month <= 12 && date.day >= 1);
    const std::int64_t number = GregorianDayNumber(year, date.month, date.day);
    if (reach) {
      const std::int64_t islamic_day = number - record.offset_or_week;
      FUZZ_CHECK(islamic_day >= reach->first && islamic_day < reach->end + 30);
    }
    FUZZ_CHECK(MonthDayInYear(year, number) == date);
    FUZZ_CHECK(number > previous);
    previous = number;
  }
}

// With each record named after its number: the list without the days off
// in lieu is what dating gives without them, in the same order; each day
// off is a real date of the year, and none falls on a day that a holiday
// that is on takes, nor is given twice.
void CheckObservedDays(const RunState& run) {
  static RunState* const tagged = new RunState();
  static RunState* const plain = new RunState();
  tagged->today = run.today;
  tagged->record_table = run.record_table;
  for (std::size_t n = 1; n <= static_cast<std::size_t>(kRecordCapacity); ++n) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "#%05d", static_cast<int>(n));
    tagged->record_table[n].name = std::string(tag) + std::string(kNameWidth - 6, ' ');
  }
  plain->today = run.today;
  plain->record_table = tagged->record_table;
  BuildYearList(*tagged);
  DateRecords(*plain, nullptr);
  if (tagged->year_count >= kYearListCapacity) {
    return;  // some entries were dropped to make room
  }
  int k = 0;
  std::vector<std::int64_t> taken;
  std::vector<std::int64_t> given;
  for (int i = 1; i <= tagged->year_count; ++i) {
    const HolidayEntry& entry = tagged->year_list[static_cast<std::size_t>(i)];
    const int record = std::atoi(entry.name.str().c_str() + 1);
    if (tagged->record_table[static_cast<std::size_t>(record)].rule_type != RuleObservedDay) {
      ++k;
      FUZZ_CHECK(k <= plain->year_count);
      FUZZ_CHECK(SameEntry(entry, plain->year_list[static_cast<std::size_t>(k)]));
      if (entry.state == kStateOn && entry.month >= 1 && entry.month <= 12 && entry.day >= 1) {
        taken.push_back(GregorianDayNumber(run.today.year, entry.month, entry.day));
      }
      continue;
    }
    FUZZ_CHECK(entry.month >= 1 && entry.month <= 12 && entry.day >= 1);
    const std::int64_t number = GregorianDayNumber(run.today.year, entry.month, entry.day);
    FUZZ_CHECK(MonthDayInYear(run.today.year, number) == (MonthDay{entry.month, entry.day}));
    given.push_back(number);
  }
  FUZZ_CHECK(k == plain->year_count);
  std::sort(given.begin(), given.end());
  FUZZ_CHECK(std::adjacent_find(given.begin(), given.end()) == given.end());
  for (const std::int64_t day : given) {
    FUZZ_CHECK(std::find(taken.begin(), taken.end(), day) == taken.end());
  }
}

void CheckYearList(int year, const std::string& bytes) {
  FuzzPlatform fakes;
  // One state for every input, its record table emptied each time: building
  // a fresh RunState costs more than the dating.
  static RunState* const run = new RunState();
  static const HolidayRecord kEmpty;
  std::fill(run->record_table.begin(), run->record_table.end(), kEmpty);

  char date[16];
  std::snprintf(date, sizeof date, "01-01-%04d", year);
  fakes.clock.date = date;
  fakes.files.Add("FESTON.DAT", bytes);
  try {
    ReadToday(*run, fakes.os);
    LoadDatabase(*run, fakes.os);
  } catch (const Failure& failure) {
    FUZZ_CHECK(failure.code() == ErrDatabaseMissing && bytes.empty());
    return;
  }
  FUZZ_CHECK(run->today.year == year);

  // What each kind of record adds, counted from the records themselves.
  const int count = std::min<int>(run->record_table[1].month, kRecordCapacity);
  int dated = 0;      // one entry each
  int friday13 = 0;   // one to three entries
  int templates = 0;  // feast templates, up to 14
  int pool = 0;
  int world = 0;     // the later rule types: none to two entries each
  int observed = 0;  // days off in lieu: one for each date of three years at most
  bool weekday_before_january = false;
  for (int n = 1; n <= count; ++n) {
    const HolidayRecord& record = run->record_table[static_cast<std::size_t>(n)];
    // A record out of its years gives nothing at all.
    const int least_one = RecordHoldsIn(*run, n, year) ? 1 : 0;
    switch (record.rule_type) {
      case RuleFixedDate:
        dated += least_one;
        break;
      case RuleWeekdayInMonth:
        dated += least_one;
        weekday_before_january = weekday_before_january || (record.month <= 0 && least_one == 1);
        break;
      case RuleMoveableFeast:
        if (n == kFriday13Record) {
          friday13 += least_one;
        } else if (n == kLateAprilWednesdayRecord) {
          dated += least_one;
        } else {
          ++templates;
        }
        break;
      case RuleObservedDay:
        ++observed;
        break;
      case RulePoolScreen:
        ++pool;
        break;
      default:
        if (IsWorldRuleType(record.rule_type)) {
          ++world;
          CheckWorldDates(record, year);
        }
        break;
    }
  }

  try {
    BuildYearList(*run);
  } catch (const Failure& failure) {
    FUZZ_CHECK(failure.code() == ErrIllegalCall && weekday_before_january);
    return;
  }
  FUZZ_CHECK(!weekday_before_january);
  FUZZ_CHECK(run->feast_count == std::min(templates, kFeastCapacity));
  FUZZ_CHECK(run->pool_count == std::min(pool, kPoolCapacity));
  const int least = std::min(dated + friday13, kYearListCapacity);
  const int most = std::min(dated + 3 * friday13 + run->feast_count + 2 * world + 9 * observed,
                            kYearListCapacity);
  FUZZ_CHECK(run->year_count >= least && run->year_count <= most);
  for (int i = 1; i <= run->year_count; ++i) {
    const HolidayEntry& entry = run->year_list[static_cast<std::size_t>(i)];
    FUZZ_CHECK(entry.name.size() == kNameWidth && entry.screen_file.size() == kScreenFileWidth);
  }
  if (observed > 0) {
    CheckObservedDays(*run);
  }

  // A second build over the same records gives the same lists: nothing is
  // carried over from the first but the feast count, which ReadToday resets.
  const int year_count = run->year_count;
  const HolidayEntry first = run->year_list[1];
  const HolidayEntry last = run->year_list[static_cast<std::size_t>(std::max(year_count, 1))];
  run->feast_count = 0;
  BuildYearList(*run);
  FUZZ_CHECK(run->year_count == year_count);
  FUZZ_CHECK(SameEntry(first, run->year_list[1]));
  FUZZ_CHECK(SameEntry(last, run->year_list[static_cast<std::size_t>(std::max(year_count, 1))]));
}

}  // namespace
}  // namespace feston

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const int year = (data[0] | data[1] << 8) % 10000;
  feston::CheckYearList(year, std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  return 0;
}
