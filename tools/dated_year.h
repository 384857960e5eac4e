// One year's holidays dated by feston's own code, in a dry run that reads
// the database from memory. Tested by tests/e2e/test_calendar.py and
// tests/e2e/test_ics.py.
#pragma once

#include <string>

#include "dry_run.h"

namespace feston {

/// A dry run on 1 January of a year, on a disk that holds no file.
struct DatedYear {
  explicit DatedYear(int year);
  int year;
  DryRun dry;
};

/// Reads a year from 1 to 9999, or a date (MM/DD/YYYY, YYYY-MM-DD), which
/// stands for its year.
bool ParseYear(const std::string& text, int* year);

/// Loads the database bytes `dat` and builds the year list of `dated`; false
/// (said on standard error, naming `dat_path`) when that ends feston's run.
bool DateHolidays(const std::string& dat_path, const std::string& dat, DatedYear& dated);

}  // namespace feston
