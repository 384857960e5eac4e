// FESTON.DAT: loading the holiday records. Tested by tests/settings/holiday_database_test.cc.
#include "settings/holiday_database.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/failure.h"
#include "platform/file_probe.h"

namespace feston {

namespace {

constexpr char kDatabaseName[] = "FESTON.DAT";
constexpr char kEndOfFileMark = 26;  // Ctrl-Z, which a DOS copy may put after the records
// A database of a length that is no whole number of records is read whole
// to tell what happened to it, up to this size; no database comes near it.
constexpr std::int64_t kMostReadToExplain = 1 << 20;
constexpr int kNameOffset = 0;
constexpr int kScreenFileOffset = 30;
constexpr int kUnreadOffset = 42;
constexpr int kStateOffset = 44;
constexpr int kRuleTypeOffset = 46;
constexpr int kMonthOffset = 48;
constexpr int kDayOrWeekdayOffset = 50;
constexpr int kOffsetOrWeekOffset = 52;
constexpr int kWeekdayOffsetOffset = 54;

std::uint16_t Word(const char* bytes, int offset) {
  const auto low = static_cast<unsigned char>(bytes[offset]);
  const auto high = static_cast<unsigned char>(bytes[offset + 1]);
  return static_cast<std::uint16_t>(low | (high << 8));
}

std::int16_t SignedWord(const char* bytes, int offset) {
  return static_cast<std::int16_t>(Word(bytes, offset));
}

void PutWord(char* bytes, int offset, int value) {
  const auto word = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<char>(word & 0xFF);
  bytes[offset + 1] = static_cast<char>(word >> 8);
}

// A text field at its full width: a longer text is cut, a shorter one is
// filled with NULs, as the record holds them.
void PutText(char* bytes, int offset, int width, std::string_view text) {
  for (int i = 0; i < width; ++i) {
    bytes[offset + i] =
        i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : '\0';
  }
}

// The first `size` bytes of the file, or all of it when it is shorter.
std::string ReadPrefix(File& file, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const std::size_t more =
        file.ReadAt(static_cast<std::int64_t>(got), bytes.data() + got, size - got);
    if (more == 0) {
      break;
    }
    got += more;
  }
  bytes.resize(got);
  return bytes;
}

// Record `number` of `bytes`; one that is not wholly there reads as zeros.
HolidayRecord RecordAt(const std::string& bytes, int number) {
  const std::size_t offset = static_cast<std::size_t>(number - 1) * kRecordSize;
  if (bytes.size() < offset + kRecordSize) {
    return HolidayRecord{};
  }
  return DecodeRecord(bytes.data() + offset);
}

// Whether `size` bytes are whole records, or whole records and the Ctrl-Z
// that ends `bytes`.
bool WholeRecords(std::int64_t size, std::string_view bytes) {
  return size % kRecordSize == 0 ||
         (size % kRecordSize == 1 && static_cast<std::int64_t>(bytes.size()) == size &&
          bytes.back() == kEndOfFileMark);
}

std::string Plural(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string DatabaseLengthProblem(std::int64_t size, std::string_view bytes) {
  if (WholeRecords(size, bytes)) {
    return "";
  }
  std::string problem = Plural(size, "byte", "bytes");
  if (size < kRecordSize) {
    problem += ", less than one 56-byte record";
  } else {
    problem += ": " + Plural(size / kRecordSize, "whole 56-byte record", "whole 56-byte records") +
               " and " + Plural(size % kRecordSize, "byte", "bytes") + " more";
  }
  // A transfer in text (ASCII) mode writes CR LF for each LF byte: taking
  // one CR away before each LF gives whole records again.
  if (static_cast<std::int64_t>(bytes.size()) == size) {
    std::int64_t pairs = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos;
         at = bytes.find("\r\n", at + 2)) {
      ++pairs;
    }
    if (pairs > 0 && (size - pairs) % kRecordSize == 0) {
      return problem +
             "; it looks like a transfer in text (ASCII) mode turned its LF bytes into CR LF: "
             "send it again in binary mode";
    }
  }
  return problem + "; it looks cut short: copy it again, or build it anew with feston-dat build";
}

HolidayRecord DecodeRecord(const char* bytes) {
  HolidayRecord record;
  record.name = std::string_view(bytes + kNameOffset, kNameWidth);
  record.screen_file = std::string_view(bytes + kScreenFileOffset, kScreenFileWidth);
  record.unread = Word(bytes, kUnreadOffset);
  record.state = SignedWord(bytes, kStateOffset);
  record.rule_type = SignedWord(bytes, kRuleTypeOffset);
  record.month = SignedWord(bytes, kMonthOffset);
  record.day_or_weekday = SignedWord(bytes, kDayOrWeekdayOffset);
  record.offset_or_week = SignedWord(bytes, kOffsetOrWeekOffset);
  record.weekday_offset = SignedWord(bytes, kWeekdayOffsetOffset);
  return record;
}

void EncodeRecord(const HolidayRecord& record, char* bytes) {
  PutText(bytes, kNameOffset, kNameWidth, record.name);
  PutText(bytes, kScreenFileOffset, kScreenFileWidth, record.screen_file);
  PutWord(bytes, kUnreadOffset, record.unread);
  PutWord(bytes, kStateOffset, record.state);
  PutWord(bytes, kRuleTypeOffset, record.rule_type);
  PutWord(bytes, kMonthOffset, record.month);
  PutWord(bytes, kDayOrWeekdayOffset, record.day_or_weekday);
  PutWord(bytes, kOffsetOrWeekOffset, record.offset_or_week);
  PutWord(bytes, kWeekdayOffsetOffset, record.weekday_offset);
}

void LoadDatabase(RunState& run, Platform& os) {
  if (FileIsPresent(os, kDatabaseName) == 0) {
    Raise(ErrDatabaseMissing, WhyAbsent(os.files, kDatabaseName));
  }
  // The open spells the name differently from the probe; both must reach the
  // same file, which the file layer's case-blind lookup sees to.
  std::unique_ptr<File> file = os.files.Open("Feston.dat");
  run.database_path = os.files.WholePath(kDatabaseName);
  // A database cut short, or one that a transfer in text mode changed, reads
  // as other records than were written: its holidays would fall on other
  // days, or go, without a word. It is refused before anything changes.
  const std::int64_t size = file->Length();
  if (size % kRecordSize != 0) {
    const std::string bytes =
        ReadPrefix(*file, static_cast<std::size_t>(std::min(size, kMostReadToExplain)));
    const std::string problem = DatabaseLengthProblem(size, bytes);
    if (!problem.empty()) {
      Raise(ErrDatabaseDamaged, run.database_path + ": " + problem);
    }
  }
  // All the records the table has room for come in one read rather than a
  // seek and a read each (a full database has 999), record 1 with them:
  // its month word counts the records to load. A count past the table's
  // room loads as many records as fit.
  const std::int64_t room = std::int64_t{kRecordCapacity} * kRecordSize;
  const std::string bytes = ReadPrefix(
      *file, static_cast<std::size_t>(std::clamp<std::int64_t>(size, kRecordSize, room)));
  run.record_table[1] = RecordAt(bytes, 1);
  const int count = run.record_table[1].month;
  const int last = std::min(count, kRecordCapacity);
  for (int n = 1; n <= last; ++n) {
    run.record_table[static_cast<std::size_t>(n)] = RecordAt(bytes, n);
  }
  file->Close();
  run.record_count = std::max(1, last);
  const std::int64_t held = size / kRecordSize;
  if (last > held) {
    // The count is trusted, as it always was, but not in silence.
    os.console.ErrorLine("feston: " + run.database_path + ": record 1 counts " +
                         std::to_string(count) + " records, but the file holds " +
                         std::to_string(held) + "; records " + std::to_string(held + 1) + " to " +
                         std::to_string(last) + " are taken as empty");
  }
}

}  // namespace feston
