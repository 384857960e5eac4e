// The one existence test of the program. Tested by tests/platform/file_probe_test.cc.
#pragma once

#include <string_view>

#include "platform/services.h"

namespace feston {

/// 1 when `name` is a file holding at least one byte, else 0. Opens the file
/// for appending (so an unwritable file raises its failure), and deletes an
/// absent or empty file through the command interpreter with "DEL " + name.
int FileIsPresent(Platform& os, std::string_view name);

}  // namespace feston
