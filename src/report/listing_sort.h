// The quicksort of the listing table. Tested by tests/report/listing_sort_test.cc.
#pragma once

#include "platform/services.h"
#include "settings/run_state.h"

namespace feston {

/// The sort orders of the listing: by DateKey, or by name.
constexpr int kByDate = 1;
constexpr int kByName = 2;

/// low + floor(RandomFraction x (high - low + 1)); draws one value.
int RandomBetween(RandomSource& random, int low, int high);

/// Sorts rows low to high of run.listing_keys by DateKey (choice 1) or by
/// name (any other choice), comparing keys as unsigned byte strings.
void SortListingKeys(RunState& run, RandomSource& random, int low, int high, int choice);

}  // namespace feston
