// The title box and the date line of a swapping run. Tested by tests/report/banner_test.cc.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

constexpr char kProductName[] = "Feston Holiday Screens";
constexpr char kVersion[] = "3.2";

/// Draws the box on rows 1 to 3 and "Today is...  " on row 5; leaves the
/// cursor at row 7, column 1, in bright white on black.
void ShowBanner(const RunState& run, Platform& os);

}  // namespace feston
