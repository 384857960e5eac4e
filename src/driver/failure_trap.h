// The one place a failure is reported. Tested by tests/driver/failure_test.cc.
#pragma once

#include <string_view>

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Prints the failure report at the cursor, in the colours in force: the
/// message line (for 253 naming the screen file of slot `run.slot_index`),
/// "Error!!!!" and the code in list style. A code without a message line
/// writes "feston: " and `detail` (or, without one, what the code means) to
/// standard error instead.
void FailureTrap(const RunState& run, TextConsole& console, int code, std::string_view detail = {});

}  // namespace feston
