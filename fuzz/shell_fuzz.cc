// Fuzzes the built-in command interpreter's reading of DEL, COPY and
// PKUNZIP -en lines on the fake file system, with a small archive present.
// The input is up to four command lines, one a line. Any line runs without
// an escaping failure, leaves no temporary file, and changes at most one
// file: DEL may take one away, COPY may write one with a file's bytes, and
// PKUNZIP may write one with a member's bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "fakes/fake_file_system.h"
#include "fakes/zip_builder.h"
#include "fuzz_check.h"
#include "fuzz_platform.h"
#include "platform/builtin_shell.h"

namespace feston {
namespace {

const std::vector<ZipMember>& Members() {
  static const std::vector<ZipMember>* const members = new std::vector<ZipMember>{
      {"XMAS.ANS", "\x1b[31mtree\x1a"},
      {"screens/Easter.Ans", "egg"},
      {"EASTER.ANS", "upper egg", /*stored=*/true},
      {"easter.asc", std::string(300, 'e')},
  };
  return *members;
}

// The archive, built once.
const std::string& ArchiveBytes() {
  static const std::string* const bytes = new std::string(ZipBytes(Members()));
  return *bytes;
}

using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const FakeFileSystem& files) {
  Snapshot snapshot;
  for (const std::string& name : files.Names()) {
    snapshot[FakeFileSystem::Key(name)] = files.Content(name);
  }
  return snapshot;
}

bool IsMemberContent(const std::string& bytes) {
  for (const ZipMember& member : Members()) {
    if (member.bytes == bytes) {
      return true;
    }
  }
  return false;
}

void CheckCommand(FakeFileSystem& files, CommandShell& shell, std::string_view line) {
  const Snapshot before = Take(files);
  shell.RunCommand(line);
  const Snapshot after = Take(files);

  // The copies go through temporary files named FESTON~n.TMP; none may be
  // left behind, unless the line named such a file itself.
  if (UpperCase(line).find("FESTON~") == std::string::npos) {
    for (const auto& [key, bytes] : after) {
      FUZZ_CHECK(before.count(key) != 0 || key.find("FESTON~") == std::string::npos);
    }
  }
  std::vector<std::string> changed;
  for (const auto& [key, bytes] : before) {
    auto it = after.find(key);
    if (it == after.end() || it->second != bytes) {
      changed.push_back(key);
    }
  }
  for (const auto& [key, bytes] : after) {
    if (before.count(key) == 0) {
      changed.push_back(key);
    }
  }
  FUZZ_CHECK(changed.size() <= 1);
  if (changed.empty()) {
    return;
  }
  const std::vector<std::string> words = CommandWords(line);
  FUZZ_CHECK(!words.empty());
  const std::string verb = UpperCase(words[0]);
  const std::string& key = changed[0];
  auto now = after.find(key);
  if (now == after.end()) {
    FUZZ_CHECK(verb == "DEL");
    return;
  }
  if (verb == "COPY") {
    bool copied = false;
    for (const auto& [name, bytes] : before) {
      copied = copied || bytes == now->second;
    }
    FUZZ_CHECK(copied);
  } else {
    FUZZ_CHECK(verb == "PKUNZIP");
    FUZZ_CHECK(IsMemberContent(now->second));
  }
}

}  // namespace
}  // namespace feston

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  feston::FuzzPlatform fakes;
  fakes.files.Add("SRC\\SCREENS.ZIP", feston::ArchiveBytes());
  fakes.files.Add("SRC\\NOTAZIP.ZIP", "PK\x03\x04 plain text");
  fakes.files.Add("SRC\\XMAS.ANS", "source tree");
  fakes.files.Add("BBS\\Logon.Ans", "old screen");
  fakes.files.Add("BBS\\LOCKED.ASC", "locked", /*read_only=*/true);
  fakes.files.MissingDirectory("NODIR\\");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < 4 && !input.empty(); ++i) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    feston::CheckCommand(fakes.files, fakes.os.shell, line);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  return 0;
}
