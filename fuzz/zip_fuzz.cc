// Fuzzes the zip reader on the fake file system. The input is a member name
// (up to the first newline) and then the bytes of an archive. Any archive
// is read without an escaping failure or a sanitizer report; a member comes
// out whole or not at all, never larger than the limit, and the reader
// agrees with itself: a member it unpacks is one it finds among the members
// its directory lists, and the same input gives the same result twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/fake_file_system.h"
#include "fuzz_check.h"
#include "platform/unpack_member.h"
#include "platform/zip_reader.h"

namespace feston {
namespace {

// A smaller limit than the program's keeps each run quick; the code that
// enforces it is the same.
constexpr std::int64_t kFuzzLimit = std::int64_t{1} << 20;

void CheckArchive(std::string_view member, std::string_view archive) {
  FakeFileSystem files;
  files.Add("SRC\\A.ZIP", archive);
  const ZipStatus first = UnpackMember(files, "SRC\\A.ZIP", member, "OUT\\T.ANS", kFuzzLimit);
  const std::vector<std::string> names = files.Names();
  const bool holds = ArchiveHoldsMember(files, "SRC\\A.ZIP", member);
  if (first.ok()) {
    FUZZ_CHECK(first.why.empty());
    FUZZ_CHECK(names.size() == 2 && files.Has("OUT\\T.ANS"));
    FUZZ_CHECK(files.Content("OUT\\T.ANS").size() <= static_cast<std::size_t>(kFuzzLimit));
    FUZZ_CHECK(holds);
  } else {
    FUZZ_CHECK(!first.why.empty());
    FUZZ_CHECK(names.size() == 1 && names[0] == "SRC\\A.ZIP");
    FUZZ_CHECK((first.problem == ZipProblem::kNoMember || first.problem == ZipProblem::kNotAZip) ==
               !holds);
  }
  // Find's answer is one of the members the directory lists.
  ZipReader reader;
  if (reader.Open(files, "SRC\\A.ZIP").ok()) {
    const std::vector<ZipReader::Index> members = reader.Members();
    const ZipReader::Index found = reader.Find(member);
    FUZZ_CHECK(found == ZipReader::kNotFound ||
               std::find(members.begin(), members.end(), found) != members.end());
    FUZZ_CHECK((found != ZipReader::kNotFound) == holds);
  } else {
    FUZZ_CHECK(!holds);
  }
  const std::string content = first.ok() ? files.Content("OUT\\T.ANS") : "";
  const ZipStatus second = UnpackMember(files, "SRC\\A.ZIP", member, "OUT\\T.ANS", kFuzzLimit);
  FUZZ_CHECK(second.problem == first.problem && second.why == first.why);
  FUZZ_CHECK(files.Names() == names);
  FUZZ_CHECK(!first.ok() || files.Content("OUT\\T.ANS") == content);
}

}  // namespace
}  // namespace feston

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  if (end == std::string_view::npos) {
    return 0;
  }
  feston::CheckArchive(input.substr(0, end), input.substr(end + 1));
  return 0;
}
