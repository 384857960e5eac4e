// The quicksort of the listing table. Tested by tests/report/listing_sort_test.cc.
#include "report/listing_sort.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace feston {

namespace {

std::string_view Key(const ListingRow& row, int choice) {
  return choice == kByDate ? row.date_key.view() : row.name.view();
}

// Keys are code page 437 bytes: compare them as unsigned values, so that a
// byte above 127 sorts after every ASCII character. A key that is a prefix
// of another is the lower one.
// string_view compares its bytes with memcmp, which takes them as unsigned.
int CompareKeys(std::string_view a, std::string_view b) {
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Rows move whole, so the state text stays beside its name and date.
void Exchange(RunState& run, int a, int b) {
  if (a != b) {
    std::swap(run.listing_keys[a], run.listing_keys[b]);
  }
}

}  // namespace

int RandomBetween(RandomSource& random, int low, int high) {
  const double span = static_cast<double>(high) - low + 1;
  const int drawn = low + static_cast<int>(std::floor(random.RandomFraction() * span));
  // A source that gives 1.0 itself, or a product that rounds up to the whole
  // span, must not reach a row past the range.
  return drawn > high ? high : drawn;
}

void SortListingKeys(RunState& run, RandomSource& random, int low, int high, int choice) {
  if (low >= high) {
    return;
  }
  auto key = [&](int n) { return Key(run.listing_keys[n], choice); };
  // Two rows are settled by one comparison, without drawing a pivot.
  if (high - low == 1) {
    if (CompareKeys(key(low), key(high)) > 0) {
      Exchange(run, low, high);
    }
    return;
  }

  Exchange(run, RandomBetween(random, low, high), high);
  // A copy: the rows move while the range is partitioned.
  const ListingRow pivot_row = run.listing_keys[high];
  const std::string_view pivot = Key(pivot_row, choice);

  // Both scans pass over keys equal to the pivot. Continuing each scan from
  // where it stopped makes the same exchanges as starting every pass again
  // from the ends of the range, without walking the passed rows again.
  int i = low;
  int j = high;
  while (true) {
    while (i < j && CompareKeys(key(i), pivot) <= 0) {
      ++i;
    }
    while (j > i && CompareKeys(key(j), pivot) >= 0) {
      --j;
    }
    if (i >= j) {
      break;
    }
    Exchange(run, i, j);
  }
  Exchange(run, i, high);

  // With many equal keys each level peels off one row; a full table of equal
  // keys nests 998 calls deep, which the stack holds easily.
  if (i - low < high - i) {
    SortListingKeys(run, random, low, i - 1, choice);
    SortListingKeys(run, random, i + 1, high, choice);
  } else {
    SortListingKeys(run, random, i + 1, high, choice);
    SortListingKeys(run, random, low, i - 1, choice);
  }
}

}  // namespace feston
