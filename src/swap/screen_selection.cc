#include "swap/screen_selection.h"

namespace feston {

void SelectTodayScreens(RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

void PickDefaultScreen(RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

}  // namespace feston
