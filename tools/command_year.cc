// feston-dat year: the holidays of a year as feston dates them.
// Tested by tests/e2e/test_dat.py.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/text.h"
#include "calendar/calendar_math.h"
#include "calendar/year_list.h"
#include "cli.h"
#include "database_builder.h"
#include "database_check.h"
#include "dated_year.h"
#include "dry_run.h"
#include "platform/posix_file_system.h"
#include "rule_file.h"
#include "settings/config_file.h"
#include "settings/holiday_database.h"
#include "swap/screen_install.h"
#include "swap/screen_selection.h"
#include "zip_archive.h"

namespace feston {

int Year(const Options& options) {
  if (options.Has("--calendar") || options.Has("--ics") || !options.years.empty() ||
      !options.output.empty()) {
    return YearViews(options);
  }
  if (options.positional.size() > 1) {
    return UsageError("year takes at most one year");
  }
  int year = CurrentYear();
  if (!options.positional.empty()) {
    const std::string& text = options.positional[0];
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    int month = 0;
    int day = 0;
    // A date stands for its year, so that day and year take the same words.
    if (!ParseDay(text, &year, &month, &day)) {
      if (text.empty() || *end != '\0' || value < 1 || value > 9999 ||
          text.find_first_not_of("0123456789") != std::string::npos) {
        return UsageError("year \"" + text +
                          "\" is not a year from 1 to 9999 or a date (MM/DD/YYYY, YYYY-MM-DD)");
      }
      year = static_cast<int>(value);
    }
  }
  std::string dat_path;
  std::string dat;
  if (!LocateBoardFiles(options, false, &dat_path, nullptr) || !ReadDatabase(dat_path, &dat)) {
    return kExitProblem;
  }
  const bool damaged = WarnOfDamage(dat_path, dat);
  DatedYear dated(year);
  if (!DateHolidays(dat_path, dat, dated)) {
    return kExitProblem;
  }
  const RunState& run = *dated.dry.run;
  std::cout << "Holidays of " << year << " as feston dates them, in database order:\n";
  for (int k = 1; k <= std::min(run.year_count, kYearListCapacity); ++k) {
    const HolidayEntry& entry = run.year_list[static_cast<std::size_t>(k)];
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d", entry.month, entry.day);
    std::string note;
    if (entry.month == 0 && entry.day == 0) {
      note = "  (no date this year)";
    } else if (entry.month < 1 || entry.month > 12 || entry.day < 1 ||
               entry.day > GregorianDaysInMonth(year, entry.month)) {
      note = "  (no such day: never shown)";
    }
    const std::string line =
        std::string("  ") + date + "  " + (entry.state == kStateOn ? "   " : "off") + "  " +
        Padded(Shown(entry.name), kNameWidth) + "  " + Shown(entry.screen_file) + note;
    std::cout << TrimTrailingSpaces(line) << "\n";
  }
  std::cout << "Default pool (SEQUENCE=1 and 2): " << run.pool_count
            << (run.pool_count == 1 ? " screen\n" : " screens\n");
  for (int k = 1; k <= std::min(run.pool_count, kPoolCapacity); ++k) {
    const ScreenChoice& choice = run.default_pool[static_cast<std::size_t>(k)];
    std::cout << "  " << Padded(std::to_string(k), 5) << (choice.state == kStateOn ? "   " : "off")
              << "  " << Padded(Shown(choice.name), kNameWidth) << "  " << Shown(choice.screen_file)
              << "\n";
  }
  const HolidayRecord& first = run.record_table[1];
  std::cout << "Default screen (SEQUENCE=0): " << Shown(first.name) << "  "
            << Shown(first.screen_file) << (first.state == kStateOn ? "" : "  (off)") << "\n";
  return damaged ? kExitProblem : 0;
}

}  // namespace feston
