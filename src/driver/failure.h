// The program's one failure type, the codes of its own failures and the trap
// that reports them. Tested by tests/driver/failure_test.cc.
#pragma once

#include <exception>
#include <string_view>

namespace feston {

struct RunState;
class TextConsole;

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

/// Prints the failure report at the cursor, in the colours in force: the
/// message line (for 253 naming the screen file of slot `run.slot_index`),
/// "Error!!!!" and the code in list style.
void FailureTrap(const RunState& run, TextConsole& console, int code);

}  // namespace feston
