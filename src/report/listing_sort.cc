// The quicksort of the listing table. Tested by tests/report/listing_sort_test.cc.
#include "report/listing_sort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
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
int CompareKeys(std::string_view a, std::string_view b) {
  // string_view compares with memcmp, which takes the bytes as unsigned.
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Each row's place among the distinct keys of its range, so that the sort
// compares two numbers where it would compare two keys. Every comparison
// comes out as the keys' would, and so every exchange and every pivot drawn
// is the same; a table of many equal keys is compared about half a million
// times.
using KeyRanks = std::array<int, kListingCapacity + 1>;

// Rows move whole, so the state text stays beside its name and date; the
// rank moves with its row.
void Exchange(RunState& run, KeyRanks& ranks, int a, int b) {
  if (a != b) {
    std::swap(run.listing_keys[a], run.listing_keys[b]);
    std::swap(ranks[a], ranks[b]);
  }
}

void RankKeys(const RunState& run, int low, int high, int choice, KeyRanks& ranks) {
  std::array<int, kListingCapacity + 1> order;
  const auto first = order.begin() + low;
  const auto last = order.begin() + high + 1;
  std::iota(first, last, low);
  auto key = [&](int n) { return Key(run.listing_keys[n], choice); };
  std::sort(first, last, [&](int a, int b) { return CompareKeys(key(a), key(b)) < 0; });
  int rank = 0;
  for (auto it = first; it != last; ++it) {
    if (it != first && CompareKeys(key(*(it - 1)), key(*it)) < 0) {
      ++rank;
    }
    ranks[*it] = rank;
  }
}

void SortRanked(RunState& run, KeyRanks& ranks, RandomSource& random, int low, int high) {
  if (low >= high) {
    return;
  }
  // Two rows are settled by one comparison, without drawing a pivot.
  if (high - low == 1) {
    if (ranks[low] > ranks[high]) {
      Exchange(run, ranks, low, high);
    }
    return;
  }

  Exchange(run, ranks, RandomBetween(random, low, high), high);
  const int pivot = ranks[high];

  // Both scans pass over keys equal to the pivot. Continuing each scan from
  // where it stopped makes the same exchanges as starting every pass again
  // from the ends of the range, without walking the passed rows again.
  int i = low;
  int j = high;
  while (true) {
    while (i < j && ranks[i] <= pivot) {
      ++i;
    }
    while (j > i && ranks[j] >= pivot) {
      --j;
    }
    if (i >= j) {
      break;
    }
    Exchange(run, ranks, i, j);
  }
  Exchange(run, ranks, i, high);

  // With many equal keys each level peels off one row; a full table of equal
  // keys nests 998 calls deep, which the stack holds easily.
  if (i - low < high - i) {
    SortRanked(run, ranks, random, low, i - 1);
    SortRanked(run, ranks, random, i + 1, high);
  } else {
    SortRanked(run, ranks, random, i + 1, high);
    SortRanked(run, ranks, random, low, i - 1);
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
  KeyRanks ranks;
  RankKeys(run, low, high, choice, ranks);
  SortRanked(run, ranks, random, low, high);
}

}  // namespace feston
