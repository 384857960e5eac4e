// FESTON.INI as its editor shows it against what feston reads of it: the
// line ends, the line count, and lines that look like settings but are read
// as none. Tested by tests/tools/config_check_test.cc.
#pragma once

#include <string_view>
#include <vector>

#include "database_check.h"

namespace feston {

/// The findings about the text of FESTON.INI, `bytes`, in line order, each
/// marked about_ini with its line (0: the file as a whole). The first is a
/// note on the line ends and the line count. `read_failure` is the code
/// feston's own reading of the file ended with, or 0.
std::vector<Finding> CheckConfigText(std::string_view bytes, int read_failure);

}  // namespace feston
