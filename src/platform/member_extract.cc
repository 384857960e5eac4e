// Unpacking one named member of a zip archive into a directory, as the extractor PKUNZIP -en does.
// Tested by tests/platform/member_extract_test.cc.
#include "platform/member_extract.h"

#include "platform/file_copy.h"
#include "platform/zip_archive.h"
#include "platform/zip_library.h"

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
  ZipArchive archive;
  if (!archive.Open(ReadWholeFile(files, archive_name))) {
    if (!archive.LoadFailure().empty()) {
      return {false, "PKUNZIP: (E) cannot load " + std::string(kZipLibraryName) + ": " +
                         archive.LoadFailure()};
    }
    return {false, "PKUNZIP: (E) not a zip archive: " + std::string(archive_name)};
  }
  const long found = archive.Find(name);
  if (found < 0) {
    return {false, "PKUNZIP: (W) no file(s) found: " + name};
  }
  std::string content;
  if (!archive.Read(found, &content)) {
    return {false, "PKUNZIP: (E) damaged member: " + name};
  }
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != '/') {
    path += '\\';
  }
  WriteReplacing(files, path + name, content);
  return {true, "  Inflating: " + name};
}

}  // namespace feston
