// Fuzzes the FESTON.INI line reader, ReadConfig and SaveLastToConfig on the
// fake file system. The first byte sets how many bytes each file read gives,
// so line ends fall across read boundaries; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/text.h"
#include "fakes/fake_file_system.h"
#include "fuzz_check.h"
#include "fuzz_platform.h"
#include "settings/config_file.h"
#include "settings/line_reader.h"
#include "settings/run_state.h"

namespace feston {
namespace {

// Gives at most `limit` bytes per read.
class ChunkedFile : public File {
 public:
  ChunkedFile(std::string bytes, std::size_t limit) : bytes_(std::move(bytes)), limit_(limit) {}
  std::int64_t Length() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t got = std::min({size, limit_, bytes_.size() - position_});
    bytes_.copy(buffer, got, position_);
    position_ += got;
    return got;
  }
  void Write(std::string_view) override {}
  void Seek(std::int64_t offset) override { position_ = static_cast<std::size_t>(offset); }
  void Close() override {}

 private:
  std::string bytes_;
  std::size_t limit_;
  std::size_t position_ = 0;
};

// The line rule written the plain way: cut the text at Ctrl-Z, drop the NULs
// and a byte-order mark at the start, then split at CR LF, CR and LF.
std::vector<std::string> ReferenceLines(const std::string& bytes, std::size_t most) {
  std::string text;
  for (char ch : bytes) {
    if (ch == '\x1A') {
      break;
    }
    if (ch != '\0') {
      text += ch;
    }
  }
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    text.erase(0, 3);
  }
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size() && lines.size() < most) {
    std::string line;
    while (at < text.size()) {
      const char ch = text[at++];
      if (ch == '\n') {
        break;
      }
      if (ch == '\r') {
        if (at < text.size() && text[at] == '\n') {
          ++at;
        }
        break;
      }
      line += ch;
    }
    lines.push_back(line);
  }
  return lines;
}

void CheckLineReader(const std::string& bytes, std::size_t limit) {
  constexpr std::size_t kMost = 20;
  const std::vector<std::string> expected = ReferenceLines(bytes, kMost);
  ChunkedFile file(bytes, limit);
  LineReader reader(file);
  std::vector<std::string> lines;
  try {
    while (lines.size() < kMost) {
      lines.push_back(reader.ReadLine());
    }
  } catch (const Failure& failure) {
    FUZZ_CHECK(failure.code() == ErrInputPastEnd);
  }
  FUZZ_CHECK(lines == expected);
  const std::string rest = reader.RawRest();
  FUZZ_CHECK(rest.size() <= bytes.size());
  FUZZ_CHECK(bytes.compare(bytes.size() - rest.size(), rest.size(), rest) == 0);
}

void CheckConfig(const std::string& bytes) {
  FuzzPlatform fakes;
  FakeFileSystem& files = fakes.files;
  Platform& os = fakes.os;
  // One RunState for every input: ReadConfig starts the settings afresh,
  // and building a new RunState costs more than the reading.
  static RunState* const run = new RunState();

  files.Add("FESTON.INI", bytes);
  try {
    ReadConfig(*run, os);
    const Settings& settings = run->settings;
    FUZZ_CHECK(settings.target_count >= 1 && settings.target_count <= kTargetCapacity);
    FUZZ_CHECK(settings.source_path.back() == '\\' && settings.target_path.back() == '\\');
    FUZZ_CHECK(settings.ansi_ext == UpperCase(settings.ansi_ext_written));
    FUZZ_CHECK(settings.ascii_ext == UpperCase(settings.ascii_ext_written));
    FUZZ_CHECK(settings.ansi_ext.empty() || settings.ansi_ext[0] == '.');
    FUZZ_CHECK(settings.archive_name.find(' ') == std::string::npos);
  } catch (const Failure& failure) {
    FUZZ_CHECK(failure.code() == ErrInputPastEnd || failure.code() == ErrNoTargets ||
               failure.code() == ErrConfigMissing);
  }

  // Rewrite with a value taken from the input, and read the result back.
  files.Add("FESTON.INI", bytes);
  run->settings.last = NumberValue(bytes);
  try {
    SaveLastToConfig(*run, os);
  } catch (const Failure& failure) {
    FUZZ_CHECK(failure.code() == ErrInputPastEnd || failure.code() == ErrConfigMissing);
    FUZZ_CHECK(!files.Has("FESTON.INI") || files.Content("FESTON.INI") == bytes);
    FUZZ_CHECK(files.Names().size() <= 1);
    return;
  }
  FUZZ_CHECK(files.Names().size() == 1);
  const std::string written = files.Content("FESTON.INI");
  ChunkedFile file(written, 4096);
  LineReader reader(file);
  bool any_last = false;
  for (int i = 1; i <= kConfigLineCount; ++i) {
    const std::string& line = run->settings.config_lines[static_cast<std::size_t>(i)];
    FUZZ_CHECK(reader.ReadLine() == line);
    if (UpperCase(line.substr(0, 5)) == "LAST=") {
      FUZZ_CHECK(NumberValue(line.substr(5)) == run->settings.last);
      any_last = true;
    }
  }
  // Line ends, the byte-order mark and everything else come back as they were.
  FUZZ_CHECK(any_last || bytes.find('\0') != std::string::npos || written == bytes);
  ChunkedFile original(bytes, 4096);
  LineReader original_reader(original);
  for (int i = 1; i <= kConfigLineCount; ++i) {
    original_reader.ReadLine();
  }
  FUZZ_CHECK(reader.RawRest() == original_reader.RawRest());
}

}  // namespace
}  // namespace feston

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t limit = data[0] % 64 + 1;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  feston::CheckLineReader(bytes, limit);
  feston::CheckConfig(bytes);
  return 0;
}
