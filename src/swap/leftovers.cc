// Clearing away what killed runs left behind. Tested by tests/driver/run_driver_test.cc and
// tests/e2e/test_one_run_at_a_time.py.
#include "swap/leftovers.h"

#include <string>

namespace feston {

void RemoveLeftovers(const RunState& run, Platform& os) {
  // FESTON.INI stands for the board directory, and for the directory of
  // the file it leads to when it is a link; "." for a directory itself.
  os.files.RemoveStaleTemporaries("FESTON.INI");
  os.files.RemoveStaleTemporaries(run.settings.target_path + ".");
  os.files.RemoveStaleTemporaries(run.settings.source_path + ".");
}

}  // namespace feston
