// Unpacking one named member of a zip archive into a directory, as the extractor PKUNZIP -en does.
// Tested by tests/platform/builtin_shell_test.cc and tests/platform/zip_reader_test.cc.
#include "platform/member_extract.h"

#include "platform/unpack_member.h"

namespace feston {

Extraction ExtractMember(FileSystem& files, std::string_view archive_name, std::string_view member,
                         std::string_view directory) {
  const std::string name(member);
  // The member is written under the name given; a name with a directory in
  // it could land outside the target directory.
  if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") {
    return {false, "PKUNZIP: (E) bad file name: " + name};
  }
  if (!files.Exists(archive_name)) {
    return {false, "PKUNZIP: (E) archive not found: " + std::string(archive_name)};
  }
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != '/') {
    path += '\\';
  }
  const ZipStatus status = UnpackMember(files, archive_name, name, path + name);
  return {status.ok(), ExtractorLine(status, archive_name, name)};
}

std::string ExtractorLine(const ZipStatus& status, std::string_view archive_name,
                          std::string_view member) {
  const std::string name(member);
  switch (status.problem) {
    case ZipProblem::kNone:
      return "  Inflating: " + name;
    case ZipProblem::kNotAZip:
      return "PKUNZIP: (E) not a zip archive: " + std::string(archive_name);
    case ZipProblem::kNoMember:
      return "PKUNZIP: (W) no file(s) found: " + name;
    default:
      // Damaged, encrypted, another method, too large: named with the reason.
      return "PKUNZIP: (E) " + status.why + ": " + name;
  }
}

}  // namespace feston
