// From errno to failure codes and lines. Tested by tests/platform/posix_file_system_test.cc.
#include "platform/posix_errors.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "platform/held_directory.h"

namespace feston {

namespace {

struct ErrnoCode {
  int error;
  int read_code;   // met while opening for reading, or reading
  int write_code;  // met while creating, writing, renaming or removing
};

// A missing entry on a read open is a missing file; when creating, only the
// directory part can be missing.
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, ErrFileNotFound, ErrPathNotFound},
    {ENOTDIR, ErrPathNotFound, ErrPathNotFound},
    {EACCES, ErrAccessDenied, ErrAccessDenied},
    {EPERM, ErrAccessDenied, ErrAccessDenied},
    {EISDIR, ErrAccessDenied, ErrAccessDenied},
    {EROFS, ErrWriteProtected, ErrWriteProtected},
    {ETXTBSY, ErrWriteProtected, ErrWriteProtected},
    {EBUSY, ErrWriteProtected, ErrWriteProtected},
    {ENOSPC, ErrDiskFull, ErrDiskFull},
    {EDQUOT, ErrDiskFull, ErrDiskFull},
    {ENAMETOOLONG, ErrBadFileName, ErrBadFileName},
    {EINVAL, ErrBadFileName, ErrBadFileName},
    {ENODEV, ErrBadDrive, ErrBadDrive},
    {ENXIO, ErrBadDrive, ErrBadDrive},
    {EIO, ErrDeviceIo, ErrDeviceIo},
};

// What stands at the place now: 'd' a directory (through a link too), 'e'
// anything else, 0 nothing.
char WhatStands(const FailurePlace& place) {
  if (place.directory == nullptr || place.entry.empty()) {
    return 0;
  }
  struct stat info;
  if (fstatat(place.directory->fd(), place.entry.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode)) {
    return 'd';
  }
  return fstatat(place.directory->fd(), place.entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? 'e'
                                                                                              : 0;
}

std::string Whole(const FailurePlace& place) {
  if (place.directory == nullptr) {
    return WholeHostPath(place.path);
  }
  return place.entry.empty() ? place.directory->Whole() : place.directory->Whole(place.entry);
}

// The whole path of the directory, with a closing "/".
std::string WholeDirectory(const FailurePlace& place) {
  if (place.directory != nullptr) {
    return place.directory->Whole();
  }
  std::string whole = WholeHostPath(place.path);
  return whole.back() == '/' ? whole : whole + "/";
}

}  // namespace

int FailureForErrno(int error, OpenMode mode) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.error == error) {
      return mode == OpenMode::kRead ? entry.read_code : entry.write_code;
    }
  }
  return ErrDeviceIo;
}

std::string FailureLine(const FailurePlace& place, int code, int error) {
  switch (code) {
    case ErrPathNotFound:
      return WholeDirectory(place) + ": no such directory";
    case ErrFileNotFound:
      return Whole(place) + ": no such file";
    case ErrAccessDenied: {
      const char stands = WhatStands(place);
      if (error == EISDIR || stands == 'd') {
        return Whole(place) + ": is a directory";
      }
      if (stands != 0) {
        return Whole(place) + ": read-only";
      }
      return WholeDirectory(place) + ": read-only directory";
    }
    case ErrWriteProtected:
      return Whole(place) + (error == EROFS ? ": read-only file system" : ": busy or locked");
    case ErrDiskFull:
      return Whole(place) + (error == EDQUOT ? ": disk quota exceeded" : ": disk full");
    case ErrBadFileName:
      return Whole(place) + (error == ENAMETOOLONG ? ": name too long" : ": not a valid file name");
    case ErrBadDrive:
      return Whole(place) + ": no such device";
    default:
      return Whole(place) + ": " + (error != 0 ? std::strerror(error) : "device or disk error");
  }
}

void RaiseAt(const FailurePlace& place, int code, int error) {
  Raise(code, FailureLine(place, code, error));
}

void RaiseErrno(const FailurePlace& place, int error, OpenMode mode) {
  // A file that may not be read is no read-only one.
  if (mode == OpenMode::kRead && error == EACCES && WhatStands(place) == 'e') {
    Raise(ErrAccessDenied, Whole(place) + ": permission denied");
  }
  RaiseAt(place, FailureForErrno(error, mode), error);
}

}  // namespace feston
