// An in-memory FileSystem keyed by the upper-case name, which logs what was
// asked of it and can be told to fail.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace feston {

class FakeFileSystem : public FileSystem {
 public:
  struct Entry {
    std::string spelled;  // the name as it was created
    std::shared_ptr<std::string> bytes;
    bool read_only = false;
  };

  /// The key a name is filed under: cut at NUL, trailing spaces dropped,
  /// "/" as "\", upper case.
  static std::string Key(std::string_view name);

  // Setting up.
  void Add(std::string_view name, std::string_view bytes, bool read_only = false);
  /// Every operation on `name` raises `code`.
  void FailName(std::string_view name, int code);
  /// Names that begin with `directory` (e.g. "MISSING\") raise 76.
  void MissingDirectory(std::string_view directory);
  /// Writes fail with `code` once `after_bytes` more bytes have been written,
  /// to any file (a full disk part-way through a write).
  void FailWritesAfter(std::size_t after_bytes, int code);

  // Looking.
  bool Has(std::string_view name) const;
  std::string Content(std::string_view name) const;
  /// The spelling under which the file was created.
  std::string Spelled(std::string_view name) const;
  std::vector<std::string> Names() const;

  std::vector<std::string> opened;   // "R name", "W name", "A name"
  std::vector<std::string> removed;  // names as given
  std::vector<std::string> created;  // names as given, for files that did not exist
  std::vector<std::string> checked;  // names given to CheckWritable

  // FileSystem.
  std::unique_ptr<File> Open(std::string_view name, OpenMode mode) override;
  std::unique_ptr<File> CreateTemporary(std::string_view beside, std::string* temp_name) override;
  void Remove(std::string_view name) override;
  void RemoveQuietly(std::string_view name) noexcept override;
  void CheckWritable(std::string_view name) override;
  void Replace(std::string_view from, std::string_view to) override;
  bool Exists(std::string_view name) override;

  // Shared with the fake files.
  void CountWrite(std::size_t bytes);

 private:
  void Check(std::string_view name) const;

  std::map<std::string, Entry> entries_;
  std::map<std::string, int> failing_;
  std::vector<std::string> missing_directories_;
  bool write_limit_ = false;
  std::size_t write_budget_ = 0;
  int write_code_ = 0;
  int temp_serial_ = 0;
};

}  // namespace feston
