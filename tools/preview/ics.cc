// The board's holidays as an iCalendar file. Tested by
// tests/tools/preview/ics_test.cc and tests/e2e/test_ics.py.
#include "preview/ics.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <tuple>

#include "database_check.h"
#include "platform/cp437.h"

namespace feston {

namespace {

constexpr std::size_t kLineOctets = 75;

std::string DateValue(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

// The day after, for the end of an all-day event (DTEND is exclusive).
std::tuple<int, int, int> NextDay(int year, int month, int day) {
  if (day < GregorianDaysInMonth(year, month)) {
    return {year, month, day + 1};
  }
  if (month < 12) {
    return {year, month + 1, 1};
  }
  return {year + 1, 1, 1};
}

std::string StampValue(std::time_t stamp) {
  std::tm utc{};
  gmtime_r(&stamp, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A field as UTF-8: trailing blanks and NUL padding dropped.
std::string FieldText(std::string_view cp437) {
  std::string text = Cp437ToUtf8(cp437);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char ch : bytes) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 1099511628211ull;
  }
  return hash;
}

// In the order of their dates, and in the given order within a date, so
// that identical entries on one date are numbered the same way each time.
std::vector<IcsHoliday> ByDate(std::vector<IcsHoliday> holidays) {
  std::stable_sort(holidays.begin(), holidays.end(), [](const IcsHoliday& a, const IcsHoliday& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
  });
  return holidays;
}

}  // namespace

std::string FoldedLine(std::string_view line) {
  std::string out;
  std::size_t room = kLineOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    // Back up to the start of a UTF-8 sequence, so none is split.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineOctets - 1;  // the space that starts a continuation counts
  }
  out.append(line);
  out += "\r\n";
  return out;
}

std::string IcsText(std::string_view utf8) {
  std::string out;
  for (const char ch : utf8) {
    if (ch == '\\' || ch == ';' || ch == ',') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch != '\r') {
      out += ch;
    }
  }
  return out;
}

std::string HolidayUid(const IcsHoliday& holiday, int occurrence) {
  const std::string key = FieldText(holiday.name) + '\0' + FieldText(holiday.screen_file);
  char hash[24];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
  std::string uid = DateValue(holiday.year, holiday.month, holiday.day) + "-" + hash;
  if (occurrence > 1) {
    uid += "-" + std::to_string(occurrence);
  }
  return uid + "@feston-dat";
}

std::string HolidayCalendar(const std::vector<IcsHoliday>& holidays, std::time_t stamp) {
  std::string out;
  out += FoldedLine("BEGIN:VCALENDAR");
  out += FoldedLine("VERSION:2.0");
  out += FoldedLine("PRODID:-//feston//feston-dat//EN");
  out += FoldedLine("CALSCALE:GREGORIAN");
  const std::string dtstamp = "DTSTAMP:" + StampValue(stamp);
  std::map<std::string, int> seen;  // UIDs given so far
  for (const IcsHoliday& holiday : ByDate(holidays)) {
    const std::string first_uid = HolidayUid(holiday, 1);
    const int occurrence = ++seen[first_uid];
    const auto [end_year, end_month, end_day] = NextDay(holiday.year, holiday.month, holiday.day);
    out += FoldedLine("BEGIN:VEVENT");
    out += FoldedLine("UID:" + HolidayUid(holiday, occurrence));
    out += FoldedLine(dtstamp);
    out += FoldedLine("DTSTART;VALUE=DATE:" + DateValue(holiday.year, holiday.month, holiday.day));
    out += FoldedLine("DTEND;VALUE=DATE:" + DateValue(end_year, end_month, end_day));
    out += FoldedLine("SUMMARY:" + IcsText(FieldText(holiday.name)));
    out += FoldedLine("DESCRIPTION:" + IcsText("Screen: " + FieldText(holiday.screen_file)));
    out += FoldedLine("TRANSP:TRANSPARENT");
    out += FoldedLine("END:VEVENT");
  }
  out += FoldedLine("END:VCALENDAR");
  return out;
}

}  // namespace feston
