#include "fakes/platform_test.h"

#include "settings/holiday_database.h"

namespace feston {

std::string ExpectFailure(int code, const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    EXPECT_EQ(code, failure.code());
    return failure.detail();
  }
  ADD_FAILURE() << "expected failure " << code << ", but nothing was raised";
  return "";
}

std::string Field(std::string_view text, int width) {
  std::string field(text.substr(0, static_cast<std::size_t>(width)));
  field.resize(static_cast<std::size_t>(width), ' ');
  return field;
}

HolidayRecord MakeRecord(std::string_view name, std::string_view screen_file, int rule_type,
                         int month, int day_or_weekday, int offset_or_week, int weekday_offset,
                         int state) {
  HolidayRecord record;
  record.name = Field(name, kNameWidth);
  record.screen_file = Field(screen_file, kScreenFileWidth);
  record.state = static_cast<std::int16_t>(state);
  record.rule_type = static_cast<std::int16_t>(rule_type);
  record.month = static_cast<std::int16_t>(month);
  record.day_or_weekday = static_cast<std::int16_t>(day_or_weekday);
  record.offset_or_week = static_cast<std::int16_t>(offset_or_week);
  record.weekday_offset = static_cast<std::int16_t>(weekday_offset);
  return record;
}

std::string DatBytes(const std::vector<HolidayRecord>& records) {
  std::string bytes(records.size() * kRecordSize, '\0');
  for (std::size_t i = 0; i < records.size(); ++i) {
    EncodeRecord(records[i], bytes.data() + i * kRecordSize);
  }
  return bytes;
}

void PlatformTest::WriteIni(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  files.Add("FESTON.INI", text);
}

void PlatformTest::WriteDat(const std::vector<HolidayRecord>& records) {
  files.Add("FESTON.DAT", DatBytes(records));
}

}  // namespace feston
