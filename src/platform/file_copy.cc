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
  std::unique_ptr<File> file = files.Open(name, OpenMode::kRead);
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

std::string WriteTemporary(FileSystem& files, std::string_view beside, std::string_view bytes) {
  // Declared before the file, so the file is closed before it is removed.
  ScratchFiles partial(files);
  std::string temp_name;
  std::unique_ptr<File> temp = files.CreateTemporary(beside, &temp_name);
  partial.Hold(temp_name);
  temp->Write(bytes);
  temp->Close();
  partial.Release(temp_name);
  return temp_name;
}

void WriteReplacing(FileSystem& files, std::string_view target, std::string_view bytes) {
  ScratchFiles written(files);
  const std::string& temp_name = written.Hold(WriteTemporary(files, target, bytes));
  files.Replace(temp_name, target);
  written.Release(temp_name);
}

void CopyFile(FileSystem& files, std::string_view from, std::string_view to) {
  WriteReplacing(files, to, ReadWholeFile(files, from));
}

}  // namespace feston
