// Checks the screen files a run takes from the board: that each archive
// member it may unpack is whole, and that an ANSI screen has the ASCII
// variant installed beside it. Tested by tests/tools/screen_files_check_test.cc.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "database_check.h"
#include "platform/services.h"
#include "settings/types.h"

namespace feston {

/// For each screen a day can put up (its name as the database gives it,
/// with the first record that names it): an archive member the run would
/// unpack for it, or for the ASCII variant beside an ANSI screen, that does
/// not unpack whole (bad CRC, cut short, encrypted) is an error; an ANSI
/// screen whose ASCII variant is neither loose in SOURCEPATH nor in the
/// archive is a warning, for callers on ASCII get an empty screen. A screen
/// that is nowhere is left to the check that reports it missing.
void CheckScreenFiles(const Settings& settings, FileSystem& files,
                      const std::map<std::string, int>& screens, std::vector<Finding>* out);

}  // namespace feston
