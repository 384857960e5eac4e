// The calendars dated by the sky: the Chinese, Korean and Vietnamese lunisolar calendars, the solar
// terms, and the Persian (Solar Hijri) calendar as Iran keeps it. Tested by
// tests/calendar/sky_calendars_test.cc.
#include "calendar/sky_calendars.h"

#include <cmath>

#include "calendar/astronomy.h"
#include "calendar/feast_computus.h"

namespace feston {

namespace {

constexpr double kHour = 1.0 / 24.0;

// The moment 00:00 UT of a day number.
double StartOfDay(std::int64_t day) {
  return static_cast<double>(day) + kDayNumberEpoch;
}

double Moment(int year, int month, int day) {
  return StartOfDay(GregorianDayNumber(year, month, day));
}

// The local civil date of a moment.
std::int64_t LocalDay(SkyCalendar calendar, double jd_ut) {
  return static_cast<std::int64_t>(
      std::floor(jd_ut + CivilOffset(calendar, jd_ut) - kDayNumberEpoch));
}

// The moment local midnight begins day `day`, near enough for a search.
double LocalMidnight(SkyCalendar calendar, std::int64_t day) {
  const double guess = StartOfDay(day);
  return guess - CivilOffset(calendar, guess);
}

// The local date of the first new moon whose local date is on or after `day`.
std::int64_t NewMoonOnOrAfter(SkyCalendar calendar, std::int64_t day) {
  return LocalDay(calendar, NewMoonAtOrAfter(LocalMidnight(calendar, day)));
}

// The local date of the last new moon whose local date is on or before `day`.
std::int64_t NewMoonOnOrBefore(SkyCalendar calendar, std::int64_t day) {
  std::int64_t found = NewMoonOnOrAfter(calendar, day - 31);
  for (std::int64_t next = NewMoonOnOrAfter(calendar, found + 1); next <= day;
       next = NewMoonOnOrAfter(calendar, found + 1)) {
    found = next;
  }
  return found;
}

// The local date of the December solstice of Gregorian year `year`.
std::int64_t DecemberSolstice(SkyCalendar calendar, int year) {
  return LocalDay(calendar, SolarLongitudeAfter(270.0, Moment(year, 12, 1)));
}

// Whether a major solar term (a multiple of 30 degrees) falls on a local
// date from `first` to the day before `next`.
bool HasMajorTerm(SkyCalendar calendar, std::int64_t first, std::int64_t next) {
  const double start = LocalMidnight(calendar, first);
  const double longitude = SolarLongitude(start);
  const double wanted = std::ceil(longitude / 30.0) * 30.0;
  const double moment = SolarLongitudeAfter(std::fmod(wanted, 360.0), start);
  return LocalDay(calendar, moment) < next;
}

}  // namespace

double CivilOffset(SkyCalendar calendar, double jd_ut) {
  switch (calendar) {
    case SkyCalendar::kChinese:
      // Beijing mean solar time until 1929.
      return jd_ut < Moment(1929, 1, 1) ? (7 + 45.0 / 60 + 40.0 / 3600) * kHour : 8 * kHour;
    case SkyCalendar::kKorean:
      if (jd_ut < Moment(1908, 4, 1)) {
        return (8 + 27.0 / 60 + 52.0 / 3600) * kHour;
      }
      if (jd_ut < Moment(1912, 1, 1)) {
        return 8.5 * kHour;
      }
      if (jd_ut < Moment(1954, 3, 21)) {
        return 9 * kHour;
      }
      if (jd_ut < Moment(1961, 8, 10)) {
        return 8.5 * kHour;
      }
      return 9 * kHour;
    case SkyCalendar::kVietnamese:
      return jd_ut < Moment(1968, 1, 1) ? 8 * kHour : 7 * kHour;
    case SkyCalendar::kJapanese:
      return 9 * kHour;
  }
  return 8 * kHour;
}

std::vector<LunarMonth> LunarMonths(SkyCalendar calendar, int first_year, int last_year) {
  std::vector<LunarMonth> months;
  for (int year = first_year; year <= last_year; ++year) {
    // One year of months, from the month 11 before it to the month 11 in it.
    const std::int64_t start = NewMoonOnOrBefore(calendar, DecemberSolstice(calendar, year - 1));
    const std::int64_t end = NewMoonOnOrBefore(calendar, DecemberSolstice(calendar, year));
    std::vector<std::int64_t> firsts;
    for (std::int64_t first = start; first < end; first = NewMoonOnOrAfter(calendar, first + 1)) {
      firsts.push_back(first);
    }
    firsts.push_back(end);
    const bool leap_year = firsts.size() == 14;
    bool leap_found = false;
    int number = 10;  // so that the first month of the year is 11
    int lunar_year = year - 1;
    for (std::size_t i = 0; i + 1 < firsts.size(); ++i) {
      LunarMonth month;
      month.first_day = firsts[i];
      // The month 11 that begins the year has the solstice, so it is never the leap month.
      if (leap_year && !leap_found && i > 0 && !HasMajorTerm(calendar, firsts[i], firsts[i + 1])) {
        leap_found = true;
        month.leap = true;
      } else {
        number = number == 12 ? 1 : number + 1;
      }
      if (number == 1 && !month.leap) {
        lunar_year = year;
      }
      month.month = number;
      month.year = lunar_year;
      months.push_back(month);
    }
  }
  return months;
}

std::int64_t SolarTermDay(SkyCalendar calendar, int year, int term) {
  const double longitude = std::fmod(315.0 + 15.0 * (term - 1), 360.0);
  return LocalDay(
      calendar,
      SolarLongitudeAfter(longitude, LocalMidnight(calendar, GregorianDayNumber(year, 1, 1))));
}

std::int64_t PersianNewYear(int persian_year) {
  const int year = persian_year + 621;
  const double equinox = SolarLongitudeAfter(0.0, Moment(year, 3, 1));
  const double tehran = equinox + 3.5 * kHour;
  const std::int64_t day = static_cast<std::int64_t>(std::floor(tehran - kDayNumberEpoch));
  const double hour = (tehran - kDayNumberEpoch - static_cast<double>(day)) * 24.0;
  return hour < 12.0 ? day : day + 1;
}

std::int64_t PersianDayNumber(int persian_year, int month, int day) {
  const int before = month <= 7 ? 31 * (month - 1) : 186 + 30 * (month - 7);
  return PersianNewYear(persian_year) + before + day - 1;
}

}  // namespace feston
