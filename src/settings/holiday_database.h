// FESTON.DAT: loading the holiday records. Tested by tests/settings/holiday_database_test.cc.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// Decodes one 56-byte record, byte by byte (16-bit words least significant byte first).
HolidayRecord DecodeRecord(const char* bytes);

/// Encodes a record into 56 bytes, the exact inverse of DecodeRecord.
void EncodeRecord(const HolidayRecord& record, char* bytes);

/// Fills run.record_table from FESTON.DAT: record 1, then records 1 to the
/// count in record 1's month word (at most 999; records past the end of the
/// file read as all zero bytes). Raises 254 when the file is absent or empty.
void LoadDatabase(RunState& run, Platform& os);

}  // namespace feston
