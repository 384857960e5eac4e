// The one place a failure is reported. Tested by tests/driver/failure_test.cc.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Prints the failure report at the cursor, in the colours in force: the
/// message line (for 253 naming the screen file of slot `run.slot_index`),
/// "Error!!!!" and the code in list style.
void FailureTrap(const RunState& run, TextConsole& console, int code);

}  // namespace feston
