// The failure codes in one table: each code's name, the line the screen
// prints for it, what it means and what the interpreter and feston-dat say
// of it. Tested by tests/base/failure_table_test.cc.
#pragma once

#include <span>

namespace feston {

/// One failure code and every text the programs give for it.
struct FailureInfo {
  int code;
  /// The code's name in the program ("ErrArchiveMissing").
  const char* name;
  /// The line the screen prints before "Error!!!!", or nullptr for a code
  /// that the screen reports by its number alone.
  const char* message;
  /// What the code means when the failure can say no more; standard error
  /// gets it after "feston: ".
  const char* cause;
  /// What the command interpreter says when a DEL, COPY or unpacking fails
  /// with the code, or nullptr for "Error N in command".
  const char* shell_words;
  /// What feston-dat says the code means, or nullptr for the message line or,
  /// without one, a pointer to the manual page.
  const char* finding;
  /// The short meaning in the manual page's list of exit statuses.
  const char* manual;
};

/// Every failure code the program raises, its own codes first.
std::span<const FailureInfo> FailureTable();

/// The row of `code`, or nullptr for a code the program never raises.
const FailureInfo* FindFailure(int code);

}  // namespace feston
