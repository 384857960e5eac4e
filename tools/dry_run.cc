#include "dry_run.h"

#include <algorithm>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/text.h"

namespace feston {

namespace {

class MemoryFile : public File {
 public:
  MemoryFile(OverlayFileSystem& owner, std::string key, std::shared_ptr<std::string> bytes,
             std::size_t position)
      : owner_(owner), key_(std::move(key)), bytes_(std::move(bytes)), position_(position) {}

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
    if (position_ > bytes_->size()) {
      bytes_->resize(position_, '\0');
    }
    bytes_->replace(position_, std::min(bytes.size(), bytes_->size() - position_), bytes);
    position_ += bytes.size();
    owner_.Touch(key_);
  }

  void Seek(std::int64_t offset) override { position_ = static_cast<std::size_t>(offset); }
  void Close() override {}

 private:
  OverlayFileSystem& owner_;
  std::string key_;
  std::shared_ptr<std::string> bytes_;
  std::size_t position_;
};

std::string ReadAll(File& file) {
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

}  // namespace

std::string OverlayFileSystem::Key(std::string_view name) {
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) {
    name = name.substr(0, nul);
  }
  std::string key = UpperCase(TrimTrailingSpaces(name));
  std::replace(key.begin(), key.end(), '/', '\\');
  while (key.substr(0, 2) == ".\\") {
    key.erase(0, 2);
  }
  return key;
}

void OverlayFileSystem::Touch(const std::string& key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.dirty = true;
    it->second.serial = ++serial_;
  }
}

void OverlayFileSystem::Preload(std::string_view name, std::string_view bytes) {
  Entry& entry = entries_[Key(name)];
  entry.spelled = std::string(name);
  entry.bytes = std::make_shared<std::string>(bytes);
  entry.from_disk = true;
  entry.dirty = false;
}

OverlayFileSystem::Entry* OverlayFileSystem::Find(std::string_view name) {
  const std::string key = Key(name);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    return it->second.bytes ? &it->second : nullptr;
  }
  if (!disk_.Exists(name)) {
    return nullptr;
  }
  std::unique_ptr<File> file = disk_.Open(name, OpenMode::kRead);
  Entry& entry = entries_[key];
  entry.spelled = std::string(name);
  entry.bytes = std::make_shared<std::string>(ReadAll(*file));
  entry.from_disk = true;
  file->Close();
  return &entry;
}

std::unique_ptr<File> OverlayFileSystem::Open(std::string_view name, OpenMode mode) {
  const std::string key = Key(name);
  Entry* entry = Find(name);
  if (entry == nullptr) {
    if (mode == OpenMode::kRead) {
      if (entries_.count(key) != 0) {
        Raise(ErrFileNotFound);
      }
      // Let the disk say why the file cannot be read (53, 76, 64 ...).
      disk_.Open(name, OpenMode::kRead);
      Raise(ErrFileNotFound);
    }
    Entry& created = entries_[key];
    created.spelled = std::string(name);
    created.bytes = std::make_shared<std::string>();
    entry = &created;
    Touch(key);
  }
  std::size_t position = 0;
  if (mode == OpenMode::kWrite) {
    entry->bytes->clear();
    Touch(key);
  } else if (mode == OpenMode::kAppend) {
    position = entry->bytes->size();
  }
  return std::make_unique<MemoryFile>(*this, key, entry->bytes, position);
}

std::unique_ptr<File> OverlayFileSystem::CreateTemporary(std::string_view beside,
                                                         std::string* temp_name) {
  std::string directory(beside);
  const std::size_t cut = directory.find_last_of("\\/");
  directory = cut == std::string::npos ? "" : directory.substr(0, cut + 1);
  *temp_name = directory + "FESTON$" + std::to_string(++temp_serial_) + ".TMP";
  return Open(*temp_name, OpenMode::kWrite);
}

void OverlayFileSystem::Remove(std::string_view name) {
  Entry* entry = Find(name);
  if (entry == nullptr) {
    Raise(ErrFileNotFound);
  }
  entry->bytes.reset();
  entry->serial = ++serial_;
}

void OverlayFileSystem::RemoveQuietly(std::string_view name) noexcept {
  // Only what is in memory can need cleaning up: the run's own new files.
  auto it = entries_.find(Key(name));
  if (it != entries_.end() && it->second.bytes) {
    it->second.bytes.reset();
    it->second.serial = ++serial_;
  }
}

void OverlayFileSystem::CheckWritable(std::string_view name) {
  // A file the run already holds in memory can be written; else the disk
  // says whether it could be, changing nothing.
  auto it = entries_.find(Key(name));
  if (it == entries_.end()) {
    disk_.CheckWritable(name);
  }
}

void OverlayFileSystem::Replace(std::string_view from, std::string_view to) {
  Entry* source = Find(from);
  if (source == nullptr) {
    Raise(ErrFileNotFound);
  }
  std::shared_ptr<std::string> bytes = std::move(source->bytes);
  source->serial = ++serial_;
  Entry* target = Find(to);
  if (target == nullptr) {
    Entry& created = entries_[Key(to)];
    created.spelled = std::string(to);
    target = &created;
  }
  target->bytes = std::move(bytes);
  Touch(Key(to));
}

bool OverlayFileSystem::Exists(std::string_view name) {
  return Find(name) != nullptr;
}

std::vector<OverlayFileSystem::Change> OverlayFileSystem::Changes() const {
  std::vector<std::pair<long, Change>> changes;
  for (const auto& [key, entry] : entries_) {
    if (!entry.bytes && entry.from_disk) {
      changes.push_back({entry.serial, {entry.spelled, true, ""}});
    } else if (entry.bytes && entry.dirty) {
      changes.push_back({entry.serial, {entry.spelled, false, *entry.bytes}});
    }
  }
  std::sort(changes.begin(), changes.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Change> out;
  for (auto& change : changes) {
    out.push_back(std::move(change.second));
  }
  return out;
}

std::unique_ptr<File> EmptyDisk::Open(std::string_view, OpenMode) {
  Raise(ErrFileNotFound);
}
std::unique_ptr<File> EmptyDisk::CreateTemporary(std::string_view, std::string*) {
  Raise(ErrPathNotFound);
}
void EmptyDisk::Remove(std::string_view) {
  Raise(ErrFileNotFound);
}
// The overlay above an empty disk keeps every write in memory, so every
// name can be written.
void EmptyDisk::CheckWritable(std::string_view) {}
void EmptyDisk::Replace(std::string_view, std::string_view) {
  Raise(ErrFileNotFound);
}

DryRun::DryRun(FileSystem& disk, std::string date)
    : files(disk),
      run(std::make_unique<RunState>()),
      shell_(*this),
      clock_(std::move(date)),
      os_{console, printer_, shell_, files, clock_, random_} {}

}  // namespace feston
