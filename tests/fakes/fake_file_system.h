// The file system of the unit tests: files in memory, which logs what was
// asked of it and can be told to fail.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"

namespace feston {

class FakeFileSystem : public MemoryFileSystem {
 public:
  // Setting up (files themselves with Add).
  /// Every operation on `name` raises `code`.
  void FailName(std::string_view name, int code);
  /// Names that begin with `directory` (e.g. "MISSING\") raise 76.
  void MissingDirectory(std::string_view directory);
  /// Writes fail with `code` once `after_bytes` more bytes have been written,
  /// to any file (a full disk part-way through a write).
  void FailWritesAfter(std::size_t after_bytes, int code);

  std::vector<std::string> opened;   // "R name" for opens, "L name" for looks
  std::vector<std::string> removed;  // names as given
  std::vector<std::string> created;  // names given to CreateFor
  std::vector<std::string> checked;  // names given to CheckWritable
  /// Called with the target of each new file of a commit before the commit
  /// happens, to look at the files then.
  std::function<void(std::string_view)> before_replace;

  // FileSystem, with the failures set up and the logs.
  using FileSystem::Commit;
  using FileSystem::CreateFor;
  std::unique_ptr<File> Open(std::string_view name) override;
  std::unique_ptr<NewFile> CreateFor(std::string_view name, AtALink link) override;
  FileEntry Look(std::string_view name) override;
  void Remove(std::string_view name) override;
  void CheckWritable(std::string_view name) override;
  void Commit(std::vector<FileChange> changes) override;
  void BeforeWrite(std::size_t size) override;

 private:
  void Check(std::string_view name) const;

  std::map<std::string, int> failing_;
  std::vector<std::string> missing_directories_;
  bool write_limit_ = false;
  std::size_t write_budget_ = 0;
  int write_code_ = 0;
};

}  // namespace feston
