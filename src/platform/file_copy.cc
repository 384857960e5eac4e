// Writing a file whole or not at all: new bytes go to a temporary file beside the target, which
// then moves over it in one step, and files made on the way to a change go again when the change is
// given up. Tested by tests/platform/file_copy_test.cc.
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

ScratchFiles::~ScratchFiles() {
  for (const std::string& name : names_) {
    files_.RemoveQuietly(name);
  }
}

const std::string& ScratchFiles::Hold(std::string name) {
  names_.push_back(std::move(name));
  return names_.back();
}

void ScratchFiles::Release(std::string_view name) {
  auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) {
    names_.erase(it);
  }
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
