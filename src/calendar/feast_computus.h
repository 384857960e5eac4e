// Computed dates of the moveable feasts: the Western Easter of the Gregorian
// calendar and the feasts of the Hebrew calendar, on a true Gregorian day
// count (the weekday arithmetic of the holiday rules has no century rule, so
// it is not used here). Tested by tests/calendar/feast_computus_test.cc.
#pragma once

#include <array>
#include <cstdint>

namespace feston {

/// The years for which the feasts are computed.
constexpr int kFirstComputedYear = 1583;
constexpr int kLastComputedYear = 4099;
constexpr int kFeastsPerYear = 14;

struct MonthDay {
  int month = 0;
  int day = 0;
  friend bool operator==(const MonthDay&, const MonthDay&) = default;
};

/// Division and remainder rounded towards minus infinity, as day counts
/// before an epoch need.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b);
std::int64_t FloorMod(std::int64_t a, std::int64_t b);

/// The Gregorian leap rule: every fourth year, but not centuries unless
/// divisible by 400.
bool IsGregorianLeapYear(int year);

/// Consecutive day number of a Gregorian date; 1 January of year 1 is day 1.
std::int64_t GregorianDayNumber(int year, int month, int day);

/// The month and day in `year` of day number `number`, or 0/0 when that day
/// lies in another year.
MonthDay MonthDayInYear(int year, std::int64_t number);

/// Western Easter Sunday of a Gregorian year.
MonthDay EasterSunday(int year);

/// Whether a Hebrew year has thirteen months.
bool IsHebrewLeapYear(int hebrew_year);

/// Day number of 1 Tishrei (Rosh Hashanah) of a Hebrew year: the molad of
/// Tishrei, postponed by the four rules of the fixed calendar.
std::int64_t HebrewNewYear(int hebrew_year);

/// Days in a Hebrew year: 353 to 355, or 383 to 385 in a leap year.
int HebrewYearLength(int hebrew_year);

/// The fourteen feasts of a Gregorian year, in this order: Shrove Tuesday,
/// Ash Wednesday, Palm Sunday, first day of Passover, Maundy Thursday, Good
/// Friday, Easter Sunday, Rogation Sunday, Ascension Day, Pentecost, Trinity
/// Sunday, Rosh Hashanah, Yom Kippur, first day of Hanukkah. Each is the date
/// of the day itself (not the evening before). A feast that does not fall in
/// the year gets 0/0.
std::array<MonthDay, kFeastsPerYear> ComputeFeastDates(int year);

}  // namespace feston
