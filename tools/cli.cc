// What the commands of feston-dat share: their options, reading and writing whole files, finding
// the board's files, and showing text fields. Tested by tests/e2e/test_dat.py.
#include "cli.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/failure.h"
#include "base/failure_table.h"
#include "base/file_name.h"
#include "base/text.h"
#include "cp437_text.h"
#include "database_builder.h"
#include "database_check.h"
#include "dry_run.h"
#include "host_file.h"
#include "rule_include.h"
#include "settings/config_file.h"

namespace feston {

int UsageError(const std::string& message) {
  std::cerr << "feston-dat: " << message << "\n"
            << "Try 'feston-dat --help' for more information.\n";
  return kExitUsage;
}

bool ReadFile(const std::string& path, std::string* bytes) {
  const int error = ReadHostFile(path, bytes);
  if (error != 0) {
    std::cerr << "feston-dat: " << path << ": "
              << (error == kUnreadable ? "cannot be read" : std::strerror(error)) << "\n";
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  const std::string problem = WriteHostFile(path, bytes);
  if (!problem.empty()) {
    std::cerr << "feston-dat: " << problem << "\n";
    return false;
  }
  return true;
}

// The file of that name in the current directory, whatever its letter case.
std::optional<std::string> FindInCurrentDirectory(const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    const std::string found = entry.path().filename().string();
    if (UpperCase(found) == UpperCase(name) && entry.is_regular_file(error)) {
      return found;
    }
  }
  return std::nullopt;
}

// A text field for the terminal: trailing spaces off, printable bytes in
// UTF-8, others as \xNN.
std::string Shown(std::string_view field) {
  std::string shown;
  for (const char ch : TrimTrailingSpaces(field)) {
    AppendShown(shown, static_cast<unsigned char>(ch));
  }
  return shown;
}

std::string Padded(std::string text, std::size_t width) {
  // Columns are counted in characters: a UTF-8 continuation byte takes none.
  std::size_t columns = 0;
  for (const char ch : text) {
    columns += (static_cast<unsigned char>(ch) & 0xC0) == 0x80 ? 0 : 1;
  }
  if (columns < width) {
    text.append(width - columns, ' ');
  }
  return text;
}

std::string FailureText(int code) {
  const FailureInfo* info = FindFailure(code);
  if (info != nullptr && info->message != nullptr) {
    return info->message;
  }
  if (info != nullptr && info->finding != nullptr) {
    return info->finding;
  }
  return "see the failure codes in feston(1)";
}

bool Options::Has(std::string_view flag) const {
  for (const std::string& given : flags) {
    if (given == flag) {
      return true;
    }
  }
  return false;
}

bool IsRuleFile(const std::string& path, std::string_view bytes) {
  if (NameExtension(path) == ".DAT") {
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

bool ReadDatabase(const std::string& path, std::string* bytes) {
  if (!ReadFile(path, bytes)) {
    return false;
  }
  if (bytes->empty() || !IsRuleFile(path, *bytes)) {
    return true;
  }
  const BuiltDatabase built = BuildDatabase(ParseRuleFile(*bytes, path, DiskReader()));
  PrintDiagnostics(path, built.errors, "error");
  if (!built.errors.empty()) {
    std::cerr << "feston-dat: " << path << " is a rule file that does not build\n";
    return false;
  }
  std::cerr << "feston-dat: " << path
            << ": note: a rule file, not a database: taken as the database it builds\n";
  *bytes = EncodeDatabase(built.records);
  return true;
}

bool ParseOptions(int argc, char** argv, std::string_view allowed, std::string_view switches,
                  Options* options, int* status) {
  std::string targets;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string* target = nullptr;
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0 &&
        (" " + std::string(switches) + " ").find(" " + arg + " ") != std::string::npos) {
      options->flags.push_back(arg);
      continue;
    }
    if (arg == "-o" || arg == "--output") {
      target = &options->output;
    } else if (arg == "--dat") {
      target = &options->dat;
    } else if (arg == "--ini") {
      target = &options->ini;
    } else if (arg == "--html") {
      target = &options->html;
    } else if (arg == "--png") {
      target = &options->png;
    } else if (arg == "--years") {
      target = &options->years;
    } else if (arg == "--software") {
      target = &options->software;
    } else if (arg == "--country") {
      target = &options->country;
    } else if (arg == "--screens") {
      target = &options->screens;
    } else if (arg == "--targets") {
      target = &targets;
    } else if (arg == "--codes") {
      target = &options->codes;
    } else if (arg.size() > 1 && arg[0] == '-') {
      *status = UsageError("unknown option " + arg);
      return false;
    } else {
      options->positional.push_back(arg);
      continue;
    }
    if (allowed.find(arg == "-o" ? "--output" : arg) == std::string_view::npos) {
      *status = UsageError("option " + arg + " does not go with " + argv[1]);
      return false;
    }
    if (i + 1 >= argc) {
      *status = UsageError("option " + arg + " needs a value");
      return false;
    }
    *target = argv[++i];
    // Targets gather: "--targets A --targets B" and "--targets A,B" alike.
    if (target == &targets) {
      std::size_t start = 0;
      for (std::size_t comma = 0; comma != std::string::npos; start = comma + 1) {
        comma = targets.find(',', start);
        options->targets.push_back(targets.substr(start, comma - start));
      }
    }
  }
  return true;
}

bool ReadCodesOption(const Options& options, std::optional<BoardCodes>* codes, int* status) {
  codes->reset();
  if (options.codes.empty()) {
    return true;
  }
  *codes = BoardCodesNamed(options.codes);
  if (!*codes) {
    *status = UsageError("--codes takes ansi, synchronet, pipe or pcboard, not \"" + options.codes +
                         "\"");
    return false;
  }
  return true;
}

void PrintDiagnostics(const std::string& file, const std::vector<Diagnostic>& list,
                      const char* kind) {
  for (const Diagnostic& diagnostic : list) {
    std::cerr << (diagnostic.file.empty() ? file : diagnostic.file);
    if (diagnostic.line > 0) {
      std::cerr << ":" << diagnostic.line;
    }
    std::cerr << ": " << kind << ": " << diagnostic.message << "\n";
  }
}

bool WarnOfDamage(const std::string& path, std::string_view bytes) {
  const std::vector<Finding> damage = CheckDatabaseFile(bytes);
  for (const Finding& finding : damage) {
    std::cerr << "feston-dat: " << path << ": warning: "
              << (finding.record > 0 ? "record " + std::to_string(finding.record) + " " : "")
              << finding.message << "\n";
  }
  return !damage.empty();
}

// Reads FESTON.INI as feston does, from bytes already in memory.
std::optional<Settings> LoadSettings(const std::string& path, const std::string& bytes,
                                     int* failure_code) {
  DryRun dry("01-01-2000");
  dry.files.Add("FESTON.INI", bytes);
  // What ends feston's run is what feston-dat has to tell.
  try {
    ReadConfig(*dry.run, dry.os());
  } catch (const Failure& failure) {
    if (failure_code != nullptr) {
      *failure_code = failure.code();
    } else {
      std::cerr << path << ": error: feston cannot read it: code " << failure.code() << ", "
                << FailureText(failure.code()) << "\n";
    }
    return std::nullopt;
  }
  return dry.run->settings;
}

// Runs in the directory of FESTON.INI, where feston itself would run, so
// that its relative paths mean what they mean to feston.
bool EnterBoard(const std::string& ini_path) {
  const std::filesystem::path directory = std::filesystem::path(ini_path).parent_path();
  if (!directory.empty() && chdir(directory.c_str()) != 0) {
    // Read before the first write to std::cerr, which may change it.
    const int error = errno;
    std::cerr << "feston-dat: " << directory.string() << ": " << std::strerror(error) << "\n";
    return false;
  }
  return true;
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

bool LocateBoardFiles(const Options& options, bool need_ini, std::string* dat, std::string* ini) {
  if (!options.dat.empty()) {
    *dat = options.dat;
  } else if (std::optional<std::string> found = FindInCurrentDirectory("FESTON.DAT")) {
    *dat = *found;
  } else {
    std::cerr << "feston-dat: no FESTON.DAT in the current directory (use --dat FILE)\n";
    return false;
  }
  if (!need_ini) {
    return true;
  }
  if (!options.ini.empty()) {
    *ini = options.ini;
  } else if (std::optional<std::string> found = FindInCurrentDirectory("FESTON.INI")) {
    *ini = *found;
  } else {
    std::cerr << "feston-dat: no FESTON.INI in the current directory (use --ini FILE)\n";
    return false;
  }
  return true;
}

std::string DateText(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

bool ParseDay(const std::string& text, int* year, int* month, int* day) {
  unsigned m = 0;
  unsigned d = 0;
  unsigned y = 0;
  char tail = 0;
  // MM/DD/YYYY or the ISO form YYYY-MM-DD; digits only, no signs or blanks.
  const bool iso = text.find('-') != std::string::npos;
  if (text.find_first_not_of(iso ? "0123456789-" : "0123456789/") != std::string::npos) {
    return false;
  }
  const int fields = iso ? std::sscanf(text.c_str(), "%4u-%2u-%2u%c", &y, &m, &d, &tail)
                         : std::sscanf(text.c_str(), "%2u/%2u/%4u%c", &m, &d, &y, &tail);
  if (fields != 3 || y < 1 || m < 1 || m > 12 || d < 1 ||
      static_cast<int>(d) > GregorianDaysInMonth(static_cast<int>(y), static_cast<int>(m))) {
    return false;
  }
  *year = static_cast<int>(y);
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
  return true;
}

}  // namespace feston
