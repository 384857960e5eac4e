// Reading a file whole, and writing one whole or not at all: new bytes go to
// a new file beside the target, which then moves over it in one step. The
// interpreter's COPY and PKUNZIP and the screen installation use it.
// Tested through the interpreter (tests/platform/builtin_shell_test.cc) and
// the installation (tests/swap/screen_install_test.cc).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace feston {

/// The bytes from the position of `file` to its end.
std::string ReadRest(File& file);

/// The bytes of a whole file. Screens are a few KB; archives are never read
/// this way (platform/zip_reader.h).
std::string ReadWholeFile(FileSystem& files, std::string_view name);

/// A new file for `name` that holds `bytes`, not yet committed. A failure
/// (61 for a full disk, 75, 57 ...) removes the partial file and raises.
std::unique_ptr<NewFile> NewFileHolding(FileSystem& files, std::string_view name,
                                        std::string_view bytes);

/// Writes `bytes` over `target` through a new file, so the target is either
/// left as it was or replaced whole. Raises what the writing raises.
void WriteReplacing(FileSystem& files, std::string_view target, std::string_view bytes);

/// Copies the file `from` over the file `to`, whole or not at all.
void CopyFile(FileSystem& files, std::string_view from, std::string_view to);

}  // namespace feston
