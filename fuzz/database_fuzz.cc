// Fuzzes LoadDatabase and the record codec on the fake file system: any
// FESTON.DAT loads without fault, every loaded record is the file's bytes,
// and nothing past the loaded records is touched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/failure.h"
#include "fakes/fake_file_system.h"
#include "fuzz_check.h"
#include "fuzz_platform.h"
#include "settings/holiday_database.h"
#include "settings/run_state.h"

namespace feston {
namespace {

std::string Encoded(const HolidayRecord& record) {
  std::string bytes(kRecordSize, '\0');
  EncodeRecord(record, bytes.data());
  return bytes;
}

void CheckDatabase(const std::string& bytes) {
  FuzzPlatform fakes;
  FakeFileSystem& files = fakes.files;
  Platform& os = fakes.os;
  // One table for every input, emptied again each time: building a fresh
  // RunState costs more than the load itself.
  static RunState* const run = new RunState();
  static const HolidayRecord kEmpty;
  for (HolidayRecord& record : run->record_table) {
    record = kEmpty;
  }

  files.Add("FESTON.DAT", bytes);
  try {
    LoadDatabase(*run, os);
  } catch (const Failure& failure) {
    FUZZ_CHECK(failure.code() == ErrDatabaseMissing && bytes.empty());
    return;
  }
  FUZZ_CHECK(!bytes.empty());
  FUZZ_CHECK(run->record_count >= 1 && run->record_count <= kRecordCapacity);
  const std::size_t whole = bytes.size() / kRecordSize;
  for (int n = 1; n <= kRecordCapacity; ++n) {
    const HolidayRecord& record = run->record_table[static_cast<std::size_t>(n)];
    if (n <= run->record_count && static_cast<std::size_t>(n) <= whole) {
      FUZZ_CHECK(Encoded(record) ==
                 bytes.substr(static_cast<std::size_t>(n - 1) * kRecordSize, kRecordSize));
    } else {
      FUZZ_CHECK(record.name == kEmpty.name && record.screen_file == kEmpty.screen_file &&
                 record.unread == 0 && record.state == 0 && record.rule_type == 0 &&
                 record.month == 0 && record.day_or_weekday == 0 && record.offset_or_week == 0 &&
                 record.weekday_offset == 0);
    }
  }
}

}  // namespace
}  // namespace feston

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size >= feston::kRecordSize) {
    const feston::HolidayRecord record = feston::DecodeRecord(bytes.data());
    FUZZ_CHECK(feston::Encoded(record) == bytes.substr(0, feston::kRecordSize));
  }
  feston::CheckDatabase(bytes);
  return 0;
}
