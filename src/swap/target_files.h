// How the names of the files a swap writes are spelled, for the
// installation and for the checks before it. Tested through
// tests/swap/screen_install_test.cc and tests/swap/board_layout_test.cc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/types.h"

namespace feston {

/// The ANSI extension files are written with: as FESTON.INI spells it (with
/// the "." put in front), the capitals only for comparing.
const std::string& WrittenAnsiExtension(const Settings& settings);
/// The same for the ASCII extension.
const std::string& WrittenAsciiExtension(const Settings& settings);

/// The name of the ASCII variant beside the ANSI screen `name`: its last
/// four characters swapped for the ASCII extension as FESTON.INI spells it.
std::string AsciiVariantName(const Settings& settings, std::string_view name);

/// The paths of the files a swap writes, each target's ANSI file and then
/// its ASCII one, in TARGETPATH as FESTON.INI spells them.
std::vector<std::string> TargetFilePaths(const Settings& settings);

}  // namespace feston
