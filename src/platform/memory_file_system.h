// Files held in memory under the names the program gives them, alone or over
// a disk that is only ever read. feston-dat's dry runs and the tests' fake
// file system both build on it; its new files and their commit are in
// memory_file_commit.cc. Tested by tests/platform/memory_file_system_test.cc.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace feston {

/// A FileSystem in memory. Names are compared as the program compares them:
/// cut at the first NUL, without trailing spaces, "/" as "\", a leading
/// ".\" dropped, letter case ignored. Over a disk (`below`), a file not yet
/// seen is read from the disk when first named, a new file is made only
/// where the disk would take it, and writes, removals and replacements
/// change only the copy in memory.
class MemoryFileSystem : public FileSystem {
 public:
  explicit MemoryFileSystem(FileSystem* below = nullptr) : below_(below) {}

  /// The key a name is filed under.
  static std::string Key(std::string_view name);

  /// Puts a file in memory as if it had been there from the start (not a
  /// change). A read-only file refuses writes, removal and replacement with 75.
  void Add(std::string_view name, std::string_view bytes, bool read_only = false);

  /// Whether the file is in memory now (a file of the disk below counts once read).
  bool Has(std::string_view name) const;
  /// The bytes of a file in memory; empty when there is none.
  std::string Content(std::string_view name) const;
  /// The spelling under which the file in memory was first named.
  std::string Spelled(std::string_view name) const;
  /// The spellings of the files in memory, in key order.
  std::vector<std::string> Names() const;

  struct Change {
    std::string name;
    bool removed = false;  // else written, with `bytes`
    std::string bytes;
  };
  /// What differs from the start now, in the order of the last change to each file.
  std::vector<Change> Changes() const;

  using FileSystem::Commit;
  using FileSystem::CreateFor;
  std::unique_ptr<File> Open(std::string_view name) override;
  /// A file in memory; for a name not yet seen, the disk below decides.
  FileEntry Look(std::string_view name) override;
  /// A new file filed as "FESTON~n.TMP" in the directory of `name`, under
  /// a name that no file in memory or on the disk below has, until it is
  /// committed.
  std::unique_ptr<NewFile> CreateFor(std::string_view name, AtALink link) override;
  /// Checks every change, then makes them all.
  void Commit(std::vector<FileChange> changes) override;
  void Remove(std::string_view name) override;
  /// A file in memory can be written unless it is read-only; for any other
  /// name the disk below decides, and with no disk every name can be written.
  void CheckWritable(std::string_view name) override;
  bool Exists(std::string_view name) override;
  /// A file in memory; for a name not yet seen, the disk below decides.
  bool HasEntry(std::string_view name) override;
  /// The disk below names it; without one, the name as the program compares it.
  std::string WholePath(std::string_view name) override;
  /// The disk below decides; without one, two names of one directory in
  /// the program's comparison are the same directory.
  bool SameDirectory(std::string_view a, std::string_view b) override;
  /// Asks the file system below: a dry run refuses a link as a real run would.
  void CheckLinkStaysIn(std::string_view name,
                        const std::vector<std::string>& directories) override {
    if (below_ != nullptr) {
      below_->CheckLinkStaysIn(name, directories);
    }
  }

  /// Called by a new file before it takes `size` more bytes; a raise stops the write.
  virtual void BeforeWrite(std::size_t size);

 private:
  class NewEntry;
  struct Entry {
    std::string spelled;
    std::shared_ptr<std::string> bytes;  // null: removed
    bool read_only = false;
    bool original = false;  // there from the start, by Add or on the disk below
    bool dirty = false;
    long serial = 0;
  };
  // The entry of a file that exists (reading it from the disk below), or null.
  Entry* Find(std::string_view name);
  // Removes the file filed under `key`, which exists.
  void Drop(const std::string& key);
  // Marks the file filed under `key` as changed, the latest change.
  void MarkWritten(const std::string& key);

  FileSystem* below_;
  std::map<std::string, Entry> entries_;
  long serial_ = 0;
  int temp_serial_ = 0;
};

}  // namespace feston
