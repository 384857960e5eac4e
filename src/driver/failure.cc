#include "driver/failure.h"

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

namespace {

struct MessageLine {
  int code;
  const char* text;
};

// One table, so a code can never lose its message.
constexpr MessageLine kMessages[] = {
    {ErrConfigMissing, "Feston.ini does not exist."},
    {ErrDatabaseMissing, "Feston.dat does not exist."},
    {ErrSourceMissing, " does not exist."},
    {ErrNothingCopied, "Error, nothing was copied."},
    {ErrNoTargets, "You must specify at least one target file!"},
    {ErrArchiveMissing, "Archive file does not exist.  Aborted!"},
};

}  // namespace

void Raise(int code) {
  throw Failure(code);
}

const char* FailureMessage(int code) {
  for (const MessageLine& line : kMessages) {
    if (line.code == code) {
      return line.text;
    }
  }
  return nullptr;
}

void FailureTrap(const RunState& run, TextConsole& console, int code) {
  if (code == ErrSourceMissing) {
    // The whole 12-character field is printed, trailing spaces included.
    const int slot =
        run.slot_index >= 0 && run.slot_index <= kDayScreenCapacity ? run.slot_index : 0;
    console.PrintText("Your source file ", Ending::kNone);
    console.PrintText(run.day_screens[slot].screen_file, Ending::kNone);
    console.PrintText(FailureMessage(code), Ending::kNewLine);
  } else if (const char* message = FailureMessage(code)) {
    console.PrintText(message, Ending::kNewLine);
  }
  console.PrintText("Error!!!!", Ending::kNewLine);
  console.PrintNumber(code, Ending::kNewLine);
}

}  // namespace feston
