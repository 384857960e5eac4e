// Tests of the listing quicksort and its pivot draw.
#include "report/listing_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fakes/fake_services.h"
#include "settings/run_state.h"

namespace feston {
namespace {

constexpr int kByDate = 1;
constexpr int kByName = 2;

// A fixed-seed generator, so every test run draws the same pivots.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(unsigned seed) : engine_(seed) {}
  double RandomFraction() override { return std::uniform_real_distribution<double>()(engine_); }
  void SeedRandom() override {}

 private:
  std::mt19937 engine_;
};

// Unsigned byte order, written out so it does not lean on std::string's own.
bool ByteLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

std::string Rows(const RunState& run, int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    const ListingRow& row = run.listing_keys[n];
    text += "[" + row.name + "|" + row.date_key + "|" + row.state_text + "]";
  }
  return text;
}

class SortListingKeysTest : public ::testing::Test {
 protected:
  void Fill(const std::vector<ListingRow>& rows) {
    count = static_cast<int>(rows.size());
    for (int n = 1; n <= count; ++n) {
      run->listing_keys[n] = rows[n - 1];
    }
  }
  std::vector<std::string> Column(int choice) const {
    std::vector<std::string> keys;
    for (int n = 1; n <= count; ++n) {
      const ListingRow& row = run->listing_keys[n];
      keys.emplace_back(choice == kByDate ? row.date_key.view() : row.name.view());
    }
    return keys;
  }

  std::unique_ptr<RunState> run = std::make_unique<RunState>();
  ScriptedRandom random;
  int count = 0;
};

TEST(RandomBetween, ScalesTheFractionOntoTheRange) {
  struct Case {
    double fraction;
    int low, high, expected;
  };
  static const Case kCases[] = {
      {0.0, 1, 5, 1},     {0.19999, 1, 5, 1}, {0.2, 1, 5, 2},         {0.5, 1, 4, 3},
      {0.99999, 1, 5, 5}, {0.7, 3, 3, 3},     {0.99999, 1, 999, 999}, {0.0, 998, 999, 998},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.fraction << " on " << c.low << ".." << c.high);
    ScriptedRandom random;
    random.values = {c.fraction};
    EXPECT_EQ(c.expected, RandomBetween(random, c.low, c.high));
    EXPECT_EQ(1, random.draws);
  }
}

// Rows are tagged in the state column, so each case shows where every row went.
TEST_F(SortListingKeysTest, Table) {
  struct Case {
    const char* why;
    std::vector<ListingRow> rows;
    int choice;
    std::vector<double> draws;
    std::vector<std::string> expected_tags;
    int expected_draws;
  };
  const std::string pad(27, ' ');
  const Case kCases[] = {
      {"by date, rows sharing a date end up side by side",
       {{"Christmas", "12/25", "a"},
        {"New Year", "01/01", "b"},
        {"Board day", "12/25", "c"},
        {"Summer", "07/04", "d"},
        {"Sysop day", "01/01", "e"}},
       kByDate,
       {},
       {"e", "b", "d", "c", "a"},
       3},
      {"by name: case, trailing spaces and bytes above 127 decide",
       {{"apple" + pad.substr(2), "01/01", "a"},
        {"Apple" + pad.substr(2), "01/02", "b"},
        {"App" + pad, "01/03", "c"},
        {"App!" + pad.substr(1), "01/04", "d"},
        {"\x82"
         "clair" +
             pad.substr(3),
         "01/05", "e"},
        {"Zebra" + pad.substr(2), "01/06", "f"}},
       kByName,
       {0.5},
       {"c", "d", "b", "f", "a", "e"},
       2},
      {"a key that is a prefix of another is lower",
       {{"Ab ", "", "a"}, {"Ab", "", "b"}, {"A", "", "c"}},
       kByName,
       {},
       {"c", "b", "a"},
       1},
      {"the partition exchanges rows across the pivot",
       {{"3", "", "a"}, {"1", "", "b"}, {"4", "", "c"}, {"1", "", "d"}, {"5", "", "e"}},
       kByName,
       {0.5, 0.0},
       {"d", "b", "a", "c", "e"},
       2},
      {"the smaller side of the pivot is sorted first",
       {{"A", "", "a1"},
        {"A", "", "a2"},
        {"A", "", "a3"},
        {"D", "", "d"},
        {"E", "", "e1"},
        {"E", "", "e2"},
        {"E", "", "e3"},
        {"E", "", "e4"}},
       kByName,
       {0.4, 0.5, 0.0, 0.0},
       {"a1", "a3", "a2", "d", "e3", "e2", "e4", "e1"},
       4},
      {"sides of equal size: the upper one is sorted first",
       {{"A", "", "a1"},
        {"A", "", "a2"},
        {"A", "", "a3"},
        {"D", "", "d"},
        {"E", "", "e1"},
        {"E", "", "e2"},
        {"E", "", "e3"}},
       kByName,
       {0.5, 0.0, 0.5},
       {"a1", "a3", "a2", "d", "e3", "e2", "e1"},
       3},
      {"two rows out of order are exchanged without a draw",
       {{"B", "", "a"}, {"A", "", "b"}},
       kByName,
       {},
       {"b", "a"},
       0},
      {"two equal rows stay in place",
       {{"A", "", "a"}, {"A", "", "b"}},
       kByName,
       {},
       {"a", "b"},
       0},
      {"one row", {{"A", "", "a"}}, kByName, {}, {"a"}, 0},
      {"no rows", {}, kByName, {}, {}, 0},
      {"equal keys are reordered by the pivot exchange",
       {{"x", "01/01", "a"}, {"y", "01/01", "b"}, {"z", "01/01", "c"}},
       kByDate,
       {},
       {"c", "b", "a"},
       1},
      {"a choice other than 1 sorts by name",
       {{"B", "01/01", "a"}, {"A", "02/02", "b"}, {"C", "03/03", "c"}},
       0,
       {},
       {"b", "a", "c"},
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    run = std::make_unique<RunState>();
    Fill(c.rows);
    random = ScriptedRandom();
    random.values.assign(c.draws.begin(), c.draws.end());
    SortListingKeys(*run, random, 1, count, c.choice);
    std::vector<std::string> tags;
    for (int n = 1; n <= count; ++n) {
      tags.push_back(run->listing_keys[n].state_text.str());
    }
    EXPECT_EQ(c.expected_tags, tags) << Rows(*run, count);
    EXPECT_EQ(c.expected_draws, random.draws);
    EXPECT_EQ(0, random.seeds);
  }
}

TEST_F(SortListingKeysTest, RowsMoveWhole) {
  Fill({{"Gamma", "03/01", " 0"}, {"Alpha", "12/01", "-1"}, {"Beta", "01/01", " 7"}});
  SortListingKeys(*run, random, 1, count, kByDate);
  EXPECT_EQ("[Beta|01/01| 7][Gamma|03/01| 0][Alpha|12/01|-1]", Rows(*run, count));
  SortListingKeys(*run, random, 1, count, kByName);
  EXPECT_EQ("[Alpha|12/01|-1][Beta|01/01| 7][Gamma|03/01| 0]", Rows(*run, count));
}

TEST_F(SortListingKeysTest, LeavesRowsOutsideTheRangeAlone) {
  Fill({{"D", "", "a"}, {"C", "", "b"}, {"B", "", "c"}, {"A", "", "d"}});
  SortListingKeys(*run, random, 2, 3, kByName);
  EXPECT_EQ("[D||a][B||c][C||b][A||d]", Rows(*run, count));
}

// The key order must be that of a plain sort, whatever pivots are drawn.
TEST_F(SortListingKeysTest, KeyOrderMatchesStdSort) {
  SeededRandom pivots(7);
  std::mt19937 data(12345);
  const std::string alphabet = std::string("aAbB /0\x7F") + "\x80\xFB";
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const int size = static_cast<int>(data() % 70);
    std::vector<ListingRow> rows;
    for (int n = 0; n < size; ++n) {
      ListingRow row;
      const int length = static_cast<int>(data() % 4);
      std::string name;
      for (int k = 0; k < length; ++k) {
        name += alphabet[data() % alphabet.size()];
      }
      row.name = name;
      row.date_key = std::to_string(data() % 3) + "/" + std::to_string(data() % 2);
      row.state_text = std::to_string(n);
      rows.push_back(row);
    }
    const int choice = trial % 2 == 0 ? kByDate : kByName;
    run = std::make_unique<RunState>();
    Fill(rows);
    std::vector<std::string> expected = Column(choice);
    std::sort(expected.begin(), expected.end(), ByteLess);

    SortListingKeys(*run, pivots, 1, count, choice);
    ASSERT_EQ(expected, Column(choice));
    // Every row is still there, whole.
    std::vector<std::string> before, after;
    for (int n = 1; n <= count; ++n) {
      const ListingRow& row = rows[n - 1];
      before.push_back(row.name + "|" + row.date_key + "|" + row.state_text);
      const ListingRow& now = run->listing_keys[n];
      after.push_back(now.name + "|" + now.date_key + "|" + now.state_text);
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    ASSERT_EQ(before, after);
  }
}

TEST_F(SortListingKeysTest, SameOrderFromTheSameDraws) {
  std::vector<ListingRow> rows;
  for (int n = 0; n < 200; ++n) {
    rows.push_back(
        {"Day " + std::to_string(n % 7), "01/0" + std::to_string(n % 3), std::to_string(n)});
  }
  SeededRandom first_random(1);
  Fill(rows);
  SortListingKeys(*run, first_random, 1, count, kByDate);
  const std::string first = Rows(*run, count);

  SeededRandom second_random(1);
  run = std::make_unique<RunState>();
  Fill(rows);
  SortListingKeys(*run, second_random, 1, count, kByDate);
  EXPECT_EQ(first, Rows(*run, count));
}

// A full table of one date peels one row off per level: 998 nested calls,
// each of three rows or more drawing one pivot.
TEST_F(SortListingKeysTest, SurvivesAFullTableOfEqualKeys) {
  std::vector<ListingRow> rows;
  for (int n = 1; n <= kListingCapacity; ++n) {
    rows.push_back({"Holiday " + std::to_string(n), "12/25", std::to_string(n)});
  }
  Fill(rows);
  SeededRandom pivots(3);
  class CountingRandom : public RandomSource {
   public:
    explicit CountingRandom(RandomSource& inner) : inner_(inner) {}
    double RandomFraction() override {
      ++draws;
      return inner_.RandomFraction();
    }
    void SeedRandom() override {}
    int draws = 0;

   private:
    RandomSource& inner_;
  } counting(pivots);

  SortListingKeys(*run, counting, 1, kListingCapacity, kByDate);
  EXPECT_EQ(kListingCapacity - 2, counting.draws);
  std::vector<int> tags;
  for (int n = 1; n <= kListingCapacity; ++n) {
    EXPECT_EQ("12/25", run->listing_keys[n].date_key);
    EXPECT_EQ("Holiday " + run->listing_keys[n].state_text, run->listing_keys[n].name);
    tags.push_back(std::stoi(run->listing_keys[n].state_text.str()));
  }
  std::sort(tags.begin(), tags.end());
  for (int n = 1; n <= kListingCapacity; ++n) {
    ASSERT_EQ(n, tags[n - 1]);
  }
}

}  // namespace
}  // namespace feston
