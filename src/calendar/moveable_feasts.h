// Friday the 13th, the late-April Wednesday and the moveable feasts.
// Tested by tests/calendar/moveable_feasts_test.cc.
#pragma once

#include "settings/run_state.h"

namespace feston {

/// Record 74 gives every Friday the 13th, record 225 the late-April
/// Wednesday; any other rule-type-3 record becomes a feast template.
void AddMoveableFeast(RunState& run, const HolidayRecord& record, int number);
void AddFriday13Dates(RunState& run, const HolidayRecord& record);
void AddLateAprilWednesday(RunState& run, const HolidayRecord& record);

/// Appends one dated entry per feast template for the current year.
void MergeFeastDates(RunState& run);

}  // namespace feston
