#include "report/listing_sort.h"

namespace feston {

int RandomBetween(RandomSource& random, int low, int high) {
  (void)random;
  (void)high;
  return low;
}

void SortListingKeys(RunState& run, RandomSource& random, int low, int high, int choice) {
  (void)run;
  (void)random;
  (void)low;
  (void)high;
  (void)choice;
}

}  // namespace feston
