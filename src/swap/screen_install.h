// Installs today's screens over the board's target files.
// Tested by tests/swap/screen_install_test.cc.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Deletes the old target screens, unpacks the chosen ones from the archive,
/// copies each over its target name and removes the unpacked copies.
void InstallScreens(RunState& run, Platform& os);

}  // namespace feston
