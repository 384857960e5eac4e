// Clearing away what killed runs left behind. Tested by tests/driver/run_driver_test.cc and
// tests/e2e/test_one_run_at_a_time.py.
#include "swap/leftovers.h"

#include <string>

namespace feston {

void RemoveLeftovers(const RunState& run, Platform& os) {
  // Any name in a directory stands for the directory.
  os.files.RemoveStaleTemporaries("FESTON.INI");
  os.files.RemoveStaleTemporaries(run.settings.target_path + "FESTON.INI");
  os.files.RemoveStaleTemporaries(run.settings.source_path + "FESTON.INI");
}

}  // namespace feston
