// Clearing away what killed runs left behind. Tested by
// tests/driver/run_driver_test.cc and tests/e2e/test_one_run_at_a_time.py.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Removes the stale temporary files of earlier runs from every directory a
/// swap writes or wrote: the board's own (FESTON.INI), that of the file a
/// linked FESTON.INI leads to, TargetPath and SourcePath (where archived
/// screens were once unpacked). Call it holding the board's lock, after
/// ReadConfig. Never raises.
void RemoveLeftovers(const RunState& run, Platform& os);

}  // namespace feston
