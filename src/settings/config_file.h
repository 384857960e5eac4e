// FESTON.INI: reading the settings and rewriting the LAST= lines.
// Tested by tests/settings/config_file_test.cc.
#pragma once

#include <string>
#include <string_view>

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Fills run.settings (target names, config lines included) from the 13
/// lines of FESTON.INI; later lines are never read. Target names beyond the
/// third are ignored. Raises 255 when it is absent or empty, 62 when it has
/// fewer than 13 lines, 249 when no target is named.
void ReadConfig(RunState& run, Platform& os);

/// Rewrites FESTON.INI with every LAST= line carrying run.settings.last. The
/// byte-order mark, each line's own line end (none for a 13th line that ends
/// the file) and the bytes after the 13th line stay as they were; NULs in the
/// 13 lines are dropped. The new file is written beside the old one and moved over it,
/// so a failure leaves the old file whole. Raises 255 when the file is gone,
/// 62 when it has fewer than 13 lines, 75 when it is read-only.
void SaveLastToConfig(RunState& run, Platform& os);

/// The value of a number text: blanks ignored, sign, digits, point, exponent
/// with E or D, &H hexadecimal and &O or & octal; rounded to single precision.
float NumberValue(std::string_view text);

/// The text SaveLastToConfig writes for `value`: a space or "-", then the
/// digits of a whole number below 1E+18, or else the shortest decimal form (".5",
/// "1.5E+20") that reads back to the same value. Infinity is written as
/// "1E+39", which reads back as infinity; NaN, which has no text, as 0.
std::string NumberText(float value);

}  // namespace feston
