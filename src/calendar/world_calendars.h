// Day numbers of the calendars that date holidays around the world: the
// Julian calendar, Orthodox Easter, Hebrew months and days, and the
// arithmetical Islamic calendar. Every day number is the Gregorian day count
// of feast_computus.h (1 January of year 1 is day 1), so dates of different
// calendars compare and convert by subtraction. Plain integers in and out;
// no range is checked here. Tested by tests/calendar/world_calendars_test.cc.
#pragma once

#include <cstdint>

namespace feston {

/// The Gregorian year that day `number` falls in.
int GregorianYearOf(std::int64_t number);

/// The database's weekday (1 Friday .. 7 Thursday) of day `number`, by the
/// true seven-day cycle.
int WeekdayOfDayNumber(std::int64_t number);

/// Day number of a date of the Julian calendar (every fourth year leap);
/// `day` may lie outside the month and counts on from its first day.
std::int64_t JulianDayNumber(int year, int month, int day);

/// Orthodox Easter Sunday of `year`: the Julian computus, as a day number.
std::int64_t OrthodoxEaster(int year);

/// Western Easter Sunday of Gregorian `year`, as a day number.
std::int64_t WesternEaster(int year);

/// Days in Hebrew `month` (1 Nisan .. 13 Adar II) of `hebrew_year`; a
/// common year's Adar is both month 12 and month 13. 0 for another month.
int HebrewMonthLength(int hebrew_year, int month);

/// Day number of day `day` of Hebrew `month` of `hebrew_year` (the year
/// number changes at Tishrei, so Nisan of year Y follows Tishrei of Y). A day
/// past the month's end counts on into the months after it.
std::int64_t HebrewDayNumber(int hebrew_year, int month, int day);

/// Whether year `islamic_year` of the arithmetical Islamic calendar has 355
/// days: years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26 and 29 of each thirty.
bool IsIslamicLeapYear(int islamic_year);

/// Day number of day `day` of Islamic `month` (1 Muharram .. 12 Dhu
/// al-Hijjah) of `islamic_year`, counted from the epoch Friday 16 July 622
/// (Julian) and on past the month's end.
std::int64_t IslamicDayNumber(int islamic_year, int month, int day);

}  // namespace feston
