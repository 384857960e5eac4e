// A temporary directory for tests of the real file system, removed again at
// the end of the test, with helpers to make and inspect host files in it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace feston {

class TempDir {
 public:
  /// Who must be able to enter the directory.
  enum class Reach {
    kOwner,   // made under $TMPDIR (or /tmp), mode 0700
    kOthers,  // made where every user can reach it, mode 0755: for tests
              // that run a step as another user, wherever the checkout or
              // $TMPDIR sits
  };

  explicit TempDir(Reach reach = Reach::kOwner);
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

/// Runs in `directory` (the current directory) for the life of the object.
class ScopedDirectory {
 public:
  explicit ScopedDirectory(const std::string& directory);
  ~ScopedDirectory();
  ScopedDirectory(const ScopedDirectory&) = delete;
  ScopedDirectory& operator=(const ScopedDirectory&) = delete;

 private:
  std::string old_;
};

/// What RunUnprivileged reports besides a failure code.
enum UnprivilegedResult : int {
  kRanClean = 0,        // `body` raised nothing
  kCannotDrop = -1,     // the child could not become uid 65534
  kCannotReach = -2,    // uid 65534 cannot read `must_reach`
  kOtherException = -3  // `body` threw something other than a Failure
};

/// Runs `body` in a child process as a user whom the file system refuses
/// what a file's permissions refuse: as root, uid and gid 65534 without
/// groups; as anyone else, that user. Returns the failure code `body`
/// raised, or an UnprivilegedResult. The child must be able to read
/// `must_reach`, or a refused search of its directories would pass for the
/// refusal under test.
int RunUnprivileged(const std::string& must_reach, const std::function<void()>& body);

}  // namespace feston
