// The board's holidays as an iCalendar file (RFC 5545) that a calendar
// program can import or subscribe to. Tested by tests/tools/preview/ics_test.cc
// and tests/e2e/test_ics.py.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace feston {

/// One holiday entry on one date.
struct IcsHoliday {
  int year = 0;
  int month = 0;
  int day = 0;
  std::string name;         // CP437, as the database holds it
  std::string screen_file;  // CP437
};

/// A content line ended by CR LF, folded so that no line is longer than 75
/// octets: each continuation starts with a space, and no UTF-8 sequence is split.
std::string FoldedLine(std::string_view line);

/// Text as an iCalendar TEXT value: backslash, semicolon, comma and line
/// ends escaped.
std::string IcsText(std::string_view utf8);

/// A UID that stays the same from one export to the next for the same
/// holiday (its name and screen) on the same date; `occurrence` tells apart
/// identical entries on one date (1 for the first).
std::string HolidayUid(const IcsHoliday& holiday, int occurrence);

/// The whole calendar: one all-day event for each holiday, DTSTAMP `stamp`
/// (UTC), SUMMARY the name and DESCRIPTION the screen file, both as UTF-8
/// without trailing blanks.
std::string HolidayCalendar(const std::vector<IcsHoliday>& holidays, std::time_t stamp);

}  // namespace feston
