// Installs today's screens over the board's target files.
// Tested by tests/swap/screen_install_test.cc.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Installs today's chosen screens over the target names. Everything is
/// prepared first: the old targets are checked, the chosen screens unpacked
/// from the archive and each copy (and the ASCII variant beside an ANSI
/// screen) written beside its target under a temporary name. Only then are
/// the old targets deleted, the new files moved into place and the unpacked
/// copies removed. A failure before that raises its code and leaves the
/// board as it was: what the run made is removed again.
void InstallScreens(RunState& run, Platform& os);

}  // namespace feston
