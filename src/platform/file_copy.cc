// Reading a file whole, and writing one whole or not at all. Tested through
// tests/platform/builtin_shell_test.cc and tests/swap/screen_install_test.cc.
#include "platform/file_copy.h"

#include <algorithm>
#include <memory>

namespace feston {

std::string ReadRest(File& file) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t got = file.Read(buffer, sizeof buffer);
    if (got == 0) {
      return bytes;
    }
    bytes.append(buffer, got);
  }
}

std::string ReadWholeFile(FileSystem& files, std::string_view name) {
  std::unique_ptr<File> file = files.Open(name);
  std::string bytes = ReadRest(*file);
  file->Close();
  return bytes;
}

std::unique_ptr<NewFile> NewFileHolding(FileSystem& files, std::string_view name,
                                        std::string_view bytes) {
  std::unique_ptr<NewFile> file = files.CreateFor(name);
  file->Write(bytes);
  return file;
}

void WriteReplacing(FileSystem& files, std::string_view target, std::string_view bytes) {
  files.Commit(NewFileHolding(files, target, bytes));
}

void CopyFile(FileSystem& files, std::string_view from, std::string_view to) {
  WriteReplacing(files, to, ReadWholeFile(files, from));
}

}  // namespace feston
