// Whole files by their host paths, for feston-dat: read in one piece, and
// written beside the old file and renamed over it by the program's own file
// layer. Tested by tests/tools/host_file_test.cc.
#pragma once

#include <string>

namespace feston {

/// The error of a read that failed after the file was opened.
constexpr int kUnreadable = -1;

/// Reads the whole file at `path` into `bytes`; returns 0, or the errno that
/// stopped it (EISDIR for a directory, which opens like a file and reads as
/// nothing) or kUnreadable.
int ReadHostFile(const std::string& path, std::string* bytes);

/// Writes `bytes` over `path` through a new, exclusively created file beside
/// it, which takes the old file's owner and mode and is renamed over it, so a
/// board never sees half a file. Returns "" or what stopped it, naming the
/// file ("out/FESTON.DAT: disk full"). A device or a pipe at `path` is
/// written directly instead.
std::string WriteHostFile(const std::string& path, const std::string& bytes);

/// Whether `path` names an existing device or pipe (/dev/stdout, a FIFO),
/// which a writer writes through: a rename would put a plain file in its place.
bool IsDeviceOrPipe(const std::string& path);

}  // namespace feston
