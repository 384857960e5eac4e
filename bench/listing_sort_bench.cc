// Times the listing sort on a full table of 999 rows: all dates equal (the
// deepest recursion, about half a million comparisons), dates spread over the
// year, and names. Built with -DFESTON_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "report/listing_sort.h"
#include "settings/run_state.h"

namespace feston {
namespace {

// The same pivots on every run, as the program's unseeded source gives.
class FixedRandom : public RandomSource {
 public:
  double RandomFraction() override { return std::uniform_real_distribution<double>()(engine_); }
  void SeedRandom() override {}

 private:
  std::mt19937 engine_{1};
};

enum class Table { kEqualDates, kYearDates, kNames };

void Fill(RunState& run, Table table) {
  std::mt19937 data(42);
  for (int n = 1; n <= kListingCapacity; ++n) {
    ListingRow& row = run.listing_keys[n];
    std::string name = "Holiday " + std::to_string(data() % 100000);
    name.resize(kNameWidth, ' ');
    row.name = name;
    const int day = static_cast<int>(data() % 365);
    row.date_key = table == Table::kEqualDates
                       ? "12/25"
                       : std::to_string(10 + day / 31) + "/" + std::to_string(10 + day % 31);
    row.state_text = " 0";
  }
}

void BM_SortListingKeys(benchmark::State& state, Table table, int choice) {
  auto run = std::make_unique<RunState>();
  FixedRandom random;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(*run, table);
    state.ResumeTiming();
    SortListingKeys(*run, random, 1, kListingCapacity, choice);
    benchmark::DoNotOptimize(run->listing_keys[1].name.data());
  }
}

BENCHMARK_CAPTURE(BM_SortListingKeys, equal_dates, Table::kEqualDates, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortListingKeys, year_dates, Table::kYearDates, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortListingKeys, names, Table::kNames, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace feston
