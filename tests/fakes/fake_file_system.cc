#include "fakes/fake_file_system.h"

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/text.h"

namespace feston {

namespace {

class FakeFile : public File {
 public:
  FakeFile(FakeFileSystem& files, std::shared_ptr<std::string> bytes, std::size_t position)
      : files_(files), bytes_(std::move(bytes)), position_(position) {}

  std::int64_t Length() override { return static_cast<std::int64_t>(bytes_->size()); }

  std::size_t Read(char* buffer, std::size_t size) override {
    if (position_ >= bytes_->size()) {
      return 0;
    }
    const std::size_t got = std::min(size, bytes_->size() - position_);
    bytes_->copy(buffer, got, position_);
    position_ += got;
    return got;
  }

  void Write(std::string_view bytes) override {
    files_.CountWrite(bytes.size());
    if (position_ > bytes_->size()) {
      bytes_->resize(position_, '\0');
    }
    bytes_->replace(position_, std::min(bytes.size(), bytes_->size() - position_), bytes);
    position_ += bytes.size();
  }

  void Seek(std::int64_t offset) override { position_ = static_cast<std::size_t>(offset); }
  void Close() override {}

 private:
  FakeFileSystem& files_;
  std::shared_ptr<std::string> bytes_;
  std::size_t position_;
};

}  // namespace

std::string FakeFileSystem::Key(std::string_view name) {
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) {
    name = name.substr(0, nul);
  }
  std::string key = UpperCase(TrimTrailingSpaces(name));
  for (char& ch : key) {
    if (ch == '/') {
      ch = '\\';
    }
  }
  return key;
}

void FakeFileSystem::Add(std::string_view name, std::string_view bytes, bool read_only) {
  entries_[Key(name)] = Entry{std::string(name), std::make_shared<std::string>(bytes), read_only};
}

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

void FakeFileSystem::CountWrite(std::size_t bytes) {
  if (!write_limit_) {
    return;
  }
  if (bytes > write_budget_) {
    write_budget_ = 0;
    Raise(write_code_);
  }
  write_budget_ -= bytes;
}

bool FakeFileSystem::Has(std::string_view name) const {
  return entries_.count(Key(name)) > 0;
}

std::string FakeFileSystem::Content(std::string_view name) const {
  auto it = entries_.find(Key(name));
  return it == entries_.end() ? std::string() : *it->second.bytes;
}

std::string FakeFileSystem::Spelled(std::string_view name) const {
  auto it = entries_.find(Key(name));
  return it == entries_.end() ? std::string() : it->second.spelled;
}

std::vector<std::string> FakeFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& [key, entry] : entries_) {
    names.push_back(entry.spelled);
  }
  return names;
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

std::unique_ptr<File> FakeFileSystem::Open(std::string_view name, OpenMode mode) {
  Check(name);
  const std::string key = Key(name);
  auto it = entries_.find(key);
  switch (mode) {
    case OpenMode::kRead:
      opened.push_back("R " + std::string(name));
      if (it == entries_.end()) {
        Raise(ErrFileNotFound);
      }
      return std::make_unique<FakeFile>(*this, it->second.bytes, 0);
    case OpenMode::kWrite:
    case OpenMode::kAppend: {
      opened.push_back((mode == OpenMode::kWrite ? "W " : "A ") + std::string(name));
      if (it != entries_.end() && it->second.read_only) {
        Raise(ErrAccessDenied);
      }
      if (it == entries_.end()) {
        created.push_back(std::string(name));
        std::string spelled = TrimTrailingSpaces(name.substr(0, name.find('\0')));
        it = entries_.emplace(key, Entry{spelled, std::make_shared<std::string>(), false}).first;
      } else if (mode == OpenMode::kWrite) {
        it->second.bytes->clear();
      }
      const std::size_t end = it->second.bytes->size();
      return std::make_unique<FakeFile>(*this, it->second.bytes,
                                        mode == OpenMode::kAppend ? end : 0);
    }
  }
  return nullptr;
}

std::unique_ptr<File> FakeFileSystem::CreateTemporary(std::string_view beside,
                                                      std::string* temp_name) {
  std::string key = Key(beside);
  const std::size_t slash = key.find_last_of('\\');
  const std::string directory = slash == std::string::npos ? "" : key.substr(0, slash + 1);
  *temp_name = directory + "FESTON~" + std::to_string(++temp_serial_) + ".TMP";
  Check(*temp_name);
  return Open(*temp_name, OpenMode::kWrite);
}

void FakeFileSystem::Remove(std::string_view name) {
  Check(name);
  auto it = entries_.find(Key(name));
  if (it == entries_.end()) {
    Raise(ErrFileNotFound);
  }
  if (it->second.read_only) {
    Raise(ErrAccessDenied);
  }
  removed.push_back(std::string(name));
  entries_.erase(it);
}

void FakeFileSystem::RemoveQuietly(std::string_view name) noexcept {
  auto it = entries_.find(Key(name));
  if (it != entries_.end() && !it->second.read_only && failing_.count(it->first) == 0) {
    removed.push_back(std::string(name));
    entries_.erase(it);
  }
}

void FakeFileSystem::CheckWritable(std::string_view name) {
  checked.push_back(std::string(name));
  Check(name);
  auto it = entries_.find(Key(name));
  if (it != entries_.end() && it->second.read_only) {
    Raise(ErrAccessDenied);
  }
}

void FakeFileSystem::Replace(std::string_view from, std::string_view to) {
  Check(from);
  Check(to);
  auto source = entries_.find(Key(from));
  if (source == entries_.end()) {
    Raise(ErrFileNotFound);
  }
  Entry moved = source->second;
  auto target = entries_.find(Key(to));
  if (target != entries_.end()) {
    if (target->second.read_only) {
      Raise(ErrAccessDenied);
    }
    moved.spelled = target->second.spelled;
  } else {
    moved.spelled = TrimTrailingSpaces(to.substr(0, to.find('\0')));
  }
  entries_.erase(source);
  entries_[Key(to)] = moved;
}

bool FakeFileSystem::Exists(std::string_view name) {
  const std::string key = Key(name);
  return !key.empty() && entries_.count(key) > 0;
}

}  // namespace feston
