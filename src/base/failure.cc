// The program's one failure type and the codes of its own failures. Tested by
// tests/driver/failure_test.cc.
#include "base/failure.h"

#include "base/failure_codes.h"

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

// What each code means when the failure could say no more.
constexpr MessageLine kCauses[] = {
    {ErrIllegalCall, "a console position off the screen, or a date rule with no month"},
    {ErrOutOfMemory, "out of memory"},
    {ErrDeviceTimeout, "the printer is not ready"},
    {ErrDeviceFault, "a device reports a write fault"},
    {ErrOutOfPaper, "the printer is out of paper"},
    {ErrFileNotFound, "a file is missing"},
    {ErrDeviceIo, "a device or disk error"},
    {ErrDiskFull, "the disk is full"},
    {ErrInputPastEnd, "a file ends before the lines that were needed"},
    {ErrBadFileName, "a file name that is not valid"},
    {ErrDirectoryFull, "no room for a new directory entry"},
    {ErrBadDrive, "no such drive or device"},
    {ErrWriteProtected, "write-protected or locked"},
    {ErrDiskNotReady, "the drive is not ready"},
    {ErrMediaError, "the medium cannot be read"},
    {ErrAccessDenied, "access denied"},
    {ErrPathNotFound, "no such directory"},
};

}  // namespace

void Raise(int code) {
  throw Failure(code);
}

void Raise(int code, std::string detail) {
  throw Failure(code, std::move(detail));
}

std::string FailureCause(int code) {
  for (const MessageLine& cause : kCauses) {
    if (cause.code == code) {
      return cause.text;
    }
  }
  return "failure " + std::to_string(code);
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
