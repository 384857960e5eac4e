// feston-dat: builds, dumps and checks FESTON.DAT, and shows what feston
// would do with a board on a given day. Each command is in a file of its own
// (command_*.cc). Tested by tests/e2e/test_dat.py.
#include <cstring>
#include <iostream>
#include <string>

#include "cli.h"
#include "report/banner.h"

namespace feston {
namespace {

constexpr const char* kUsage =
    "usage: feston-dat COMMAND [ARGUMENTS]\n"
    "\n"
    "Prepares and checks FESTON.DAT, the holiday database of feston.\n"
    "\n"
    "commands:\n"
    "  build RULES [-o FESTON.DAT] [--quiet]\n"
    "                                 compile a rule file into a database; --quiet\n"
    "                                 leaves out the notes\n"
    "  dump FESTON.DAT [-o RULES]     write a database as a rule file (standard output)\n"
    "  check FILE [FESTON.INI] [--codes CODES]\n"
    "                                 find what would go wrong at run time; FILE is a\n"
    "                                 database or a rule file; FESTON.INI defaults to the\n"
    "                                 one in the current directory, if there is one\n"
    "  year [YEAR] [--dat FILE]       list the holidays of YEAR as feston dates them\n"
    "  year [YEAR] --calendar         the year as month grids, the holidays marked\n"
    "  year [YEAR] --ics [-o FILE]    the holidays as an iCalendar file (RFC 5545);\n"
    "                                 --years FIRST-LAST exports several years\n"
    "  day [DATE] [--dat FILE] [--ini FILE] [--show] [--html FILE.html] [--png DIR]\n"
    "      [--codes CODES]            show what a run on that day would install; no file\n"
    "                                 is changed; --show shows the screens it installs,\n"
    "                                 --png draws each as DIR/TARGET.png\n"
    "  show FILE [--html FILE.html] [--png FILE.png] [--codes CODES]\n"
    "                                 show a screen as a caller's ANSI-BBS terminal does\n"
    "  pack ARCHIVE FILE...           pack screen files into a zip archive\n"
    "  init [--software NAME] [--country CC[-REGION]] [--dry-run]\n"
    "       BOARD-DIR [FESTON-DIR]    set feston up on an existing board: its screen\n"
    "                                 kept as the default, FESTON.INI, a rule file of\n"
    "                                 the country's holidays and FESTON.DAT, in\n"
    "                                 BOARD-DIR/feston; --screens DIR and --targets\n"
    "                                 NAME[,NAME] name what it cannot tell\n"
    "\n"
    "DATE is MM/DD/YYYY or YYYY-MM-DD; YEAR may be a date too.\n"
    "CODES are the board's own codes in its screens: synchronet, pipe, pcboard or ansi\n"
    "(none); without --codes they are found from each screen.\n"
    "year and day read FESTON.DAT and FESTON.INI in the current directory unless given.\n"
    "-V or --version prints the version.\n"
    "Exit status: 0 when all is well, 1 when something is wrong, 2 for bad arguments.\n"
    "See feston-dat(1) for the rule-file format.\n";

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
  if (command == "-V" || command == "--version") {
    std::cout << "feston-dat " << kVersion << "\n";
    return 0;
  }
  struct Command {
    const char* name;
    const char* options;   // the options that take a value
    const char* switches;  // the flags
    int (*run)(const Options&);
  };
  static const Command kCommands[] = {
      {"build", "--output", "--quiet", Build},
      {"dump", "--output", "", Dump},
      {"check", "--codes", "", Check},
      {"year", "--dat --years --output", "--calendar --ics", Year},
      {"day", "--dat --ini --html --png --codes", "--show", Day},
      {"pack", "", "", Pack},
      {"show", "--html --png --codes", "", Show},
      {"init", "--software --country --screens --targets", "--dry-run", Init},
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
    if (!ParseOptions(argc, argv, entry.options, entry.switches, &options, &status)) {
      return status;
    }
    return entry.run(options);
  }
  return UsageError("unknown command \"" + command + "\"");
}

}  // namespace
}  // namespace feston

int main(int argc, char** argv) {
  const int status = feston::DatMain(argc, argv);
  // Output lost to a full disk or a closed pipe must not pass for success.
  std::cout.flush();
  if (!std::cout) {
    const int error = errno;
    std::cerr << "feston-dat: standard output: "
              << (error != 0 ? std::strerror(error) : "write error") << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
