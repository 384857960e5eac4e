// Failure codes of the platform services, named after their causes.
// Tested through tests/platform/posix_file_system_test.cc.
#pragma once

namespace feston {

enum PlatformCode : int {
  ErrIllegalCall = 5,      // a console position off the screen; interpreter would not start
  ErrOutOfMemory = 7,      // no memory to start the command interpreter
  ErrDeviceTimeout = 24,   // the printer is not ready
  ErrDeviceFault = 25,     // a device reports a write fault
  ErrOutOfPaper = 27,      // the printer is out of paper
  ErrFileNotFound = 53,    // a file opened for reading does not exist
  ErrDeviceIo = 57,        // any other device or disk error
  ErrDiskFull = 61,        // the disk is full while writing
  ErrInputPastEnd = 62,    // a line is read when no character is left
  ErrBadFileName = 64,     // the file name is malformed
  ErrDirectoryFull = 67,   // no room for a new directory entry
  ErrBadDrive = 68,        // the named drive does not exist
  ErrWriteProtected = 70,  // write-protected disk, or a locked file
  ErrDiskNotReady = 71,    // the drive is not ready
  ErrMediaError = 72,      // the medium cannot be read
  ErrAccessDenied = 75,    // read-only file, or a directory opened for writing
  ErrPathNotFound = 76,    // the directory part of a name does not exist
};

}  // namespace feston
