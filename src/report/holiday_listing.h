// The year's holidays listed on the screen or the printer.
// Tested by tests/report/holiday_listing_test.cc.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Asks for the order and the device, then lists the year list.
void ListHolidays(RunState& run, Platform& os);

}  // namespace feston
