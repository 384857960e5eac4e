#include "settings/holiday_database.h"

namespace feston {

HolidayRecord DecodeRecord(const char* bytes) {
  (void)bytes;
  return HolidayRecord{};
}

void EncodeRecord(const HolidayRecord& record, char* bytes) {
  (void)record;
  (void)bytes;
}

void LoadDatabase(RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

}  // namespace feston
