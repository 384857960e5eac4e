// The year as twelve month grids, its holidays marked and listed. Tested by
// tests/tools/preview/calendar_test.cc.
#include "preview/calendar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <utility>

#include "base/text.h"
#include "database_check.h"
#include "platform/cp437.h"
#include "settings/types.h"

namespace feston {

namespace {

constexpr int kMonthWidth = 21;  // seven days of "dd" and a mark column
constexpr int kMonthGap = 2;
constexpr int kMonthsAcross = 3;
constexpr int kWeekRows = 6;

constexpr const char* kMonthNames[13] = {"",        "January",  "February", "March",  "April",
                                         "May",     "June",     "July",     "August", "September",
                                         "October", "November", "December"};
constexpr const char* kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

constexpr char kHolidayColour[] = "\x1b[1;31m";
constexpr char kTodayColour[] = "\x1b[7m";
constexpr char kHolidayTodayColour[] = "\x1b[1;31;7m";
constexpr char kPlainColour[] = "\x1b[0m";

std::string Centred(const std::string& text, int width) {
  const int left = std::max(0, (width - static_cast<int>(text.size())) / 2);
  return std::string(static_cast<std::size_t>(left), ' ') + text;
}

// Pads to `width` characters, counting each UTF-8 sequence as one.
std::string PaddedText(std::string text, int width) {
  int shown = 0;
  for (const char ch : text) {
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
      ++shown;
    }
  }
  if (shown < width) {
    text.append(static_cast<std::size_t>(width - shown), ' ');
  }
  return text;
}

void AppendLine(std::string& out, std::string line) {
  // Trailing blanks go; a colour sequence at the end of a line stays.
  line.erase(line.find_last_not_of(' ') + 1);
  out += line;
  out += '\n';
}

class Grid {
 public:
  Grid(int year, const std::set<std::pair<int, int>>& marked, int today_month, int today_day,
       CalendarStyle style)
      : year_(year),
        marked_(marked),
        today_month_(today_month),
        today_day_(today_day),
        style_(style) {}

  // Week row `week` (0-5) of `month`: 21 columns, or fewer with colour codes.
  std::string WeekRow(int month, int week) const {
    std::string row;
    const int first = GregorianWeekday(year_, month, 1);
    const int days = GregorianDaysInMonth(year_, month);
    for (int weekday = 0; weekday < 7; ++weekday) {
      const int day = week * 7 + weekday - first + 1;
      if (day < 1 || day > days) {
        row += "   ";
        continue;
      }
      const bool holiday = marked_.count({month, day}) > 0;
      const bool today = month == today_month_ && day == today_day_;
      char number[16];
      std::snprintf(number, sizeof number, "%2d", day);
      if (style_ == CalendarStyle::kMarks) {
        row += number;
        row += holiday && today ? '#' : holiday ? '*' : today ? '<' : ' ';
      } else if (holiday || today) {
        row += holiday && today ? kHolidayTodayColour : holiday ? kHolidayColour : kTodayColour;
        row += number;
        row += kPlainColour;
        row += ' ';
      } else {
        row += number;
        row += ' ';
      }
    }
    return row;
  }

 private:
  int year_;
  const std::set<std::pair<int, int>>& marked_;
  int today_month_;
  int today_day_;
  CalendarStyle style_;
};

}  // namespace

int GregorianWeekday(int year, int month, int day) {
  // Zeller's congruence, with January and February as months 13 and 14 of
  // the year before.
  if (month < 3) {
    month += 12;
    --year;
  }
  const int k = year % 100;
  const int j = year / 100;
  const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
  return (h + 6) % 7;
}

std::string YearCalendar(int year, const std::vector<CalendarHoliday>& holidays, int today_month,
                         int today_day, CalendarStyle style) {
  std::vector<CalendarHoliday> listed;
  std::set<std::pair<int, int>> marked;
  for (const CalendarHoliday& holiday : holidays) {
    if (holiday.month < 1 || holiday.month > 12 || holiday.day < 1 ||
        holiday.day > GregorianDaysInMonth(year, holiday.month)) {
      continue;  // no date this year: never shown
    }
    listed.push_back(holiday);
    if (holiday.on) {
      marked.insert({holiday.month, holiday.day});
    }
  }
  // By date, and in database order within a day.
  std::stable_sort(listed.begin(), listed.end(),
                   [](const CalendarHoliday& a, const CalendarHoliday& b) {
                     return std::make_pair(a.month, a.day) < std::make_pair(b.month, b.day);
                   });

  const int width = kMonthsAcross * kMonthWidth + (kMonthsAcross - 1) * kMonthGap;
  const std::string gap(kMonthGap, ' ');
  const Grid grid(year, marked, today_month, today_day, style);
  std::string out;
  AppendLine(out, Centred(std::to_string(year), width));
  for (int first = 1; first <= 12; first += kMonthsAcross) {
    AppendLine(out, "");
    std::string names;
    std::string weekdays;
    for (int month = first; month < first + kMonthsAcross; ++month) {
      const std::string gap_before = month == first ? "" : gap;
      names += gap_before;
      std::string name = Centred(kMonthNames[month], kMonthWidth - 1);
      name.resize(kMonthWidth, ' ');
      names += name;
      weekdays += gap_before + "Su Mo Tu We Th Fr Sa ";
    }
    AppendLine(out, names);
    AppendLine(out, weekdays);
    for (int week = 0; week < kWeekRows; ++week) {
      std::string row;
      for (int month = first; month < first + kMonthsAcross; ++month) {
        row += (month == first ? "" : gap) + grid.WeekRow(month, week);
      }
      AppendLine(out, row);
    }
  }
  AppendLine(out, "");
  if (style == CalendarStyle::kMarks) {
    AppendLine(out, "* a holiday   < today   # a holiday today");
  } else {
    AppendLine(out, std::string(kHolidayColour) + "dd" + kPlainColour + " a holiday   " +
                        kTodayColour + "dd" + kPlainColour + " today");
  }
  AppendLine(out, "");
  if (listed.empty()) {
    AppendLine(out, "No holidays in " + std::to_string(year) + ".");
    return out;
  }
  AppendLine(out, "Holidays of " + std::to_string(year) + ":");
  for (const CalendarHoliday& holiday : listed) {
    char date[32];
    std::snprintf(date, sizeof date, "  %02d/%02d %s  %s  ", holiday.month, holiday.day,
                  kWeekdayNames[GregorianWeekday(year, holiday.month, holiday.day)],
                  holiday.on ? "   " : "off");
    AppendLine(out, date + PaddedText(Cp437ToUtf8(TrimTrailingSpaces(holiday.name)), kNameWidth) +
                        "  " + Cp437ToUtf8(TrimTrailingSpaces(holiday.screen_file)));
  }
  return out;
}

}  // namespace feston
