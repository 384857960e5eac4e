// feston-dat check. Tested by tests/e2e/test_dat.py and tests/tools/database_check_test.cc.
#include <unistd.h>

#include <algorithm>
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
#include "base/file_name.h"
#include "base/text.h"
#include "board_access_check.h"
#include "board_layout.h"
#include "calendar/calendar_math.h"
#include "calendar/year_list.h"
#include "cli.h"
#include "config_check.h"
#include "database_builder.h"
#include "database_check.h"
#include "dry_run.h"
#include "layout_check.h"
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

// FILE:LINE: KIND: [record N (NAME)] MESSAGE
// Where a record came from: its line of the rule file, or of the file that
// rule file included (files holds "" for the rule file itself).
struct RecordLines {
  std::vector<int> lines;
  std::vector<std::string> files;
};

void PrintFinding(const Finding& finding, const std::string& path, const std::string& ini_path,
                  const RecordLines& from, const std::vector<HolidayRecord>& records) {
  if (finding.about_ini) {
    std::cout << ini_path;
    if (finding.line > 0) {
      std::cout << ":" << finding.line;
    }
  } else {
    const auto index = static_cast<std::size_t>(finding.record - 1);
    const bool on_line = finding.record > 0 && index < from.lines.size() && from.lines[index] > 0;
    std::cout << (on_line && !from.files[index].empty() ? from.files[index] : path);
    if (on_line) {
      std::cout << ":" << from.lines[index];
    }
  }
  std::cout << ": " << (finding.note ? "note" : finding.error ? "error" : "warning") << ": ";
  if (!finding.about_ini && finding.record > 0) {
    std::cout << "record " << finding.record;
    if (static_cast<std::size_t>(finding.record) <= records.size()) {
      std::cout << " (" << Shown(records[static_cast<std::size_t>(finding.record - 1)].name) << ")";
    }
    std::cout << " ";
  }
  std::cout << finding.message << "\n";
}

// The one line that ends every check, whatever it found.
int Verdict(int errors, int warnings) {
  std::cout << "check: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning\n" : " warnings\n");
  std::cout.flush();
  return errors > 0 ? kExitProblem : 0;
}

// The codes the board's software reads in its screens, for a board whose
// FESTON.INI names its software (as init writes it): a plain directory of
// screens has none of its own.
std::optional<BoardCodes> CodesOfSoftware(BoardSoftware software) {
  switch (software) {
    case BoardSoftware::kSynchronet:
      return BoardCodes::kSynchronet;
    case BoardSoftware::kMystic:
    case BoardSoftware::kEnigma:
    case BoardSoftware::kWwiv:
      return BoardCodes::kPipe;
    case BoardSoftware::kPlain:
      break;
  }
  return std::nullopt;
}

// Without --codes, a ";SOFTWARE=" remark of FESTON.INI says what the
// board's software reads; a note says which codes that makes.
void TakeCodesOfSoftware(std::string_view ini, std::optional<BoardCodes>* codes,
                         std::vector<Finding>* findings) {
  const std::optional<BoardSoftware> software = SoftwareOfConfig(ini);
  if (*codes || !software) {
    return;
  }
  *codes = CodesOfSoftware(*software);
  if (*codes) {
    Finding note{false, 0,
                 "names the board's software " + std::string(SoftwareTitle(*software)) +
                     " (;SOFTWARE=" + std::string(SoftwareWord(*software)) +
                     "): its screens are checked for the codes it reads, as with --codes " +
                     std::string(BoardCodesName(**codes))};
    note.note = true;
    note.about_ini = true;
    findings->push_back(note);
  }
}

}  // namespace

int Check(const Options& options) {
  if (options.positional.empty() || options.positional.size() > 2) {
    return UsageError("check takes a database or rule file, and optionally FESTON.INI");
  }
  std::optional<BoardCodes> codes;
  int status = 0;
  if (!ReadCodesOption(options, &codes, &status)) {
    return status;
  }
  const std::string& path = options.positional[0];
  std::string bytes;
  if (!ReadFile(path, &bytes)) {
    return kExitProblem;
  }
  const bool rules = !bytes.empty() && IsRuleFile(path, bytes);
  RecordLines record_lines;
  if (rules) {
    const BuiltDatabase built = BuildDatabase(ParseRuleFile(bytes, path, DiskReader()));
    PrintDiagnostics(path, built.errors, "error");
    if (!built.errors.empty()) {
      return Verdict(static_cast<int>(built.errors.size()), 0);
    }
    bytes = EncodeDatabase(built.records);
    record_lines = {built.record_lines, built.record_files};
  }
  std::string ini_path;
  if (options.positional.size() == 2) {
    ini_path = options.positional[1];
  } else if (std::optional<std::string> found = FindInCurrentDirectory("FESTON.INI")) {
    ini_path = *found;
  }
  std::vector<Finding> findings;
  std::optional<Settings> settings;
  bool judged = true;        // false: the board cannot be judged as the run finds it
  RunIdentity run_identity;  // the run's, when check runs as root
  int errors = 0;
  int warnings = 0;
  if (!ini_path.empty()) {
    std::string ini;
    if (!ReadFile(ini_path, &ini)) {
      return Verdict(1, 0);
    }
    int failure_code = 0;
    settings = LoadSettings(ini_path, ini, &failure_code);
    findings = CheckConfigText(ini, failure_code);
    TakeCodesOfSoftware(ini, &codes, &findings);
    const bool told = std::any_of(findings.begin(), findings.end(),
                                  [](const Finding& finding) { return finding.error; });
    if (!settings && !told) {
      Finding failure{true, 0,
                      "feston cannot read it: every run ends with code " +
                          std::to_string(failure_code) + ", " + FailureText(failure_code)};
      failure.about_ini = true;
      findings.insert(findings.begin(), failure);
    }
    if (!EnterBoard(ini_path)) {
      return Verdict(errors + 1, 0);
    }
    // From here on the board is read as the run reads it.
    if (std::optional<Finding> identity = JudgeAsTheRunsUser(&run_identity)) {
      findings.push_back(*identity);
      judged = !identity->error;
    }
  } else {
    std::cerr << "feston-dat: warning: no FESTON.INI given or in the current directory: screen "
                 "files, extensions and targets are not checked\n";
    ++warnings;
  }
  PosixFileSystem disk;
  // Files the run would refuse to use, check refuses to read as well.
  disk.TrustOnly(run_identity);
  CheckInput input;
  input.database = bytes;
  input.settings = settings ? &*settings : nullptr;
  input.files = &disk;
  input.first_year = CurrentYear();
  input.codes = codes;
  if (judged) {
    for (Finding& finding : CheckDatabase(input)) {
      findings.push_back(std::move(finding));
    }
    if (settings) {
      CheckBoardWritable(*settings, disk, &findings);
    }
  }
  if (settings) {
    for (Finding& finding : CheckLayout(*settings, bytes, disk)) {
      findings.push_back(std::move(finding));
    }
  }
  // What is about FESTON.INI first, as CheckDatabase orders its own.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.about_ini && !b.about_ini; });
  const std::vector<HolidayRecord> records = LoadedRecords(bytes);
  for (const Finding& finding : findings) {
    PrintFinding(finding, path, ini_path, record_lines, records);
    if (!finding.note) {
      (finding.error ? errors : warnings) += 1;
    }
  }
  return Verdict(errors, warnings);
}

// The database and configuration that year and day read.

}  // namespace feston
