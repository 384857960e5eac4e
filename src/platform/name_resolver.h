// Where a DOS-style name leads on the host: each directory on its way
// opened once, case-blind, and held for the rest of the run; the same name
// always reaches the same directory. Tested by tests/platform/posix_file_system_test.cc.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_names.h"
#include "platform/held_directory.h"

namespace feston {

class NameResolver {
 public:
  /// Where a name leads: its directory, held, and its entry there.
  struct Reached {
    std::shared_ptr<HeldDirectory> directory;  // null when it cannot be reached
    std::string entry;                         // the entry as given
    std::string shown;                         // the name as typed, for lines
    int code = 0;                              // why not: 64, 68, 76, 75 ...
    int error = 0;                             // the errno, when one
    std::string path;  // the directory's host path, reached or not; for 64 and 68 the line
  };

  /// Never raises.
  Reached Reach(std::string_view name);
  /// The same, raising why a name cannot be reached.
  Reached ReachOrRaise(std::string_view name);
  /// The board directory, the current one when it is first asked for; null
  /// with `*error` set when it cannot be opened.
  std::shared_ptr<HeldDirectory> Board(int* error);
  /// The directory behind a host path, taken as it is: no case folding, no
  /// drive letter; relative to the current directory unless it starts at
  /// the root.
  std::shared_ptr<HeldDirectory> HoldHostDirectory(const std::string& path, int* error);

 private:
  /// The directory a name starts in.
  std::shared_ptr<HeldDirectory> Start(const DosName& name, std::string* key, int* error);

  std::map<std::string, std::shared_ptr<HeldDirectory>> held_;
};

/// The failure of a directory that could not be opened on the way to a name.
int DirectoryFailure(int error);

}  // namespace feston
