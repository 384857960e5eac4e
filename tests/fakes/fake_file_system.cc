#include "fakes/fake_file_system.h"

#include "base/failure.h"
#include "base/failure_codes.h"

namespace feston {

void FakeFileSystem::FailName(std::string_view name, int code) {
  failing_[Key(name)] = code;
}

void FakeFileSystem::MissingDirectory(std::string_view directory) {
  missing_directories_.push_back(Key(directory));
}

void FakeFileSystem::FailWritesAfter(std::size_t after_bytes, int code) {
  write_limit_ = true;
  write_budget_ = after_bytes;
  write_code_ = code;
}

void FakeFileSystem::BeforeWrite(std::size_t bytes) {
  if (!write_limit_) {
    return;
  }
  if (bytes > write_budget_) {
    write_budget_ = 0;
    Raise(write_code_);
  }
  write_budget_ -= bytes;
}

void FakeFileSystem::Check(std::string_view name) const {
  const std::string key = Key(name);
  if (key.empty()) {
    Raise(ErrBadFileName);
  }
  auto failing = failing_.find(key);
  if (failing != failing_.end()) {
    Raise(failing->second);
  }
  for (const std::string& directory : missing_directories_) {
    if (key.rfind(directory, 0) == 0) {
      Raise(ErrPathNotFound);
    }
  }
}

std::unique_ptr<File> FakeFileSystem::Open(std::string_view name) {
  Check(name);
  opened.push_back("R " + std::string(name));
  return MemoryFileSystem::Open(name);
}

std::unique_ptr<NewFile> FakeFileSystem::CreateFor(std::string_view name, AtALink link) {
  Check(name);
  created.emplace_back(name);
  return MemoryFileSystem::CreateFor(name, link);
}

FileEntry FakeFileSystem::Look(std::string_view name) {
  Check(name);
  opened.push_back("L " + std::string(name));
  return MemoryFileSystem::Look(name);
}

void FakeFileSystem::Remove(std::string_view name) {
  Check(name);
  MemoryFileSystem::Remove(name);
  removed.emplace_back(name);
}

void FakeFileSystem::CheckWritable(std::string_view name) {
  checked.emplace_back(name);
  Check(name);
  MemoryFileSystem::CheckWritable(name);
}

void FakeFileSystem::Commit(std::vector<FileChange> changes) {
  for (const FileChange& change : changes) {
    Check(change.file ? change.file->target() : change.removed);
  }
  for (const FileChange& change : changes) {
    if (change.file && before_replace) {
      before_replace(change.file->target());
    }
  }
  for (const FileChange& change : changes) {
    if (!change.file) {
      removed.push_back(change.removed);
    }
  }
  MemoryFileSystem::Commit(std::move(changes));
}

}  // namespace feston
