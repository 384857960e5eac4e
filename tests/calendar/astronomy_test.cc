// Tests of the solar longitude and the new moons against moments taken from
// an ephemeris (tests/calendar/astronomy_reference.inc).
#include "calendar/astronomy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace feston {
namespace {

#include "calendar/astronomy_reference.inc"

constexpr double kMinute = 1.0 / 1440.0;

TEST(NewMoon, WithinAMinuteOfTheEphemerisFrom1900To2100) {
  for (const double moment : kNewMoons) {
    SCOPED_TRACE(moment);
    const double found = NewMoonAtOrAfter(moment - 2);
    EXPECT_NEAR(moment, found, kMinute);
  }
}

TEST(NewMoon, NumberZeroIsTheNewMoonOfSixJanuary2000) {
  // 6 January 2000, 18:14 UT.
  EXPECT_NEAR(2451550.26, NewMoon(0), 5 * kMinute);
}

TEST(SolarLongitudeAfter, MarchEquinoxWithinAMinuteOfTheEphemeris) {
  for (const double moment : kMarchEquinoxes) {
    SCOPED_TRACE(moment);
    EXPECT_NEAR(moment, SolarLongitudeAfter(0.0, moment - 20), kMinute);
  }
}

TEST(SolarLongitude, AtTheFoundMomentIsTheWantedLongitude) {
  const double start = 2460676.5;  // 1 January 2025
  for (int degrees = 0; degrees < 360; degrees += 15) {
    SCOPED_TRACE(degrees);
    const double moment = SolarLongitudeAfter(degrees, start);
    EXPECT_GE(moment, start);
    EXPECT_LT(moment, start + 366);
    const double gap = std::remainder(SolarLongitude(moment) - degrees, 360.0);
    EXPECT_NEAR(0.0, gap, 1e-5);
  }
}

TEST(DeltaTSeconds, KnownValues) {
  struct Case {
    double year, seconds, tolerance;
  };
  static const Case kCases[] = {{1900, -2.8, 1}, {1950, 29.1, 1}, {2000, 63.8, 1}, {2020, 71, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_NEAR(c.seconds, DeltaTSeconds(c.year), c.tolerance);
  }
}

}  // namespace
}  // namespace feston
