#include "calendar/moveable_feasts.h"

namespace feston {

void AddMoveableFeast(RunState& run, const HolidayRecord& record, int number) {
  (void)run;
  (void)record;
  (void)number;
}

void MergeFeastDates(RunState& run) { (void)run; }

}  // namespace feston
