// Whole files by their host paths, for feston-dat. Tested by
// tests/tools/host_file_test.cc.
#include "host_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/failure.h"
#include "platform/file_copy.h"
#include "platform/posix_file_system.h"

namespace feston {

int ReadHostFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return errno;
  }
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return EISDIR;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    return kUnreadable;
  }
  *bytes = content.str();
  return 0;
}

std::string WriteHostFile(const std::string& path, const std::string& bytes) {
  if (IsDeviceOrPipe(path)) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    const int error = errno;
    return out ? "" : path + ": " + std::strerror(error);
  }
  PosixFileSystem files;
  // feston-dat's commands report a problem and go on to their exit status;
  // the failure goes no further than the file it is about.
  try {
    WriteReplacing(files, path, bytes);
  } catch (const Failure& failure) {
    return failure.detail().empty() ? path + ": " + FailureCause(failure.code()) : failure.detail();
  }
  return "";
}

bool IsDeviceOrPipe(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

}  // namespace feston
