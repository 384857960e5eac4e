// Files held in memory under the names the program gives them, alone or over a disk that is only
// ever read. Tested by tests/platform/memory_file_system_test.cc.
#include "platform/memory_file_system.h"

#include <algorithm>
#include <utility>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/file_name.h"
#include "base/text.h"
#include "platform/file_copy.h"

namespace feston {

namespace {

// A file open for reading, at a position of its own.
class MemoryFile : public File {
 public:
  explicit MemoryFile(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}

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

  void Seek(std::int64_t offset) override { position_ = static_cast<std::size_t>(offset); }
  void Close() override {}

 private:
  std::shared_ptr<std::string> bytes_;
  std::size_t position_ = 0;
};

// A name as a message shows it when no disk names it: with "/" and without
// trailing blanks.
std::string SlashName(std::string_view name) {
  std::string shown = FieldName(name);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

}  // namespace

std::string MemoryFileSystem::Key(std::string_view name) {
  std::string key = UpperCase(FieldName(name));
  std::replace(key.begin(), key.end(), '/', '\\');
  while (key.substr(0, 2) == ".\\") {
    key.erase(0, 2);
  }
  return key;
}

void MemoryFileSystem::Add(std::string_view name, std::string_view bytes, bool read_only) {
  Entry& entry = entries_[Key(name)];
  entry = Entry{};
  entry.spelled = std::string(name);
  entry.bytes = std::make_shared<std::string>(bytes);
  entry.read_only = read_only;
  entry.original = true;
}

bool MemoryFileSystem::Has(std::string_view name) const {
  auto it = entries_.find(Key(name));
  return it != entries_.end() && it->second.bytes;
}

std::string MemoryFileSystem::Content(std::string_view name) const {
  auto it = entries_.find(Key(name));
  return it == entries_.end() || !it->second.bytes ? std::string() : *it->second.bytes;
}

std::string MemoryFileSystem::Spelled(std::string_view name) const {
  auto it = entries_.find(Key(name));
  return it == entries_.end() || !it->second.bytes ? std::string() : it->second.spelled;
}

std::vector<std::string> MemoryFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& [key, entry] : entries_) {
    if (entry.bytes) {
      names.push_back(entry.spelled);
    }
  }
  return names;
}

void MemoryFileSystem::Drop(const std::string& key) {
  auto it = entries_.find(key);
  if (it->second.original) {
    // Kept as removed, so that the disk below is not read for it again and
    // the removal is listed among the changes.
    it->second.bytes.reset();
    it->second.serial = ++serial_;
  } else {
    entries_.erase(it);
  }
}

void MemoryFileSystem::BeforeWrite(std::size_t) {}

void MemoryFileSystem::MarkWritten(const std::string& key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.dirty = true;
    it->second.serial = ++serial_;
  }
}

MemoryFileSystem::Entry* MemoryFileSystem::Find(std::string_view name) {
  const std::string key = Key(name);
  if (key.empty()) {
    return nullptr;
  }
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    return it->second.bytes ? &it->second : nullptr;
  }
  if (below_ == nullptr || !below_->Exists(name)) {
    return nullptr;
  }
  std::unique_ptr<File> file = below_->Open(name);
  Entry& entry = entries_[key];
  entry.spelled = std::string(name);
  entry.bytes = std::make_shared<std::string>(ReadRest(*file));
  entry.original = true;
  file->Close();
  return &entry;
}

std::unique_ptr<File> MemoryFileSystem::Open(std::string_view name) {
  const std::string key = Key(name);
  if (below_ != nullptr && !key.empty() && entries_.count(key) == 0 && below_->Exists(name)) {
    // A file of the disk that the run only reads is read there, as the run
    // would read it: copied into memory first, a sparse file of gigabytes
    // would take the memory before the reader could refuse it by its size.
    return below_->Open(name);
  }
  Entry* entry = Find(name);
  if (entry == nullptr) {
    // Let the disk say why the file cannot be read (53, 76, 64 ...), unless
    // the file was removed here.
    if (below_ != nullptr && entries_.count(key) == 0) {
      below_->Open(name);
    }
    Raise(ErrFileNotFound, WholePath(name) + ": no such file");
  }
  return std::make_unique<MemoryFile>(entry->bytes);
}

FileEntry MemoryFileSystem::Look(std::string_view name) {
  auto it = entries_.find(Key(name));
  if (it == entries_.end() && below_ != nullptr) {
    // What the disk holds is looked at there, and not read in for a look.
    return below_->Look(name);
  }
  FileEntry entry;
  if (it != entries_.end() && it->second.bytes) {
    entry.kind = EntryKind::kFile;
    entry.size = static_cast<std::int64_t>(it->second.bytes->size());
  }
  return entry;
}

void MemoryFileSystem::Remove(std::string_view name) {
  Entry* entry = Find(name);
  if (entry == nullptr) {
    Raise(ErrFileNotFound, WholePath(name) + ": no such file");
  }
  if (entry->read_only) {
    Raise(ErrAccessDenied, WholePath(name) + ": read-only");
  }
  Drop(Key(name));
}

void MemoryFileSystem::CheckWritable(std::string_view name) {
  auto it = entries_.find(Key(name));
  if (it != entries_.end()) {
    if (it->second.bytes && it->second.read_only) {
      Raise(ErrAccessDenied, WholePath(name) + ": read-only");
    }
    return;
  }
  if (below_ != nullptr) {
    below_->CheckWritable(name);
  }
}

bool MemoryFileSystem::Exists(std::string_view name) {
  auto it = entries_.find(Key(name));
  if (it != entries_.end()) {
    return it->second.bytes != nullptr;
  }
  // Asked of the disk, not read in for the question.
  return !Key(name).empty() && below_ != nullptr && below_->Exists(name);
}

bool MemoryFileSystem::HasEntry(std::string_view name) {
  auto it = entries_.find(Key(name));
  if (it != entries_.end()) {
    return it->second.bytes != nullptr;
  }
  return below_ != nullptr && below_->HasEntry(name);
}

std::string MemoryFileSystem::WholePath(std::string_view name) {
  if (below_ != nullptr) {
    return below_->WholePath(name);
  }
  auto it = entries_.find(Key(name));
  return SlashName(it != entries_.end() && it->second.bytes ? it->second.spelled : name);
}

bool MemoryFileSystem::SameDirectory(std::string_view a, std::string_view b) {
  if (below_ != nullptr) {
    return below_->SameDirectory(a, b);
  }
  // Any name in a directory stands for the directory.
  return Key(std::string(a) + "X") == Key(std::string(b) + "X");
}

std::vector<MemoryFileSystem::Change> MemoryFileSystem::Changes() const {
  std::vector<std::pair<long, Change>> changes;
  for (const auto& [key, entry] : entries_) {
    if (!entry.bytes && entry.original) {
      changes.push_back({entry.serial, {entry.spelled, true, ""}});
    } else if (entry.bytes && entry.dirty) {
      changes.push_back({entry.serial, {entry.spelled, false, *entry.bytes}});
    }
  }
  std::sort(changes.begin(), changes.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Change> out;
  out.reserve(changes.size());
  for (auto& change : changes) {
    out.push_back(std::move(change.second));
  }
  return out;
}

}  // namespace feston
