// How a DOS-style name, as FESTON.INI and FESTON.DAT spell it, is taken
// apart into where it starts (the board directory, the root or a drive's
// directory), the directories on the way and the file's own name; and which
// entry of a directory a name means when its letter case differs.
// Tested by tests/platform/dos_names_test.cc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace feston {

/// A DOS-style name taken apart.
struct DosName {
  enum class Start {
    kBoard,  // relative: in the board directory, the current one
    kRoot,   // "\" or "/" first
    kDrive,  // "X:" first, the directory of FESTON_DRIVE_X
  };
  Start start = Start::kBoard;
  std::string drive;                     // "C" for kDrive
  std::string drive_directory;           // the host directory FESTON_DRIVE_X names
  std::vector<std::string> directories;  // the parts before the file's own name
  std::string entry;                     // the file's own name
  std::string shown;                     // as typed, "/" for "\", without trailing blanks
};

/// Takes `name` apart: it ends at its first NUL, trailing spaces are no part
/// of it, "\" and "/" separate its parts and empty parts are skipped.
/// Returns 0, or 64 for a name that names no file (empty, a drive or a
/// directory alone) and 68 for a drive without its variable; `*out` is
/// filled as far as it goes, its shown form always.
int ParseDosName(std::string_view name, DosName* out);

/// The line a failure of ParseDosName is raised with.
std::string ParseFailureLine(int code, const DosName& name);

/// Which of `entries` the name `name` means: the one spelled so, else the
/// first in byte order that differs from it only in ASCII letter case, so
/// that the choice does not depend on the order a directory lists them in;
/// "" for none. "." and ".." mean themselves.
std::string ChooseSpelling(const std::vector<std::string>& entries, std::string_view name);

}  // namespace feston
