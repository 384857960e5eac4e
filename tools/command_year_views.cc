// feston-dat year --calendar and --ics: the year as month grids, and the
// holidays of one or more years as an iCalendar file.
// Tested by tests/e2e/test_calendar.py and tests/e2e/test_ics.py.
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "database_check.h"
#include "dated_year.h"
#include "preview/calendar.h"
#include "preview/ics.h"

namespace feston {

namespace {

std::vector<HolidayEntry> YearEntries(const RunState& run) {
  return {run.year_list.begin() + 1,
          run.year_list.begin() + 1 + std::min(run.year_count, kYearListCapacity)};
}

bool IsShownDate(int year, const HolidayEntry& entry) {
  return entry.month >= 1 && entry.month <= 12 && entry.day >= 1 &&
         entry.day <= GregorianDaysInMonth(year, entry.month);
}

}  // namespace

int YearViews(const Options& options) {
  const bool calendar = options.Has("--calendar");
  const bool ics = options.Has("--ics") || !options.years.empty();
  if (calendar && ics) {
    return UsageError("--calendar and --ics do not go together");
  }
  if (options.positional.size() > 1) {
    return UsageError("year takes at most one year");
  }
  int first = CurrentYear();
  int last = first;
  if (!options.years.empty()) {
    if (!options.positional.empty() || calendar) {
      return UsageError("--years goes with --ics and no YEAR");
    }
    const std::size_t dash = options.years.find('-');
    const std::string from = options.years.substr(0, dash);
    const std::string to = dash == std::string::npos ? from : options.years.substr(dash + 1);
    if (!ParseYear(from, &first) || !ParseYear(to, &last) || first > last) {
      return UsageError("--years \"" + options.years +
                        "\" is not FIRST-LAST, two years from 1 to 9999 in order");
    }
  } else if (!options.positional.empty()) {
    if (!ParseYear(options.positional[0], &first)) {
      return UsageError("year \"" + options.positional[0] +
                        "\" is not a year from 1 to 9999 or a date (MM/DD/YYYY, YYYY-MM-DD)");
    }
    last = first;
  }
  if (!ics && !options.output.empty()) {
    return UsageError("-o goes with --ics");
  }
  std::string dat_path;
  std::string dat;
  if (!LocateBoardFiles(options, false, &dat_path, nullptr) || !ReadDatabase(dat_path, &dat)) {
    return kExitProblem;
  }
  const bool damaged = WarnOfDamage(dat_path, dat);
  const int status = damaged ? kExitProblem : 0;
  if (calendar) {
    DatedYear dated(first);
    if (!DateHolidays(dat_path, dat, dated)) {
      return kExitProblem;
    }
    std::vector<CalendarHoliday> holidays;
    for (const HolidayEntry& entry : YearEntries(*dated.dry.run)) {
      holidays.push_back(CalendarHoliday{entry.month, entry.day, entry.name.str(),
                                         entry.screen_file.str(), entry.state == kStateOn});
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const bool this_year = local.tm_year + 1900 == first;
    std::cout << YearCalendar(
        first, holidays, this_year ? local.tm_mon + 1 : 0, this_year ? local.tm_mday : 0,
        isatty(STDOUT_FILENO) == 1 ? CalendarStyle::kColour : CalendarStyle::kMarks);
    return status;
  }
  // Only what feston shows: holidays that are on, on a day the year has.
  std::vector<IcsHoliday> holidays;
  for (int year = first; year <= last; ++year) {
    DatedYear dated(year);
    if (!DateHolidays(dat_path, dat, dated)) {
      return kExitProblem;
    }
    for (const HolidayEntry& entry : YearEntries(*dated.dry.run)) {
      if (entry.state == kStateOn && IsShownDate(year, entry)) {
        holidays.push_back(
            IcsHoliday{year, entry.month, entry.day, entry.name.str(), entry.screen_file.str()});
      }
    }
  }
  const std::string text = HolidayCalendar(holidays, std::time(nullptr));
  if (!options.output.empty()) {
    return WriteFile(options.output, text) ? status : kExitProblem;
  }
  std::cout << text << std::flush;
  return status;
}

}  // namespace feston
