// New files in memory and the commit that puts them in place of the old
// ones, all of them or none. Tested by tests/platform/memory_file_system_test.cc.
#include <utility>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/file_name.h"
#include "platform/memory_file_system.h"

namespace feston {

// A new file in memory, filed under a temporary name until its commit.
class MemoryFileSystem::NewEntry : public NewFile {
 public:
  NewEntry(MemoryFileSystem& owner, std::string key, std::string target)
      : owner_(owner), key_(std::move(key)), target_(std::move(target)) {}
  ~NewEntry() override {
    if (!committed_) {
      owner_.entries_.erase(key_);
    }
  }
  NewEntry(const NewEntry&) = delete;
  NewEntry& operator=(const NewEntry&) = delete;

  void Write(std::string_view bytes) override {
    owner_.BeforeWrite(bytes.size());
    owner_.entries_[key_].bytes->append(bytes);
  }
  const std::string& target() const override { return target_; }

  const std::string& key() const { return key_; }
  void Committed() { committed_ = true; }

 private:
  MemoryFileSystem& owner_;
  std::string key_;
  std::string target_;
  bool committed_ = false;
};

std::unique_ptr<NewFile> MemoryFileSystem::CreateFor(std::string_view name, AtALink) {
  auto it = entries_.find(Key(name));
  if (it != entries_.end() && it->second.bytes && it->second.read_only) {
    Raise(ErrAccessDenied, WholePath(name) + ": read-only");
  }
  const std::string spelled = FieldName(name);
  const std::size_t cut = spelled.find_last_of("\\/");
  const std::string directory = cut == std::string::npos ? "" : spelled.substr(0, cut + 1);
  // A name that is taken, in memory or on the disk below, is never reused.
  std::string temp_name;
  do {
    temp_name = directory + "FESTON~" + std::to_string(++temp_serial_) + ".TMP";
  } while (entries_.count(Key(temp_name)) != 0 ||
           (below_ != nullptr && below_->HasEntry(temp_name)));
  // A new file needs its directory on the disk below to exist and take it,
  // as it would for a real run: a dry run ends where that run ends.
  if (below_ != nullptr) {
    below_->CheckWritable(temp_name);
  }
  Entry& entry = entries_[Key(temp_name)];
  entry.spelled = temp_name;
  entry.bytes = std::make_shared<std::string>();
  return std::make_unique<NewEntry>(*this, Key(temp_name), std::string(name));
}

void MemoryFileSystem::Commit(std::vector<FileChange> changes) {
  // Every change is checked before the first is made: all or none.
  for (const FileChange& change : changes) {
    const std::string& name = change.file ? change.file->target() : change.removed;
    Entry* entry = Find(name);
    if (entry == nullptr && !change.file) {
      Raise(ErrFileNotFound, WholePath(name) + ": no such file");
    }
    if (entry != nullptr && entry->read_only) {
      Raise(ErrAccessDenied, WholePath(name) + ": read-only");
    }
  }
  for (FileChange& change : changes) {
    if (!change.file) {
      Drop(Key(change.removed));
      continue;
    }
    // Only this file system's new files come here.
    auto& made = static_cast<NewEntry&>(*change.file);
    std::shared_ptr<std::string> bytes = std::move(entries_[made.key()].bytes);
    entries_.erase(made.key());
    made.Committed();
    const std::string key = Key(made.target());
    Entry* target = Find(made.target());
    if (target == nullptr) {
      Entry& created = entries_[key];
      created.spelled = FieldName(made.target());
      target = &created;
    }
    target->bytes = std::move(bytes);
    MarkWritten(key);
  }
}

}  // namespace feston
