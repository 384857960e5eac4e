#include "swap/screen_install.h"

namespace feston {

void InstallScreens(RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

}  // namespace feston
