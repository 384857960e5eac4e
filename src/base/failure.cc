// The program's one failure type and the codes of its own failures. Tested by
// tests/driver/failure_test.cc.
#include "base/failure.h"

#include "base/failure_table.h"

namespace feston {

void Raise(int code) {
  throw Failure(code);
}

void Raise(int code, std::string detail) {
  throw Failure(code, std::move(detail));
}

std::string FailureCause(int code) {
  const FailureInfo* info = FindFailure(code);
  return info != nullptr ? info->cause : "failure " + std::to_string(code);
}

const char* FailureMessage(int code) {
  const FailureInfo* info = FindFailure(code);
  return info != nullptr ? info->message : nullptr;
}

}  // namespace feston
