// The program's one failure type and the codes of its own failures. Tested by
// tests/driver/failure_test.cc.
#include "base/failure.h"

namespace feston {

namespace {

struct MessageLine {
  int code;
  const char* text;
};

// One table, so a code can never lose its message.
constexpr MessageLine kMessages[] = {
    {ErrConfigMissing, "Feston.ini does not exist."},
    {ErrDatabaseMissing, "Feston.dat does not exist."},
    {ErrSourceMissing, " does not exist."},
    {ErrNothingCopied, "Error, nothing was copied."},
    {ErrNoTargets, "You must specify at least one target file!"},
    {ErrArchiveMissing, "Archive file does not exist.  Aborted!"},
};

}  // namespace

void Raise(int code) {
  throw Failure(code);
}

const char* FailureMessage(int code) {
  for (const MessageLine& line : kMessages) {
    if (line.code == code) {
      return line.text;
    }
  }
  return nullptr;
}

}  // namespace feston
