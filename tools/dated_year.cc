// One year's holidays dated by feston's own code. Tested by
// tests/e2e/test_calendar.py and tests/e2e/test_ics.py.
#include "dated_year.h"

#include <cstdlib>
#include <iostream>

#include "base/failure.h"
#include "calendar/calendar_math.h"
#include "calendar/year_list.h"
#include "cli.h"
#include "settings/holiday_database.h"

namespace feston {

DatedYear::DatedYear(int year) : year(year), dry(DateText(year, 1, 1)) {}

bool ParseYear(const std::string& text, int* year) {
  int month = 0;
  int day = 0;
  if (ParseDay(text, year, &month, &day)) {
    return true;
  }
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 9999 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *year = static_cast<int>(value);
  return true;
}

bool DateHolidays(const std::string& dat_path, const std::string& dat, DatedYear& dated) {
  DryRun& dry = dated.dry;
  dry.files.Add("FESTON.DAT", dat);
  RunState& run = *dry.run;
  // What ends feston's run is what feston-dat has to tell.
  try {
    ReadToday(run, dry.os());
    LoadDatabase(run, dry.os());
    BuildYearList(run);
  } catch (const Failure& failure) {
    std::cerr << dat_path << ": error: dating the holidays of " << dated.year
              << " ends feston's run with code " << failure.code() << ", "
              << FailureText(failure.code()) << "\n";
    return false;
  }
  return true;
}

}  // namespace feston
