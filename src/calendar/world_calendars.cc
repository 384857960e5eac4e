// Day numbers of the calendars that date holidays around the world: the Julian calendar, Orthodox
// Easter, Hebrew months and days, and the arithmetical Islamic calendar. Tested by
// tests/calendar/world_calendars_test.cc.
#include "calendar/world_calendars.h"

#include "calendar/feast_computus.h"

namespace feston {

namespace {

// 1 January of year 1 in the Julian calendar is 30 December of year 0 in
// the Gregorian one: day -1 of the count.
constexpr std::int64_t kJulianEpoch = -1;

// 16 July 622 (Julian), the first day of the Islamic count.
constexpr std::int64_t kIslamicEpoch = 227015;

// Hebrew months in the order of the year as its number counts it, from
// Tishrei: 7 Tishrei .. 12 Adar (I), 13 Adar II, then 1 Nisan .. 6 Elul.
constexpr int kHebrewMonthOrder[] = {7, 8, 9, 10, 11, 12, 13, 1, 2, 3, 4, 5, 6};

}  // namespace

int GregorianYearOf(std::int64_t number) {
  // An estimate from the mean year, then corrected by the exact count.
  auto year = static_cast<int>(FloorDiv(number * 400, 146097));
  while (GregorianDayNumber(year + 1, 1, 1) <= number) {
    ++year;
  }
  while (GregorianDayNumber(year, 1, 1) > number) {
    --year;
  }
  return year;
}

int WeekdayOfDayNumber(std::int64_t number) {
  // Day 1 was a Monday, which is weekday 4; day 5 a Friday, weekday 1.
  return static_cast<int>(FloorMod(number - 5, 7)) + 1;
}

std::int64_t JulianDayNumber(int year, int month, int day) {
  const std::int64_t prior = static_cast<std::int64_t>(year) - 1;
  std::int64_t number = kJulianEpoch - 1 + 365 * prior + FloorDiv(prior, 4);
  // Days before the month, with February counted as 30 and corrected.
  number += FloorDiv(367 * static_cast<std::int64_t>(month) - 362, 12);
  if (month > 2) {
    number -= FloorMod(year, 4) == 0 ? 1 : 2;
  }
  return number + day;
}

std::int64_t OrthodoxEaster(int year) {
  // The paschal full moon of the Julian computus is 14 days after the new
  // moon of the golden number; Easter is the Sunday after it.
  const int golden = static_cast<int>(FloorMod(year, 19));
  const int moon = (19 * golden + 15) % 30;
  const int weekday =
      static_cast<int>(FloorMod(2 * FloorMod(year, 4) + 4 * FloorMod(year, 7) - moon + 34, 7));
  const int count = moon + weekday + 114;
  return JulianDayNumber(year, count / 31, count % 31 + 1);
}

std::int64_t WesternEaster(int year) {
  const MonthDay easter = EasterSunday(year);
  return GregorianDayNumber(year, easter.month, easter.day);
}

int HebrewMonthLength(int hebrew_year, int month) {
  const int length = HebrewYearLength(hebrew_year);
  const bool leap = IsHebrewLeapYear(hebrew_year);
  switch (month) {
    case 8:  // Heshvan: 30 days in a complete year only
      return length % 10 == 5 ? 30 : 29;
    case 9:  // Kislev: 29 days in a deficient year only
      return length % 10 == 3 ? 29 : 30;
    case 12:  // Adar I has 30 days, a common year's Adar 29
      return leap ? 30 : 29;
    case 1:
    case 3:
    case 5:
    case 7:
    case 11:
      return 30;
    case 2:
    case 4:
    case 6:
    case 10:
    case 13:
      return 29;
    default:
      return 0;
  }
}

std::int64_t HebrewDayNumber(int hebrew_year, int month, int day) {
  const bool leap = IsHebrewLeapYear(hebrew_year);
  // A common year has one Adar, which both numbers name.
  const int wanted = !leap && month == 13 ? 12 : month;
  std::int64_t number = HebrewNewYear(hebrew_year);
  for (const int m : kHebrewMonthOrder) {
    if (m == wanted) {
      break;
    }
    if (m == 13 && !leap) {
      continue;
    }
    number += HebrewMonthLength(hebrew_year, m);
  }
  return number + day - 1;
}

bool IsIslamicLeapYear(int islamic_year) {
  return FloorMod(14 + 11 * static_cast<std::int64_t>(islamic_year), 30) < 11;
}

std::int64_t IslamicDayNumber(int islamic_year, int month, int day) {
  const std::int64_t prior = static_cast<std::int64_t>(islamic_year) - 1;
  // Months of 30 and 29 days by turns; the leap day ends Dhu al-Hijjah.
  return kIslamicEpoch - 1 + 354 * prior + FloorDiv(3 + 11 * (prior + 1), 30) +
         29 * (static_cast<std::int64_t>(month) - 1) + month / 2 + day;
}

}  // namespace feston
