// feston-dat check. Tested by tests/e2e/test_dat.py and tests/tools/database_check_test.cc.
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
#include "dry_run.h"
#include "platform/posix_file_system.h"
#include "rule_file.h"
#include "rule_include.h"
#include "settings/config_file.h"
#include "settings/holiday_database.h"
#include "swap/screen_install.h"
#include "swap/screen_selection.h"
#include "zip_archive.h"

namespace feston {

namespace {

// A database is binary: its words hold NUL and other control bytes, which
// no rule file has. A file named *.DAT is a database whatever it holds, so
// that a short or damaged one is reported as such.
bool IsRuleFile(const std::string& path, const std::string& bytes) {
  if (path.size() >= 4 && UpperCase(path.substr(path.size() - 4)) == ".DAT") {
    return false;
  }
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 && ch != '\t' && ch != '\r' && ch != '\n') {
      return false;
    }
  }
  return true;
}

}  // namespace

int Check(const Options& options) {
  if (options.positional.empty() || options.positional.size() > 2) {
    return UsageError("check takes a database or rule file, and optionally FESTON.INI");
  }
  const std::string& path = options.positional[0];
  std::string bytes;
  if (!ReadFile(path, &bytes)) {
    return kExitProblem;
  }
  const bool rules = !bytes.empty() && IsRuleFile(path, bytes);
  std::vector<int> record_lines;
  if (rules) {
    const BuiltDatabase built = BuildDatabase(ParseRuleFile(bytes, path, DiskReader()));
    PrintDiagnostics(path, built.errors, "error");
    if (!built.errors.empty()) {
      return kExitProblem;
    }
    bytes = EncodeDatabase(built.records);
    record_lines = built.record_lines;
  }
  std::string ini_path;
  if (options.positional.size() == 2) {
    ini_path = options.positional[1];
  } else if (std::optional<std::string> found = FindInCurrentDirectory("FESTON.INI")) {
    ini_path = *found;
  }
  std::optional<Settings> settings;
  if (!ini_path.empty()) {
    std::string ini;
    if (!ReadFile(ini_path, &ini)) {
      return kExitProblem;
    }
    settings = LoadSettings(ini_path, ini);
    if (!settings) {
      return kExitProblem;
    }
    if (!EnterBoard(ini_path)) {
      return kExitProblem;
    }
  } else {
    std::cerr << "feston-dat: no FESTON.INI given or in the current directory: screen files "
                 "and extensions are not checked\n";
  }
  PosixFileSystem disk;
  CheckInput input;
  input.database = bytes;
  input.settings = settings ? &*settings : nullptr;
  input.files = &disk;
  input.first_year = CurrentYear();
  const std::vector<Finding> findings = CheckDatabase(input);
  const std::vector<HolidayRecord> records = LoadedRecords(bytes);
  int errors = 0;
  for (const Finding& finding : findings) {
    std::cout << path;
    if (finding.record > 0 && static_cast<std::size_t>(finding.record) <= record_lines.size() &&
        record_lines[static_cast<std::size_t>(finding.record - 1)] > 0) {
      std::cout << ":" << record_lines[static_cast<std::size_t>(finding.record - 1)];
    }
    std::cout << ": " << (finding.error ? "error" : "warning") << ": ";
    if (finding.record > 0) {
      std::cout << "record " << finding.record;
      if (static_cast<std::size_t>(finding.record) <= records.size()) {
        std::cout << " (" << Shown(records[static_cast<std::size_t>(finding.record - 1)].name)
                  << ")";
      }
      std::cout << " ";
    }
    std::cout << finding.message << "\n";
    errors += finding.error ? 1 : 0;
  }
  if (errors > 0) {
    std::cout << path << ": " << errors << (errors == 1 ? " problem" : " problems")
              << " that a run would meet\n";
    return kExitProblem;
  }
  return 0;
}

// The database and configuration that year and day read.

}  // namespace feston
