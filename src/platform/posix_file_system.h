// The real file system behind DOS-style names: case-insensitive lookup,
// drive letters through FESTON_DRIVE_<X>, errno mapped to failure codes.
// Tested by tests/platform/posix_file_system_test.cc.
#pragma once

#include <string>

#include "platform/services.h"

namespace feston {

/// The failure code for an errno value met while opening or writing.
int FailureForErrno(int error, OpenMode mode);

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> Open(std::string_view name, OpenMode mode) override;
  std::unique_ptr<File> CreateTemporary(std::string_view beside, std::string* temp_name) override;
  void Remove(std::string_view name) override;
  void Replace(std::string_view from, std::string_view to) override;
  bool Exists(std::string_view name) override;
};

}  // namespace feston
