// Friday the 13th, the late-April Wednesday and the moveable feasts. Tested by
// tests/calendar/moveable_feasts_test.cc.
#include "calendar/moveable_feasts.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "calendar/calendar_math.h"
#include "calendar/feast_computus.h"
#include "calendar/year_list.h"

namespace feston {

namespace {

// The feast dates kept for the years the program first served, month and day
// per feast in template order. They stand as they are, including the feasts
// left undated (0/0) and the few dates that differ from the computed ones.
struct TableYear {
  int year;
  MonthDay dates[kFeastsPerYear];
};

// clang-format off
constexpr TableYear kFeastDateTable[] = {
    {1992, {{ 3, 3}, { 3, 4}, { 4,12}, { 4,18}, { 4,16}, { 4,17}, { 4,19}, { 5,24}, { 5,28}, { 6, 7}, { 6,14}, { 9,28}, {10, 7}, {12,20}}},
    {1993, {{ 2,23}, { 2,24}, { 4, 4}, { 4, 6}, { 4, 8}, { 4, 9}, { 4,11}, { 5,16}, { 5,20}, { 5,30}, { 6, 6}, { 9,16}, { 9,25}, {12, 9}}},
    {1994, {{ 2,15}, { 2,16}, { 3,27}, { 3,27}, { 3,31}, { 4, 1}, { 4, 3}, { 5, 8}, { 5,12}, { 5,22}, { 5,29}, { 9, 6}, { 9,15}, {11,28}}},
    {1995, {{ 2,28}, { 3, 1}, { 4, 9}, { 4,15}, { 4,13}, { 4,14}, { 4,16}, { 5,21}, { 5,25}, { 6, 4}, { 6,11}, { 9,25}, {10, 4}, {10,18}}},
    {1996, {{ 2,20}, { 2,21}, { 3,31}, { 4, 4}, { 4, 4}, { 4, 5}, { 4, 7}, { 5,12}, { 5,16}, { 5,26}, { 6, 2}, { 9,14}, { 9,23}, {12, 6}}},
    {1997, {{ 2,11}, { 2,12}, { 3,23}, { 0, 0}, { 3,27}, { 3,28}, { 3,30}, { 5, 4}, { 5, 9}, { 5,18}, { 5,25}, { 0, 0}, { 0, 0}, { 0, 0}}},
    {1998, {{ 2,24}, { 2,25}, { 4, 5}, { 0, 0}, { 4, 9}, { 4,10}, { 4,12}, { 5,17}, { 5,21}, { 5,31}, { 6, 7}, { 0, 0}, { 0, 0}, { 0, 0}}},
    {1999, {{ 2,16}, { 2,17}, { 3,28}, { 0, 0}, { 4, 1}, { 4, 2}, { 4, 4}, { 5, 9}, { 5,13}, { 5,23}, { 5,30}, { 0, 0}, { 0, 0}, { 0, 0}}},
    {2000, {{ 3, 7}, { 3, 8}, { 4,16}, { 0, 0}, { 4,20}, { 4,21}, { 4,23}, { 5,28}, { 6, 2}, { 6,11}, { 6,18}, { 0, 0}, { 0, 0}, { 0, 0}}},
};
// clang-format on

static_assert(kFeastCapacity <= kFeastsPerYear, "every template needs a date of its own");

}  // namespace

void AddMoveableFeast(RunState& run, const HolidayRecord& record, int number) {
  if (number == kFriday13Record) {
    AddFriday13Dates(run, record);
  } else if (number == kLateAprilWednesdayRecord) {
    AddLateAprilWednesday(run, record);
  } else {
    // A year has fourteen feast dates; templates past them would have none,
    // so they are dropped.
    if (run.feast_count >= kFeastCapacity) {
      return;
    }
    ++run.feast_count;
    HolidayEntry& feast = run.feast_templates[run.feast_count];
    TakeScreen(feast, record);
  }
}

void AddFriday13Dates(RunState& run, const HolidayRecord& record) {
  for (int month = 1; month <= 12; ++month) {
    if (DayOfWeek(run.today.year, month, 13) == 1) {
      AppendYearEntry(run, EntryFor(record, month, 13));
    }
  }
}

void AddLateAprilWednesday(RunState& run, const HolidayRecord& record) {
  // The Wednesday of the last whole Sunday-to-Saturday week of April: three
  // days before the last Saturday on or before the 30th.
  const int w = DayOfWeek(run.today.year, 4, 30);
  int day;
  if (w == 2) {
    day = 27;
  } else if (w < 2) {
    day = 30 - (w + 7 - 2) - 3;
  } else {
    day = 30 - (w - 2) - 3;
  }
  AppendYearEntry(run, EntryFor(record, 4, day));
}

void MergeFeastDates(RunState& run) {
  const int year = run.today.year;
  std::array<MonthDay, kFeastsPerYear> dates;
  const auto* row = std::find_if(std::begin(kFeastDateTable), std::end(kFeastDateTable),
                                 [year](const TableYear& r) { return r.year == year; });
  if (row != std::end(kFeastDateTable)) {
    std::copy(std::begin(row->dates), std::end(row->dates), dates.begin());
  } else if (year >= kFirstComputedYear && year <= kLastComputedYear) {
    // Outside the table's years the feasts are computed, so that Easter and the
    // rest keep being dated in the years the program is run now.
    dates = ComputeFeastDates(year);
  } else {
    return;
  }
  for (int k = 1; k <= run.feast_count; ++k) {
    HolidayEntry entry = run.feast_templates[k];
    entry.month = static_cast<std::int16_t>(dates[k - 1].month);
    entry.day = static_cast<std::int16_t>(dates[k - 1].day);
    AppendYearEntry(run, entry);
  }
}

}  // namespace feston
