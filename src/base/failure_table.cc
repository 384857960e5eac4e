// The failure codes in one table. Tested by tests/base/failure_table_test.cc.
#include "base/failure_table.h"

#include "base/failure.h"
#include "base/failure_codes.h"

namespace feston {

namespace {

// The name is spelled from the code itself, so the two cannot drift apart.
#define FESTON_FAILURE(code) code, #code

constexpr FailureInfo kFailures[] = {
    {FESTON_FAILURE(ErrArchiveMissing), "Archive file does not exist.  Aborted!",
     "the archive is missing", nullptr, nullptr, "archive missing"},
    {FESTON_FAILURE(ErrNoTargets), "You must specify at least one target file!",
     "no target file is named", nullptr, nullptr, "no target file"},
    {FESTON_FAILURE(ErrDatabaseDamaged), "Feston.dat is damaged.",
     "FESTON.DAT is not a whole number of records", nullptr, nullptr, "FESTON.DAT damaged"},
    {FESTON_FAILURE(ErrUnsafeSettings), "Fix Feston.ini, it would harm the board!",
     "FESTON.INI names a place for the screens that would harm the board", nullptr, nullptr,
     "unsafe settings"},
    {FESTON_FAILURE(ErrNothingCopied), "Error, nothing was copied.",
     "a screen's extension is neither of the two", nullptr, nullptr,
     "a screen of neither extension"},
    // The screen prints "Your source file ", the screen file's name and then
    // this line.
    {FESTON_FAILURE(ErrSourceMissing), " does not exist.", "a screen file is missing", nullptr,
     nullptr, "a screen file missing"},
    {FESTON_FAILURE(ErrDatabaseMissing), "Feston.dat does not exist.", "FESTON.DAT is missing",
     nullptr, nullptr, "FESTON.DAT missing"},
    {FESTON_FAILURE(ErrConfigMissing), "Feston.ini does not exist.", "FESTON.INI is missing",
     nullptr, nullptr, "FESTON.INI missing"},
    {FESTON_FAILURE(ErrIllegalCall), nullptr,
     "a console position off the screen, or a date rule with no month", nullptr,
     "a holiday rule with a month below 1, or ten or more holidays on one day",
     "a weekday rule with a month below 1 or ten holidays on one day or an internal error"},
    {FESTON_FAILURE(ErrOutOfMemory), nullptr, "out of memory", nullptr, nullptr, "out of memory"},
    {FESTON_FAILURE(ErrDeviceTimeout), nullptr, "the printer is not ready", nullptr, nullptr,
     "printer not ready"},
    {FESTON_FAILURE(ErrDeviceFault), nullptr, "a device reports a write fault", nullptr, nullptr,
     "device fault"},
    {FESTON_FAILURE(ErrOutOfPaper), nullptr, "the printer is out of paper", nullptr, nullptr,
     "out of paper"},
    {FESTON_FAILURE(ErrFileNotFound), nullptr, "a file is missing", "File not found",
     "a file is missing", "file not found"},
    {FESTON_FAILURE(ErrDeviceIo), nullptr, "a device or disk error", nullptr, nullptr,
     "device error"},
    {FESTON_FAILURE(ErrDiskFull), nullptr, "the disk is full", "Insufficient disk space",
     "the disk is full", "disk full"},
    {FESTON_FAILURE(ErrInputPastEnd), nullptr, "a file ends before the lines that were needed",
     nullptr, "FESTON.INI has fewer than 13 lines", "FESTON.INI too short"},
    {FESTON_FAILURE(ErrBadFileName), nullptr, "a file name that is not valid", "Invalid file name",
     "a screen file name is not a plain file name", "bad file name"},
    {FESTON_FAILURE(ErrDirectoryFull), nullptr, "no room for a new directory entry", nullptr,
     nullptr, "directory full"},
    {FESTON_FAILURE(ErrBadDrive), nullptr, "no such drive or device", "Invalid drive", nullptr,
     "unknown drive"},
    {FESTON_FAILURE(ErrWriteProtected), nullptr, "write-protected or locked", "Access denied",
     "a file is locked or on a write-protected disk", "write-protected or locked"},
    {FESTON_FAILURE(ErrDiskNotReady), nullptr, "the drive is not ready", nullptr, nullptr,
     "drive not ready"},
    {FESTON_FAILURE(ErrMediaError), nullptr, "the medium cannot be read", nullptr, nullptr,
     "unreadable medium"},
    {FESTON_FAILURE(ErrAccessDenied), nullptr, "access denied", "Access denied",
     "a file is read-only, or a directory stands where a file should", "access denied"},
    {FESTON_FAILURE(ErrPathNotFound), nullptr, "no such directory", "Path not found",
     "a directory in SOURCEPATH= or TARGETPATH= does not exist", "path not found"},
};

#undef FESTON_FAILURE

}  // namespace

std::span<const FailureInfo> FailureTable() {
  return kFailures;
}

const FailureInfo* FindFailure(int code) {
  for (const FailureInfo& info : kFailures) {
    if (info.code == code) {
      return &info;
    }
  }
  return nullptr;
}

}  // namespace feston
