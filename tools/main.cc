// feston-dat: builds, dumps and checks FESTON.DAT, and shows what feston
// would do with a board on a given day. Tested by tests/e2e/test_dat.py.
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

#include "calendar/calendar_math.h"
#include "calendar/year_list.h"
#include "database_builder.h"
#include "database_check.h"
#include "driver/failure.h"
#include "driver/text.h"
#include "dry_run.h"
#include "platform/posix_file_system.h"
#include "rule_file.h"
#include "settings/config_file.h"
#include "settings/holiday_database.h"
#include "swap/screen_install.h"
#include "swap/screen_selection.h"
#include "zip_archive.h"

namespace feston {
namespace {

constexpr const char* kUsage =
    "usage: feston-dat COMMAND [ARGUMENTS]\n"
    "\n"
    "Prepares and checks FESTON.DAT, the holiday database of feston.\n"
    "\n"
    "commands:\n"
    "  build RULES [-o FESTON.DAT]    compile a rule file into a database\n"
    "  dump FESTON.DAT [-o RULES]     write a database as a rule file (standard output)\n"
    "  check FILE [FESTON.INI]        find what would go wrong at run time; FILE is a\n"
    "                                 database or a rule file; FESTON.INI defaults to the\n"
    "                                 one in the current directory, if there is one\n"
    "  year [YEAR] [--dat FILE]       list the holidays of YEAR as feston dates them\n"
    "  day [MM/DD/YYYY] [--dat FILE] [--ini FILE]\n"
    "                                 show what a run on that day would install; no file\n"
    "                                 is changed\n"
    "  pack ARCHIVE FILE...           pack screen files into a zip archive\n"
    "\n"
    "year and day read FESTON.DAT and FESTON.INI in the current directory unless given.\n"
    "Exit status: 0 when all is well, 1 when something is wrong, 2 for bad arguments.\n"
    "See feston-dat(1) for the rule-file format.\n";

constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

int UsageError(const std::string& message) {
  std::cerr << "feston-dat: " << message << "\n"
            << "Try 'feston-dat --help' for more information.\n";
  return kExitUsage;
}

bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "feston-dat: " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  *bytes = content.str();
  return true;
}

// Writes beside the target and renames over it, so that a board never sees
// half a database.
bool WriteFile(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "feston-dat: " << temp << ": " << std::strerror(errno) << "\n";
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::cerr << "feston-dat: " << path << ": " << std::strerror(errno) << "\n";
    std::remove(temp.c_str());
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

// A text field for the terminal: trailing spaces off, odd bytes as \xNN.
std::string Shown(std::string_view field) {
  std::string shown;
  for (const char ch : TrimTrailingSpaces(field)) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte > 0x7E) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    } else {
      shown += ch;
    }
  }
  return shown;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) {
    text.resize(width, ' ');
  }
  return text;
}

std::string FailureText(int code) {
  struct Cause {
    int code;
    const char* text;
  };
  static const Cause kCauses[] = {
      {5, "a holiday rule with a month below 1, or ten or more holidays on one day"},
      {53, "a file is missing"},
      {61, "the disk is full"},
      {62, "FESTON.INI has fewer than 13 lines ending in CR LF"},
      {64, "a screen file name is not a plain file name"},
      {70, "a file is locked or on a write-protected disk"},
      {75, "a file is read-only, or a directory stands where a file should"},
      {76, "a directory in SOURCEPATH= or TARGETPATH= does not exist"},
  };
  if (const char* message = FailureMessage(code)) {
    return message;
  }
  for (const Cause& cause : kCauses) {
    if (cause.code == code) {
      return cause.text;
    }
  }
  return "see the failure codes in feston(1)";
}

struct Options {
  std::vector<std::string> positional;
  std::string output;
  std::string dat;
  std::string ini;
};

// Splits the arguments after the command; `allowed` lists the options taken.
bool ParseOptions(int argc, char** argv, std::string_view allowed, Options* options, int* status) {
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string* target = nullptr;
    if (arg == "-o" || arg == "--output") {
      target = &options->output;
    } else if (arg == "--dat") {
      target = &options->dat;
    } else if (arg == "--ini") {
      target = &options->ini;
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
  }
  return true;
}

void PrintDiagnostics(const std::string& file, const std::vector<Diagnostic>& list,
                      const char* kind) {
  for (const Diagnostic& diagnostic : list) {
    std::cerr << file;
    if (diagnostic.line > 0) {
      std::cerr << ":" << diagnostic.line;
    }
    std::cerr << ": " << kind << ": " << diagnostic.message << "\n";
  }
}

int Build(const Options& options) {
  if (options.positional.size() != 1) {
    return UsageError("build takes one rule file");
  }
  const std::string& rules = options.positional[0];
  const std::string output = options.output.empty() ? "FESTON.DAT" : options.output;
  std::string text;
  if (!ReadFile(rules, &text)) {
    return kExitProblem;
  }
  const BuiltDatabase built = BuildDatabase(ParseRuleFile(text));
  PrintDiagnostics(rules, built.notes, "note");
  PrintDiagnostics(rules, built.errors, "error");
  if (!built.errors.empty()) {
    std::cerr << "feston-dat: " << output << " not written\n";
    return kExitProblem;
  }
  return WriteFile(output, EncodeDatabase(built.records)) ? 0 : kExitProblem;
}

int Dump(const Options& options) {
  if (options.positional.size() != 1) {
    return UsageError("dump takes one database");
  }
  const std::string& path = options.positional[0];
  std::string bytes;
  if (!ReadFile(path, &bytes)) {
    return kExitProblem;
  }
  if (bytes.empty()) {
    std::cerr << "feston-dat: " << path << ": the database is empty\n";
    return kExitProblem;
  }
  const std::vector<HolidayRecord> records = LoadedRecords(bytes);
  const std::size_t whole = bytes.size() / kRecordSize;
  if (records.size() != whole || bytes.size() % kRecordSize != 0) {
    std::cerr << "feston-dat: " << path << ": warning: the record count in record 1 ("
              << DecodeDatabase(bytes.substr(0, kRecordSize)).front().month
              << ") does not match the file (" << bytes.size() << " bytes); writing the "
              << records.size() << " records that feston reads\n";
  }
  const std::string text = DumpDatabase(records);
  // The dump is only worth having if it builds back into the same records.
  const BuiltDatabase again = BuildDatabase(ParseRuleFile(text));
  if (!again.errors.empty() || EncodeDatabase(again.records) != EncodeDatabase(records)) {
    std::cerr << "feston-dat: " << path << ": internal error: the dump does not build back "
              << "into the same database; please report this\n";
    return kExitProblem;
  }
  if (options.output.empty()) {
    std::cout << text;
    return std::cout.flush() ? 0 : kExitProblem;
  }
  return WriteFile(options.output, text) ? 0 : kExitProblem;
}

// Reads FESTON.INI as feston does, from bytes already in memory.
std::optional<Settings> LoadSettings(const std::string& path, const std::string& bytes) {
  EmptyDisk disk;
  DryRun dry(disk, "01-01-2000");
  dry.files.Preload("FESTON.INI", bytes);
  try {
    ReadConfig(*dry.run, dry.os());
  } catch (const Failure& failure) {
    std::cerr << path << ": error: feston cannot read it: code " << failure.code() << ", "
              << FailureText(failure.code()) << "\n";
    return std::nullopt;
  }
  return dry.run->settings;
}

// Runs in the directory of FESTON.INI, where feston itself would run, so
// that its relative paths mean what they mean to feston.
bool EnterBoard(const std::string& ini_path) {
  const std::filesystem::path directory = std::filesystem::path(ini_path).parent_path();
  if (!directory.empty() && chdir(directory.c_str()) != 0) {
    std::cerr << "feston-dat: " << directory.string() << ": " << std::strerror(errno) << "\n";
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

int Check(const Options& options) {
  if (options.positional.empty() || options.positional.size() > 2) {
    return UsageError("check takes a database or rule file, and optionally FESTON.INI");
  }
  const std::string& path = options.positional[0];
  std::string bytes;
  if (!ReadFile(path, &bytes)) {
    return kExitProblem;
  }
  // A database is binary: its words hold NUL bytes, which no rule file has.
  const bool rules = !bytes.empty() && bytes.find('\0') == std::string::npos;
  std::vector<int> record_lines;
  if (rules) {
    const BuiltDatabase built = BuildDatabase(ParseRuleFile(bytes));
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

int Year(const Options& options) {
  if (options.positional.size() > 1) {
    return UsageError("year takes at most one year");
  }
  int year = CurrentYear();
  if (!options.positional.empty()) {
    const std::string& text = options.positional[0];
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 9999) {
      return UsageError("year \"" + text + "\" is not a year from 1 to 9999");
    }
    year = static_cast<int>(value);
  }
  std::string dat_path;
  std::string dat;
  if (!LocateBoardFiles(options, false, &dat_path, nullptr) || !ReadFile(dat_path, &dat)) {
    return kExitProblem;
  }
  EmptyDisk disk;
  DryRun dry(disk, DateText(year, 1, 1));
  dry.files.Preload("FESTON.DAT", dat);
  RunState& run = *dry.run;
  try {
    ReadToday(run, dry.os());
    LoadDatabase(run, dry.os());
    BuildYearList(run);
  } catch (const Failure& failure) {
    std::cerr << dat_path << ": error: dating the holidays of " << year
              << " ends feston's run with code " << failure.code() << ", "
              << FailureText(failure.code()) << "\n";
    return kExitProblem;
  }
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
  return 0;
}

bool ParseDay(const std::string& text, int* year, int* month, int* day) {
  unsigned m = 0;
  unsigned d = 0;
  unsigned y = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%2u/%2u/%4u%c", &m, &d, &y, &tail) != 3 || y < 1 || m < 1 ||
      m > 12 || d < 1 ||
      static_cast<int>(d) > GregorianDaysInMonth(static_cast<int>(y), static_cast<int>(m))) {
    return false;
  }
  *year = static_cast<int>(y);
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
  return true;
}

int Day(const Options& options) {
  if (options.positional.size() > 1) {
    return UsageError("day takes one date, MM/DD/YYYY");
  }
  int year = CurrentYear();
  int month = 0;
  int day = 0;
  if (options.positional.empty()) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    month = local.tm_mon + 1;
    day = local.tm_mday;
  } else if (!ParseDay(options.positional[0], &year, &month, &day)) {
    return UsageError("\"" + options.positional[0] + "\" is not a date MM/DD/YYYY");
  }
  std::string dat_path;
  std::string ini_path;
  std::string dat;
  std::string ini;
  if (!LocateBoardFiles(options, true, &dat_path, &ini_path) || !ReadFile(dat_path, &dat) ||
      !ReadFile(ini_path, &ini) || !EnterBoard(ini_path)) {
    return kExitProblem;
  }
  PosixFileSystem disk;
  DryRun dry(disk, DateText(year, month, day));
  dry.files.Preload("FESTON.INI", ini);
  dry.files.Preload("FESTON.DAT", dat);
  RunState& run = *dry.run;
  int failure_code = 0;
  try {
    ReadToday(run, dry.os());
    ReadConfig(run, dry.os());
    LoadDatabase(run, dry.os());
    BuildYearList(run);
    SelectTodayScreens(run, dry.os());
    InstallScreens(run, dry.os());
  } catch (const Failure& failure) {
    failure_code = failure.code();
  }
  std::cout << "A run of feston on " << run.today.weekday_name << " " << DateText(year, month, day)
            << ":\n";
  if (run.match_count > 0) {
    std::cout << "  holidays today:\n";
    for (int i = 1; i <= std::min(run.match_count, kDayScreenCapacity); ++i) {
      const ScreenChoice& slot = run.day_screens[static_cast<std::size_t>(i)];
      std::cout << "    " << Padded(Shown(slot.name), kNameWidth) << "  " << Shown(slot.screen_file)
                << "\n";
    }
  } else if (failure_code == 0 || run.slot_index > 0) {
    const ScreenChoice& slot = run.day_screens[1];
    std::cout << "  no holiday today; the default screen by SEQUENCE=" << run.settings.sequence
              << ": " << Shown(slot.name) << "  " << Shown(slot.screen_file)
              << (slot.state == kStateOn ? "" : "  (off: nothing is installed)") << "\n";
  }
  if (!dry.commands.empty()) {
    std::cout << "  commands:\n";
    for (const std::string& command : dry.commands) {
      std::cout << "    " << Shown(command) << "\n";
    }
  }
  const std::vector<OverlayFileSystem::Change> changes = dry.files.Changes();
  std::cout << "  files the run would change" << (changes.empty() ? ": none" : "")
            << " (this dry run changed nothing):\n";
  for (const OverlayFileSystem::Change& change : changes) {
    std::cout << "    " << Shown(change.name);
    if (change.removed) {
      std::cout << "  removed\n";
    } else if (UpperCase(change.name) == "FESTON.INI") {
      std::string last;
      std::istringstream lines(change.bytes);
      for (std::string line; std::getline(lines, line);) {
        if (UpperCase(line.substr(0, 5)) == "LAST=") {
          last = TrimTrailingSpaces(line.substr(0, line.find('\r')));
        }
      }
      std::cout << "  rewritten: " << last << "\n";
    } else {
      std::cout << "  written, " << change.bytes.size() << " bytes\n";
    }
  }
  if (failure_code != 0) {
    std::string text = FailureText(failure_code);
    if (failure_code == ErrSourceMissing && run.slot_index >= 1 &&
        run.slot_index <= kDayScreenCapacity) {
      // The message names the screen file of the slot being installed.
      text = Shown(run.day_screens[static_cast<std::size_t>(run.slot_index)].screen_file) + text;
    }
    std::cout << "  the run would end with failure code " << failure_code << ": " << text << "\n";
    return kExitProblem;
  }
  return 0;
}

int Pack(const Options& options) {
  if (options.positional.size() < 2) {
    return UsageError("pack takes an archive and the files to put in it");
  }
  const std::vector<std::string> files(options.positional.begin() + 1, options.positional.end());
  for (const std::string& file : files) {
    if (access(file.c_str(), R_OK) != 0) {
      std::cerr << "feston-dat: " << file << ": " << std::strerror(errno) << "\n";
      return kExitProblem;
    }
  }
  const std::string error = PackArchive(options.positional[0], files);
  if (!error.empty()) {
    std::cerr << "feston-dat: " << options.positional[0] << ": " << error << "\n";
    return kExitProblem;
  }
  return 0;
}

int DatMain(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  const std::string command = argv[1];
  if (command == "-h" || command == "--help" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  struct Command {
    const char* name;
    const char* options;
    int (*run)(const Options&);
  };
  static const Command kCommands[] = {
      {"build", "--output", Build}, {"dump", "--output", Dump},  {"check", "", Check},
      {"year", "--dat", Year},      {"day", "--dat --ini", Day}, {"pack", "", Pack},
  };
  for (const Command& entry : kCommands) {
    if (command != entry.name) {
      continue;
    }
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
        std::cout << kUsage;
        return 0;
      }
    }
    Options options;
    int status = 0;
    if (!ParseOptions(argc, argv, entry.options, &options, &status)) {
      return status;
    }
    return entry.run(options);
  }
  return UsageError("unknown command \"" + command + "\"");
}

}  // namespace
}  // namespace feston

int main(int argc, char** argv) {
  return feston::DatMain(argc, argv);
}
