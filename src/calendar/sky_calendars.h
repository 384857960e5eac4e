// The calendars dated by the sky: the Chinese, Korean and Vietnamese
// lunisolar calendars, the solar terms, and the Persian (Solar Hijri)
// calendar as Iran keeps it. Days are day numbers of the true Gregorian
// count (GregorianDayNumber: 1 January of year 1 is day 1).
// Tested by tests/calendar/sky_calendars_test.cc.
#pragma once

#include <cstdint>
#include <vector>

namespace feston {

/// The Gregorian years these calendars serve; outside them a rule gives no date.
constexpr int kFirstSkyYear = 1900;
constexpr int kLastSkyYear = 2100;

/// Whose civil time dates the new moons and the solar terms.
enum class SkyCalendar : int { kChinese = 0, kKorean = 1, kVietnamese = 2, kJapanese = 3 };

/// The offset from Universal Time, in days, of the civil time the published
/// tables of `calendar` use at the moment `jd_ut`.
double CivilOffset(SkyCalendar calendar, double jd_ut);

/// One month of a lunisolar calendar.
struct LunarMonth {
  std::int64_t first_day = 0;  // day number of its first day
  int year = 0;                // the lunar year: the Gregorian year its month 1 begins in
  int month = 0;               // 1 to 12
  bool leap = false;           // the leap month that follows month `month`
};

/// The months of `calendar` (Chinese, Korean or Vietnamese) that begin from
/// the month 11 before Gregorian year `first_year` up to the month 11 of
/// `last_year`, in order. Each month begins on the local date of a new moon;
/// month 11 holds the December solstice; in a year of thirteen months the
/// first month without a major solar term is the leap month.
std::vector<LunarMonth> LunarMonths(SkyCalendar calendar, int first_year, int last_year);

/// The day number on which the sun reaches solar term `term` (1 to 24, term
/// 1 at 315 degrees, 15 degrees apart) in Gregorian year `year`, by the
/// civil date of `calendar`.
std::int64_t SolarTermDay(SkyCalendar calendar, int year, int term);

/// The day number of 1 Farvardin (Nowruz) of Persian year `persian_year`:
/// the day of the March equinox when it falls before noon in Tehran
/// (UTC+3:30), else the day after.
std::int64_t PersianNewYear(int persian_year);

/// The day number of `day` of `month` (1 to 12) in Persian year
/// `persian_year`; a day past the month's end counts on into the next month.
std::int64_t PersianDayNumber(int persian_year, int month, int day);

}  // namespace feston
