// The one place a failure is reported. Tested by tests/driver/failure_test.cc.
#include "driver/failure_trap.h"

#include "base/failure.h"

namespace feston {

void FailureTrap(const RunState& run, TextConsole& console, int code, std::string_view detail) {
  if (code == ErrSourceMissing) {
    // The whole 12-character field is printed, trailing spaces included.
    const int slot =
        run.slot_index >= 0 && run.slot_index <= kDayScreenCapacity ? run.slot_index : 0;
    console.PrintText("Your source file ", Ending::kNone);
    console.PrintText(run.day_screens[slot].screen_file, Ending::kNone);
    console.PrintText(FailureMessage(code), Ending::kNewLine);
  } else if (const char* message = FailureMessage(code)) {
    console.PrintText(message, Ending::kNewLine);
  } else {
    // The screen shows the number alone, as it always has; standard error
    // says what it is about.
    console.ErrorLine("feston: " + (detail.empty() ? FailureCause(code) : std::string(detail)));
  }
  console.PrintText("Error!!!!", Ending::kNewLine);
  console.PrintNumber(code, Ending::kNewLine);
}

}  // namespace feston
