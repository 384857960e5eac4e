// The one place an errno becomes a failure code, and the line that says
// which file a failure is about and why.
// Tested by tests/platform/posix_file_system_test.cc.
#pragma once

#include <string>

#include "platform/services.h"

namespace feston {

class HeldDirectory;

/// The failure code for an errno value met while opening a file in `mode` or
/// using it: reading counts as kRead; creating, writing, renaming and
/// removing as kWrite. Unknown values give 57.
int FailureForErrno(int error, OpenMode mode);

/// What a failure line is about: the entry `entry` of `directory` (an
/// entry that need not exist), or, without a directory, the host path
/// `path` of a directory that could not be reached.
struct FailurePlace {
  HeldDirectory* directory = nullptr;
  std::string entry;
  std::string path;
};

/// The line for `code`, met with `error` (an errno, or 0) at `place`:
/// "/srv/bbs/bbs/WELCOME.ANS: read-only", "/srv/bbs/nowhere/: no such
/// directory".
std::string FailureLine(const FailurePlace& place, int code, int error);

/// Raises `code` with its line.
[[noreturn]] void RaiseAt(const FailurePlace& place, int code, int error = 0);

/// Raises the failure of `error`, met in `mode` at `place`.
[[noreturn]] void RaiseErrno(const FailurePlace& place, int error, OpenMode mode);

}  // namespace feston
