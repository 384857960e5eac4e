// Computed dates of the moveable feasts: the Western Easter of the Gregorian calendar and the
// feasts of the Hebrew calendar, on a true Gregorian day count (the weekday arithmetic of the
// holiday rules has no century rule, so it is not used here). Tested by
// tests/calendar/feast_computus_test.cc.
#include "calendar/feast_computus.h"

namespace feston {

namespace {

int DaysInGregorianMonth(int year, int month) {
  static constexpr int kDays[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsGregorianLeapYear(year) ? 29 : kDays[month];
}

// Time in the Hebrew calendar is counted in parts: 1080 to the hour, and the
// day begins at 6 in the evening. Day 0 of the count is the Sunday before the
// first new year, which fell on Monday, 7 October 3761 BC (Julian).
constexpr std::int64_t kPartsPerHour = 1080;
constexpr std::int64_t kPartsPerDay = 24 * kPartsPerHour;
// The mean lunar month: 29 days, 12 hours and 793 parts.
constexpr std::int64_t kLunarMonth = 29 * kPartsPerDay + 12 * kPartsPerHour + 793;
// The molad of Tishrei of year 1 (BaHaRaD): Monday, 5 hours and 204 parts.
constexpr std::int64_t kFirstMolad = 1 * kPartsPerDay + 5 * kPartsPerHour + 204;
// Day 0 of the Hebrew count as a Gregorian day number.
constexpr std::int64_t kHebrewDayZero = -1373428;

// Weekdays of the Hebrew day count, day 0 being a Sunday.
constexpr int kSunday = 0;
constexpr int kMonday = 1;
constexpr int kTuesday = 2;
constexpr int kWednesday = 3;
constexpr int kFriday = 5;

// Months from the first molad to the molad of Tishrei of `hebrew_year`: twelve
// a year, and a thirteenth in seven years of every nineteen.
std::int64_t MonthsBefore(int hebrew_year) {
  return FloorDiv(235 * static_cast<std::int64_t>(hebrew_year) - 234, 19);
}

}  // namespace

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
  return a - b * FloorDiv(a, b);
}

bool IsGregorianLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int64_t GregorianDayNumber(int year, int month, int day) {
  const std::int64_t prior = static_cast<std::int64_t>(year) - 1;
  std::int64_t number =
      365 * prior + FloorDiv(prior, 4) - FloorDiv(prior, 100) + FloorDiv(prior, 400);
  for (int m = 1; m < month && m <= 12; ++m) {
    number += DaysInGregorianMonth(year, m);
  }
  return number + day;
}

MonthDay MonthDayInYear(int year, std::int64_t number) {
  std::int64_t day = number - GregorianDayNumber(year, 1, 1) + 1;
  if (day < 1) {
    return {};
  }
  for (int month = 1; month <= 12; ++month) {
    const int length = DaysInGregorianMonth(year, month);
    if (day <= length) {
      return {month, static_cast<int>(day)};
    }
    day -= length;
  }
  return {};
}

MonthDay EasterSunday(int year) {
  // The Gregorian computus in its arithmetic form: the golden number gives
  // the epact (with the solar and lunar corrections of the centuries), the
  // epact the paschal full moon, and the Sunday after it is Easter.
  const int golden = year % 19;
  const int century = year / 100;
  const int in_century = year % 100;
  const int lunar_correction = (century - (century + 8) / 25 + 1) / 3;
  const int moon = (19 * golden + century - century / 4 - lunar_correction + 15) % 30;
  const int weekday = (32 + 2 * (century % 4) + 2 * (in_century / 4) - moon - in_century % 4) % 7;
  const int late = (golden + 11 * moon + 22 * weekday) / 451;
  const int count = moon + weekday - 7 * late + 114;
  return {count / 31, count % 31 + 1};
}

bool IsHebrewLeapYear(int hebrew_year) {
  return FloorMod(7 * static_cast<std::int64_t>(hebrew_year) + 1, 19) < 7;
}

std::int64_t HebrewNewYear(int hebrew_year) {
  const std::int64_t molad = kFirstMolad + kLunarMonth * MonthsBefore(hebrew_year);
  std::int64_t day = FloorDiv(molad, kPartsPerDay);
  const std::int64_t part = FloorMod(molad, kPartsPerDay);
  const std::int64_t weekday = FloorMod(day, 7);

  if (part >= 18 * kPartsPerHour) {
    // A molad at or after noon puts the new year on the next day.
    day += 1;
  } else if (weekday == kTuesday && part >= 9 * kPartsPerHour + 204 &&
             !IsHebrewLeapYear(hebrew_year)) {
    // A common year starting then would run to 356 days: Thursday instead,
    // as Wednesday is barred below anyway.
    day += 2;
  } else if (weekday == kMonday && part >= 15 * kPartsPerHour + 589 &&
             IsHebrewLeapYear(hebrew_year - 1)) {
    // After a leap year, the year before would be left with 382 days.
    day += 1;
  }
  // The new year never falls on a Sunday, Wednesday or Friday.
  const std::int64_t new_weekday = FloorMod(day, 7);
  if (new_weekday == kSunday || new_weekday == kWednesday || new_weekday == kFriday) {
    day += 1;
  }
  return day + kHebrewDayZero;
}

int HebrewYearLength(int hebrew_year) {
  return static_cast<int>(HebrewNewYear(hebrew_year + 1) - HebrewNewYear(hebrew_year));
}

namespace {

// 25 Kislev: Tishrei has 30 days, and Heshvan 30 in a complete year (355 or
// 385 days), else 29.
std::int64_t HanukkahOfHebrewYear(int hebrew_year) {
  const int heshvan = HebrewYearLength(hebrew_year) % 10 == 5 ? 30 : 29;
  return HebrewNewYear(hebrew_year) + 30 + heshvan + 24;
}

// The 25 Kislev of the Hebrew year that begins in the autumn of `year`. The
// Hebrew calendar drifts later against the Gregorian by about a day in two
// centuries, and from the 31st century on that day can slip into the next
// January; such a year has no first day of Hanukkah of its own (the one before
// fell in the previous December), and gets none.
MonthDay HanukkahInYear(int year) {
  return MonthDayInYear(year, HanukkahOfHebrewYear(year + 3761));
}

}  // namespace

std::array<MonthDay, kFeastsPerYear> ComputeFeastDates(int year) {
  const MonthDay easter_date = EasterSunday(year);
  const std::int64_t easter = GregorianDayNumber(year, easter_date.month, easter_date.day);

  // The Hebrew year that begins in the autumn of `year`; its spring, and so
  // Passover, belongs to the year before it.
  const int hebrew_year = year + 3761;
  const std::int64_t new_year = HebrewNewYear(hebrew_year);
  // From 15 Nisan to the next 1 Tishrei the months are fixed: 163 days.
  const std::int64_t passover = new_year - 163;

  std::array<MonthDay, kFeastsPerYear> dates;
  dates[0] = MonthDayInYear(year, easter - 47);
  dates[1] = MonthDayInYear(year, easter - 46);
  dates[2] = MonthDayInYear(year, easter - 7);
  dates[3] = MonthDayInYear(year, passover);
  dates[4] = MonthDayInYear(year, easter - 3);
  dates[5] = MonthDayInYear(year, easter - 2);
  dates[6] = easter_date;
  dates[7] = MonthDayInYear(year, easter + 35);
  dates[8] = MonthDayInYear(year, easter + 39);
  dates[9] = MonthDayInYear(year, easter + 49);
  dates[10] = MonthDayInYear(year, easter + 56);
  dates[11] = MonthDayInYear(year, new_year);
  dates[12] = MonthDayInYear(year, new_year + 9);
  dates[13] = HanukkahInYear(year);
  return dates;
}

}  // namespace feston
