// feston-dat build, dump and pack. Tested by tests/e2e/test_dat.py.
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

// Parsing and building collect their problems in `built` for printing here, and nothing is written
// until the error list is known to be empty. Returns 2 for a wrong argument count, 1 for a failed
// read, build or write, and 0 otherwise.
int Build(const Options& options) {
  if (options.positional.size() != 1) {
    return UsageError("build takes one rule file");
  }
  const std::string& rules = options.positional[0];
  // The default name is relative to the current directory, not to the rule file's: `build
  // sets/us.txt` writes ./FESTON.DAT.
  const std::string output = options.output.empty() ? "FESTON.DAT" : options.output;
  std::string text;
  if (!ReadFile(rules, &text)) {
    return kExitProblem;
  }
  const BuiltDatabase built = BuildDatabase(ParseRuleFile(text, rules, DiskReader()));
  // --quiet is for builds where the notes are known and meant, such as a
  // country's set, which leaves the default to the board's own file.
  if (!options.Has("--quiet")) {
    PrintDiagnostics(rules, built.notes, "note");
  }
  PrintDiagnostics(rules, built.errors, "error");
  // Leaving before WriteFile keeps a database already at `output` as it was.
  if (!built.errors.empty()) {
    std::cerr << "feston-dat: " << output << " not written\n";
    return kExitProblem;
  }
  if (!WriteFile(output, EncodeDatabase(built.records))) {
    return kExitProblem;
  }
  std::cout << output << ": " << built.records.size()
            << (built.records.size() == 1 ? " record\n" : " records\n");
  // A failed flush, as on a closed pipe, gives status 1 even though the database is already in
  // place.
  return std::cout.flush() ? 0 : kExitProblem;
}

// Turns a database back into rule text, and proves the text by building it again in memory before
// any of it is output. Damage does not stop the dump, but it does show in the exit status.
int Dump(const Options& options) {
  if (options.positional.size() != 1) {
    return UsageError("dump takes one database");
  }
  const std::string& path = options.positional[0];
  std::string bytes;
  if (!ReadFile(path, &bytes)) {
    return kExitProblem;
  }
  // An empty file skips this test so that it gets its own message below.
  if (!bytes.empty() && IsRuleFile(path, bytes)) {
    std::cerr << "feston-dat: " << path << ": error: a rule file, not a database: dump takes "
              << "a database (FESTON.DAT), which `feston-dat build " << path << "` writes\n";
    return kExitProblem;
  }
  if (bytes.empty()) {
    std::cerr << "feston-dat: " << path << ": error: the database is empty\n";
    return kExitProblem;
  }
  const bool damaged = WarnOfDamage(path, bytes);
  const std::vector<HolidayRecord> records = RepairedRecords(bytes);
  if (damaged) {
    std::cerr << "feston-dat: " << path << ": writing the " << records.size()
              << (records.size() == 1 ? " record" : " records")
              << " that feston reads, with that count in record 1\n";
  }
  const std::string text = DumpDatabase(records);
  // The dump is only worth having if it builds back into the same records.
  const BuiltDatabase again = BuildDatabase(ParseRuleFile(text));
  // The comparison is with the repaired records encoded anew, not with `bytes`: a damaged file
  // differs from its own repaired form and would fail here every time.
  if (!again.errors.empty() || EncodeDatabase(again.records) != EncodeDatabase(records)) {
    std::cerr << "feston-dat: " << path << ": internal error: the dump does not build back "
              << "into the same database; please report this\n";
    return kExitProblem;
  }
  // A script sees status 1 for a damaged database even when the text was written in full.
  const int done = damaged ? kExitProblem : 0;
  if (options.output.empty()) {
    std::cout << text;
    return std::cout.flush() ? done : kExitProblem;
  }
  return WriteFile(options.output, text) ? done : kExitProblem;
}

int Pack(const Options& options) {
  if (options.positional.size() < 2) {
    return UsageError("pack takes an archive and the files to put in it");
  }
  // The first argument is the archive: `pack a.zip x y` leaves x and y here. The size check above
  // keeps this list from being empty.
  const std::vector<std::string> files(options.positional.begin() + 1, options.positional.end());
  for (const std::string& file : files) {
    // Every file is tested before PackArchive is called, so an unreadable last one ends the
    // command before packing starts.
    if (access(file.c_str(), R_OK) != 0) {
      // Read before the first write to std::cerr, which may change it.
      const int error = errno;
      std::cerr << "feston-dat: " << file << ": " << std::strerror(error) << "\n";
      return kExitProblem;
    }
  }
  // An empty string means success; otherwise it is the message to print.
  const std::string error = PackArchive(options.positional[0], files);
  if (!error.empty()) {
    std::cerr << "feston-dat: " << options.positional[0] << ": " << error << "\n";
    return kExitProblem;
  }
  return 0;
}

}  // namespace feston
