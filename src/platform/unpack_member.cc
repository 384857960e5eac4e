// One member of an archive into a file, through a temporary file. Tested by
// tests/platform/zip_reader_test.cc.
#include "platform/unpack_member.h"

#include <memory>
#include <string>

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
  // A member given up half unpacked goes with its new file.
  std::unique_ptr<NewFile> unpacked = files.CreateFor(target);
  status = archive.ExtractTo(index, *unpacked, limit);
  if (status.ok()) {
    files.Commit(std::move(unpacked));
  }
  return status;
}

}  // namespace feston
