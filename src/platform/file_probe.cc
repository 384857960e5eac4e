// The one existence test of the program. Tested by tests/platform/file_probe_test.cc.
#include "platform/file_probe.h"

#include <string>

#include "base/failure.h"
#include "base/failure_codes.h"

namespace feston {

namespace {

// What stands where a file should, as a failure line says it.
const char* NotAFile(EntryKind kind) {
  switch (kind) {
    case EntryKind::kDirectory:
      return ": is a directory";
    case EntryKind::kFifo:
      return ": is a named pipe (FIFO), not a file";
    case EntryKind::kDevice:
      return ": is a device, not a file";
    default:
      return ": is a socket, not a file";
  }
}

}  // namespace

int FileIsPresent(Platform& os, std::string_view name) {
  const FileEntry entry = os.files.Look(name);
  switch (entry.kind) {
    case EntryKind::kNone:
      return 0;
    case EntryKind::kFile:
      // An empty file counts as absent, but it is the operator's: it stays.
      return entry.size >= 1 ? 1 : 0;
    default:
      // Reading a pipe or a device would wait for a writer, or do whatever
      // the device does; neither is a screen, a database or settings.
      Raise(ErrAccessDenied, os.files.WholePath(name) + NotAFile(entry.kind));
  }
}

std::string WhyAbsent(FileSystem& files, std::string_view name) {
  const std::string whole = files.WholePath(name);
  if (files.Exists(name)) {
    return whole + ": empty, which counts as no file";
  }
  if (files.HasEntry(name)) {
    return whole + ": a symbolic link that leads to no file";
  }
  return whole + ": no such file";
}

}  // namespace feston
