// FESTON.INI: reading the settings and rewriting the LAST= lines.
// Tested by tests/settings/config_file_test.cc.
#pragma once

#include <string>
#include <string_view>

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Fills run.settings (target names, config lines included) from the 13
/// lines of FESTON.INI. Raises 255 when it is absent or empty, 62 when it has
/// fewer than 13 lines, 249 when no target is named.
void ReadConfig(RunState& run, Platform& os);

/// Rewrites FESTON.INI with every LAST= line carrying run.settings.last.
/// Raises 255 when the file is gone; never leaves a half-written file.
void SaveLastToConfig(RunState& run, Platform& os);

/// The value of a number text: blanks ignored, sign, digits, point, exponent
/// with E or D, &H hexadecimal and &O or & octal; rounded to single precision.
float NumberValue(std::string_view text);

/// The text SaveLastToConfig writes for `value`: a space or "-", then the
/// shortest digits that read back to the same value.
std::string NumberText(float value);

}  // namespace feston
