// One member of an archive into a file, through a temporary file. Tested by
// tests/platform/zip_reader_test.cc.
#include "platform/unpack_member.h"

#include <memory>
#include <string>

#include "base/failure.h"

namespace feston {

namespace {

// Takes the partial copy away. Trouble removing it is not reported: the
// problem that stopped the unpacking is the one worth telling.
void RemoveQuietly(FileSystem& files, const std::string& name) {
  try {
    files.Remove(name);
  } catch (const Failure&) {
  }
}

}  // namespace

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
  std::string temp_name;
  std::unique_ptr<File> temp = files.CreateTemporary(target, &temp_name);
  try {
    status = archive.ExtractTo(index, *temp, limit);
    if (status.ok()) {
      temp->Close();
      temp.reset();
      files.Replace(temp_name, target);
      return status;
    }
  } catch (const Failure&) {
    temp.reset();
    RemoveQuietly(files, temp_name);
    throw;
  }
  temp.reset();
  RemoveQuietly(files, temp_name);
  return status;
}

}  // namespace feston
