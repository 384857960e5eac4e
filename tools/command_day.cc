// feston-dat day: what a run on a given day would install.
// Tested by tests/e2e/test_dat.py and tests/e2e/test_png.py.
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
#include <system_error>
#include <vector>

#include "base/failure.h"
#include "base/text.h"
#include "calendar/calendar_math.h"
#include "calendar/year_list.h"
#include "cli.h"
#include "cp437_text.h"
#include "database_builder.h"
#include "database_check.h"
#include "dry_run.h"
#include "platform/posix_file_system.h"
#include "rule_file.h"
#include "settings/config_file.h"
#include "settings/holiday_database.h"
#include "swap/board_layout.h"
#include "swap/screen_install.h"
#include "swap/screen_selection.h"
#include "zip_archive.h"

namespace feston {

namespace {

// Runs feston's steps on the board's files in memory; the failure code that
// ends the run, or 0.
int RunDry(DryRun& dry) {
  RunState& run = *dry.run;
  // The dry run's failure is part of the day's report, after what it did.
  try {
    ReadToday(run, dry.os());
    ReadConfig(run, dry.os());
    CheckSwapSettings(run, dry.os());
    LoadDatabase(run, dry.os());
    CheckTargetsAreNoInputs(run, dry.os());
    BuildYearList(run);
    SelectTodayScreens(run, dry.os());
    InstallScreens(run, dry.os());
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

// The day's holidays, or the default screen that stands in for them.
void PrintChosenScreens(const RunState& run, int failure_code) {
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
}

void PrintCommands(const std::vector<std::string>& commands) {
  if (!commands.empty()) {
    std::cout << "  commands:\n";
    for (const std::string& command : commands) {
      std::cout << "    " << SlashPath(Shown(command)) << "\n";
    }
  }
}

// The LAST= line of a rewritten FESTON.INI.
std::string LastLine(const std::string& bytes) {
  std::string last;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    if (UpperCase(line.substr(0, 5)) == "LAST=") {
      last = TrimTrailingSpaces(line.substr(0, line.find('\r')));
    }
  }
  return last;
}

void PrintChanges(const std::vector<MemoryFileSystem::Change>& changes) {
  std::cout << "  files the run would change" << (changes.empty() ? ": none" : "")
            << " (this dry run changed nothing)" << (changes.empty() ? "\n" : ":\n");
  for (const MemoryFileSystem::Change& change : changes) {
    std::cout << "    " << SlashPath(Shown(change.name));
    if (change.removed) {
      std::cout << "  removed\n";
    } else if (UpperCase(change.name) == "FESTON.INI") {
      std::cout << "  rewritten: " << LastLine(change.bytes) << "\n";
    } else {
      std::cout << "  written, " << change.bytes.size() << " bytes\n";
    }
  }
}

// What the run would write to standard error besides a failure: a target
// that keeps its old files, a database that counts more records than it holds.
void PrintNotes(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::cout << "  the run would say on standard error: " << line << "\n";
  }
}

void PrintFailure(const RunState& run, int failure_code) {
  if (failure_code == 0) {
    return;
  }
  std::string text = FailureText(failure_code);
  if (failure_code == ErrSourceMissing && run.slot_index >= 1 &&
      run.slot_index <= kDayScreenCapacity) {
    // The message names the screen file of the slot being installed.
    text = Shown(run.day_screens[static_cast<std::size_t>(run.slot_index)].screen_file) + text;
  }
  std::cout << "  the run would end with failure code " << failure_code << ": " << text << "\n";
}

// The directory the pictures go to, made when it is not there yet (its
// parent must be).
bool ReadyPngDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  const bool made = std::filesystem::create_directory(directory, error);
  if (!made && (!error || error == std::errc::file_exists) &&
      !std::filesystem::is_directory(directory)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    std::cerr << "feston-dat: " << directory.string() << ": " << error.message() << "\n";
    return false;
  }
  return true;
}

// The screens the run would install, as callers would see them; the empty
// ASCII file beside an ANSI screen shows nothing. Each picture is named
// after its target file, extension and all, so that the ANSI and the ASCII
// screen of one target get one each.
int ShowInstalledScreens(const std::vector<MemoryFileSystem::Change>& changes,
                         const std::string& html, const std::filesystem::path& png_directory,
                         std::optional<BoardCodes> codes) {
  std::vector<std::pair<std::string, std::string>> screens;
  std::vector<std::string> png_paths;
  for (const MemoryFileSystem::Change& change : changes) {
    if (!change.removed && !change.bytes.empty() && UpperCase(change.name) != "FESTON.INI") {
      screens.emplace_back(SlashPath(Shown(change.name)), change.bytes);
      if (!png_directory.empty()) {
        const std::string& shown = screens.back().first;
        png_paths.push_back(png_directory / (shown.substr(shown.rfind('/') + 1) + ".png"));
      }
    }
  }
  if (!png_directory.empty() && !ReadyPngDirectory(png_directory)) {
    return kExitProblem;
  }
  std::cout << std::flush;
  return ShowScreens(screens, html, png_paths, true, codes);
}

}  // namespace

int Day(const Options& options) {
  if (options.positional.size() > 1) {
    return UsageError("day takes one date, MM/DD/YYYY or YYYY-MM-DD");
  }
  std::optional<BoardCodes> codes;
  int status = 0;
  if (!ReadCodesOption(options, &codes, &status)) {
    return status;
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
    return UsageError("\"" + options.positional[0] + "\" is not a date MM/DD/YYYY or YYYY-MM-DD");
  }
  // The page and the pictures' directory are the caller's, not the board's,
  // which the dry run moves to.
  std::filesystem::path png_directory;
  if (!options.png.empty()) {
    png_directory = std::filesystem::absolute(options.png).lexically_normal();
  }
  std::string html;
  if (!options.html.empty()) {
    html = std::filesystem::absolute(options.html).lexically_normal().string();
  }
  std::string dat_path;
  std::string ini_path;
  std::string dat;
  std::string ini;
  if (!LocateBoardFiles(options, true, &dat_path, &ini_path) || !ReadDatabase(dat_path, &dat) ||
      !ReadFile(ini_path, &ini) || !EnterBoard(ini_path)) {
    return kExitProblem;
  }
  const bool damaged = WarnOfDamage(dat_path, dat);
  PosixFileSystem disk;
  DryRun dry(disk, DateText(year, month, day));
  // A settings file the run may not write is one it would not rewrite. The
  // board directory is the current one now.
  const std::string ini_here = std::filesystem::path(ini_path).filename().string();
  dry.files.Add("FESTON.INI", ini, access(ini_here.c_str(), W_OK) != 0);
  dry.files.Add("FESTON.DAT", dat);
  const int failure_code = RunDry(dry);
  const RunState& run = *dry.run;
  std::cout << "A run of feston on " << run.today.weekday_name << " " << DateText(year, month, day)
            << ":\n";
  PrintChosenScreens(run, failure_code);
  PrintCommands(dry.commands);
  const std::vector<MemoryFileSystem::Change> changes = dry.files.Changes();
  PrintChanges(changes);
  PrintNotes(dry.console.error_lines);
  PrintFailure(run, failure_code);
  int show_status = 0;
  if (options.Has("--show") || !html.empty() || !png_directory.empty()) {
    show_status = ShowInstalledScreens(changes, html, png_directory, codes);
  }
  return failure_code != 0 || damaged ? kExitProblem : show_status;
}

}  // namespace feston
