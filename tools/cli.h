// What the commands of feston-dat share: their options, reading and writing
// whole files, finding the board's files, and showing text fields.
// Tested by tests/e2e/test_dat.py.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "preview/board_codes.h"
#include "rule_file.h"
#include "settings/types.h"

namespace feston {

constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

/// The arguments after the command word.
struct Options {
  std::vector<std::string> positional;
  std::string output;
  std::string dat;
  std::string ini;
  std::string html;                  // --html FILE.html
  std::string png;                   // --png FILE.png (show) or DIR (day)
  std::string years;                 // --years FIRST-LAST
  std::string codes;                 // --codes ansi|synchronet|pipe|pcboard
  std::string software;              // --software NAME
  std::string country;               // --country CC[-REGION]
  std::string screens;               // --screens DIR
  std::vector<std::string> targets;  // --targets NAME, repeated or NAME,NAME
  std::vector<std::string> flags;    // the switches given, such as "--show"
  bool Has(std::string_view flag) const;
};

/// Prints "feston-dat: MESSAGE" and the help hint; returns the usage status.
int UsageError(const std::string& message);

/// Reads a whole file; on failure says why on standard error.
bool ReadFile(const std::string& path, std::string* bytes);

/// Whether `bytes`, read from `path`, are a rule file rather than a
/// database: a database's words hold NUL and other control bytes, which no
/// rule file has, and a file named *.DAT is a database whatever it holds.
bool IsRuleFile(const std::string& path, std::string_view bytes);

/// Reads the database at `path` for the commands that date its holidays. A
/// rule file given instead is compiled in memory, as build would write it,
/// with a note on standard error that says so; its errors are printed and
/// the read fails.
bool ReadDatabase(const std::string& path, std::string* bytes);

/// Writes beside the target and renames over it; on failure says why.
bool WriteFile(const std::string& path, const std::string& bytes);

/// The file of that name in the current directory, whatever its letter case.
std::optional<std::string> FindInCurrentDirectory(const std::string& name);

/// A text field for the terminal: trailing spaces off, printable code page
/// 437 bytes in UTF-8, others as \xNN.
std::string Shown(std::string_view field);

/// `text` (UTF-8) filled with spaces to `width` characters.
std::string Padded(std::string text, std::size_t width);

/// What a failure code means, in a few words.
std::string FailureText(int code);

/// Splits the arguments after the command; `allowed` lists the valued
/// options taken and `switches` the flags.
bool ParseOptions(int argc, char** argv, std::string_view allowed, std::string_view switches,
                  Options* options, int* status);

/// The board codes --codes names into `*codes`, left empty when the option
/// is not given (each screen's own are found); false after a usage error,
/// with the status in `*status`.
bool ReadCodesOption(const Options& options, std::optional<BoardCodes>* codes, int* status);

/// Prints diagnostics as FILE:LINE: KIND: MESSAGE.
void PrintDiagnostics(const std::string& file, const std::vector<Diagnostic>& list,
                      const char* kind);

/// Says on standard error what is wrong with the database file as a whole
/// (empty, short, a partial record, a count that does not match); true when
/// something is.
bool WarnOfDamage(const std::string& path, std::string_view bytes);

/// Reads FESTON.INI as feston does, from bytes already in memory. On a
/// failure sets `*failure_code` when it is given, else says why on standard
/// error.
std::optional<Settings> LoadSettings(const std::string& path, const std::string& bytes,
                                     int* failure_code = nullptr);

/// Changes to the directory of FESTON.INI, where feston itself would run.
bool EnterBoard(const std::string& ini_path);

int CurrentYear();

/// The database and configuration that year and day read.
bool LocateBoardFiles(const Options& options, bool need_ini, std::string* dat, std::string* ini);

/// "MM-DD-YYYY", the clock's form.
std::string DateText(int year, int month, int day);

/// Reads a date written MM/DD/YYYY or YYYY-MM-DD.
bool ParseDay(const std::string& text, int* year, int* month, int* day);

// The commands.
int Build(const Options& options);
int Dump(const Options& options);
int Check(const Options& options);
int Year(const Options& options);
int Day(const Options& options);
int Pack(const Options& options);
int Show(const Options& options);
int Init(const Options& options);
/// year --calendar, --ics and --years.
int YearViews(const Options& options);

/// Shows screen files (name, bytes) as a caller's terminal shows them: on
/// standard output, or as the HTML page `html_path` when it is not empty
/// and as PNG pictures when `png_paths` names one for each file; with
/// `headings`, each under a line naming it. `codes` are the board codes to
/// carry out; without them each file's own are found, and named on standard
/// error. Returns the exit status.
int ShowScreens(const std::vector<std::pair<std::string, std::string>>& files,
                const std::string& html_path, const std::vector<std::string>& png_paths,
                bool headings, std::optional<BoardCodes> codes);

}  // namespace feston
