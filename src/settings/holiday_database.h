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
/// count in record 1's month word (at most 999; a record that is not wholly
/// in the file reads as all zero bytes, so a file shorter than one record
/// gives an empty record 1). Sets run.record_count to the number of entries
/// filled, max(1, min(count, 999)); readers that evaluate the records still
/// take their count from record_table[1].month. Raises 254 when the file is
/// absent or empty.
void LoadDatabase(RunState& run, Platform& os);

}  // namespace feston
