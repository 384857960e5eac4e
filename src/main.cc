// Builds the real services and runs the program once.
#include <unistd.h>

#include "driver/run_driver.h"
#include "platform/builtin_shell.h"
#include "platform/posix_file_system.h"
#include "platform/system_services.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
  feston::TerminalConsole console(STDIN_FILENO, STDOUT_FILENO);
  feston::PosixFileSystem files;
  feston::BuiltinShell shell(files, console);
  feston::SystemPrinter printer;
  feston::SystemClock clock;
  feston::SystemRandom random;
  feston::Platform os{console, printer, shell, files, clock, random};
  const int status = feston::RunDriver(os, feston::JoinArguments(argc, argv));
  console.Finish();
  return status;
}
