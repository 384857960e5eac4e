// The dates that the rules of the calendars dated by the sky give in one Gregorian year: a
// lunisolar date, a solar term, a Persian date, each with a day offset. Tested by
// tests/calendar/sky_rules_test.cc.
#include "calendar/sky_rules.h"

#include <algorithm>
#include <cstdint>

#include "calendar/sky_calendars.h"

namespace feston {

namespace {

// The Gregorian years whose dates, moved by `offset` days, can land in
// `year`, cut to the years the calendars serve. A lunisolar date lies at
// most two months from the Gregorian year of its month 1, so one year on
// each side covers it.
struct YearSpan {
  int first = 0;
  int last = -1;
};

int YearOfDay(std::int64_t day) {
  int year = static_cast<int>(static_cast<double>(day) / 365.2425) + 1;
  while (GregorianDayNumber(year, 1, 1) > day) {
    --year;
  }
  while (GregorianDayNumber(year + 1, 1, 1) <= day) {
    ++year;
  }
  return year;
}

YearSpan SourceYears(int year, int offset) {
  YearSpan span;
  if (year < kFirstSkyYear || year > kLastSkyYear) {
    return span;
  }
  span.first = std::max(kFirstSkyYear, YearOfDay(GregorianDayNumber(year, 1, 1) - offset) - 1);
  span.last = std::min(kLastSkyYear, YearOfDay(GregorianDayNumber(year, 12, 31) - offset) + 1);
  return span;
}

void Add(RuleDates& found, int year, std::int64_t day) {
  const MonthDay date = MonthDayInYear(year, day);
  if (date.month == 0 || found.count >= static_cast<int>(found.dates.size())) {
    return;
  }
  for (int i = 0; i < found.count; ++i) {
    if (found.dates[static_cast<std::size_t>(i)] == date) {
      return;
    }
  }
  found.dates[static_cast<std::size_t>(found.count++)] = date;
}

void SortDates(RuleDates& found) {
  // At most four dates: an insertion sort, which also keeps GCC's bounds
  // checking of std::sort's unrolled paths quiet on so small an array.
  for (int i = 1; i < found.count; ++i) {
    const MonthDay date = found.dates[static_cast<std::size_t>(i)];
    int j = i;
    for (; j > 0; --j) {
      const MonthDay& before = found.dates[static_cast<std::size_t>(j - 1)];
      if (before.month < date.month || (before.month == date.month && before.day <= date.day)) {
        break;
      }
      found.dates[static_cast<std::size_t>(j)] = before;
    }
    found.dates[static_cast<std::size_t>(j)] = date;
  }
}

}  // namespace

RuleDates LunisolarRuleDates(int year, int month, int day, int offset, int calendar) {
  RuleDates found;
  const bool leap = month > 100;
  const int number = leap ? month - 100 : month;
  if (number < 1 || number > 12 || (month > 12 && month < 101) || day < 1 || day > 30 ||
      calendar < 0 || calendar > 2) {
    return found;
  }
  const YearSpan span = SourceYears(year, offset);
  if (span.first > span.last) {
    return found;
  }
  for (const LunarMonth& lunar :
       LunarMonths(static_cast<SkyCalendar>(calendar), span.first, span.last)) {
    if (lunar.month == number && lunar.leap == leap) {
      Add(found, year, lunar.first_day + day - 1 + offset);
    }
  }
  SortDates(found);
  return found;
}

RuleDates SolarTermRuleDates(int year, int term, int offset, int calendar) {
  RuleDates found;
  if (term < 1 || term > 24 || calendar < 0 || calendar > 3) {
    return found;
  }
  const YearSpan span = SourceYears(year, offset);
  for (int source = span.first; source <= span.last; ++source) {
    Add(found, year, SolarTermDay(static_cast<SkyCalendar>(calendar), source, term) + offset);
  }
  SortDates(found);
  return found;
}

RuleDates PersianRuleDates(int year, int month, int day, int offset) {
  RuleDates found;
  if (month < 1 || month > 12 || day < 1 || day > 31) {
    return found;
  }
  const YearSpan span = SourceYears(year, offset);
  // Persian year p runs from March of p + 621 to March of p + 622.
  for (int persian = span.first - 622; persian <= span.last - 621; ++persian) {
    if (persian + 621 < kFirstSkyYear || persian + 622 > kLastSkyYear + 1) {
      continue;
    }
    Add(found, year, PersianDayNumber(persian, month, day) + offset);
  }
  SortDates(found);
  return found;
}

}  // namespace feston
