// A temporary directory for tests of the real file system, removed again at
// the end of the test, with helpers to make and inspect host files in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace feston {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The host path of `relative` inside the directory ("" for the directory).
  std::string Host(std::string_view relative = "") const;
  /// The same place as a DOS-style absolute name, with "\" separators.
  std::string Dos(std::string_view relative = "") const;

  void Write(std::string_view relative, std::string_view bytes) const;
  std::string Read(std::string_view relative) const;
  void MakeDirectory(std::string_view relative) const;
  /// The entries of a subdirectory, sorted.
  std::vector<std::string> Entries(std::string_view relative = "") const;
  /// The permission bits of a host file.
  unsigned Mode(std::string_view relative) const;

 private:
  std::string path_;
};

/// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

}  // namespace feston
