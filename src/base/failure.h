// The program's one failure type and the codes of its own failures. Nothing
// of the program below it; every layer raises through it.
// Tested by tests/driver/failure_test.cc.
#pragma once

#include <exception>
#include <string_view>

namespace feston {

enum FailureCode : int {
  ErrArchiveMissing = 248,
  ErrNoTargets = 249,
  ErrNothingCopied = 252,
  ErrSourceMissing = 253,
  ErrDatabaseMissing = 254,
  ErrConfigMissing = 255,
};

/// A raised failure, carrying its code (1 to 255). Only RunDriver catches it.
class Failure : public std::exception {
 public:
  explicit Failure(int code) : code_(code) {}
  int code() const { return code_; }
  const char* what() const noexcept override { return "feston failure"; }

 private:
  int code_;
};

/// Abandons the current operation with `code`; the program's only throw.
[[noreturn]] void Raise(int code);

/// The message line of one of the program's own codes, or nullptr for a
/// platform code (which is reported by its number alone).
const char* FailureMessage(int code);

}  // namespace feston
