// Unpacking one named member of a zip archive into a directory, as the
// extractor PKUNZIP -en does. The interpreter's PKUNZIP and the screen
// installation use it. Tested through the interpreter
// (tests/platform/builtin_shell_test.cc), the installation
// (tests/swap/screen_install_test.cc) and tests/platform/zip_reader_test.cc.
#pragma once

#include <string>
#include <string_view>

#include "platform/services.h"
#include "platform/zip_reader.h"

namespace feston {

/// What an extraction did, and the line the extractor shows for it.
struct Extraction {
  bool unpacked = false;
  /// "  Inflating: X" when it was unpacked, else why not, e.g.
  /// "PKUNZIP: (W) no file(s) found: X".
  std::string line;
};

/// Unpacks `member` of the zip archive `archive_name` into `directory` under
/// the name `member`, whole or not at all. An archive that is missing or no
/// zip, a member it lacks, a damaged, encrypted or too large one, or one
/// packed with a method other than store and deflate unpack nothing, and the
/// result says so, naming the member; a failure of the file layer (61 no
/// space, 75, 57 ...) raises, also leaving no file behind.
Extraction ExtractMember(FileSystem& files, std::string_view archive_name, std::string_view member,
                         std::string_view directory);

/// The line the extractor shows for `status`, met unpacking `member` of the
/// archive `archive_name`.
std::string ExtractorLine(const ZipStatus& status, std::string_view archive_name,
                          std::string_view member);

}  // namespace feston
