// One member of an archive into a file, through a temporary file. Tested by
// tests/platform/zip_reader_test.cc.
#include "platform/unpack_member.h"

#include <memory>
#include <string>

#include "platform/file_copy.h"

namespace feston {

ZipStatus UnpackMember(FileSystem& files, std::string_view archive_name, std::string_view member,
                       std::string_view target, std::int64_t limit) {
  ZipReader archive;
  ZipStatus status = archive.Open(files, archive_name);
  if (!status.ok()) {
    return status;
  }
  const ZipReader::Index index = archive.Find(member);
  if (index == ZipReader::kNotFound) {
    return ZipStatus{ZipProblem::kNoMember, "no file(s) found"};
  }
  // Declared before the file, so the file is closed before it is removed.
  ScratchFiles partial(files);
  std::string temp_name;
  std::unique_ptr<File> temp = files.CreateTemporary(target, &temp_name);
  partial.Hold(temp_name);
  status = archive.ExtractTo(index, *temp, limit);
  if (status.ok()) {
    temp->Close();
    temp.reset();
    files.Replace(temp_name, target);
    partial.Release(temp_name);
  }
  return status;
}

}  // namespace feston
