// The one existence test of the program. Tested by tests/platform/file_probe_test.cc.
#pragma once

#include <string>
#include <string_view>

#include "platform/services.h"

namespace feston {

/// 1 when `name` is a file holding at least one byte, else 0; a symbolic
/// link stands for the file it leads to. It only looks: nothing is opened,
/// made or removed, so a read-only file is as present as any. A directory,
/// a named pipe, a device or a socket where a file should be raises 75,
/// saying which it is.
int FileIsPresent(Platform& os, std::string_view name);

/// The line that says why FileIsPresent found `name` absent, naming its
/// whole path: "/srv/bbs/FESTON.DAT: no such file", or that it is empty.
std::string WhyAbsent(FileSystem& files, std::string_view name);

}  // namespace feston
