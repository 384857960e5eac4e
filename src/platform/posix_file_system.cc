#include "platform/posix_file_system.h"

#include "driver/failure.h"
#include "platform/failure_codes.h"

namespace feston {

int FailureForErrno(int error, OpenMode mode) {
  (void)error;
  (void)mode;
  return ErrDeviceIo;
}

std::unique_ptr<File> PosixFileSystem::Open(std::string_view name, OpenMode mode) {
  (void)name;
  (void)mode;
  Raise(ErrFileNotFound);
}

std::unique_ptr<File> PosixFileSystem::CreateTemporary(std::string_view beside,
                                                       std::string* temp_name) {
  (void)beside;
  (void)temp_name;
  Raise(ErrDeviceIo);
}

void PosixFileSystem::Remove(std::string_view name) { (void)name; }

void PosixFileSystem::Replace(std::string_view from, std::string_view to) {
  (void)from;
  (void)to;
}

bool PosixFileSystem::Exists(std::string_view name) {
  (void)name;
  return false;
}

}  // namespace feston
