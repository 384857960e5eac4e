// Tests of "without \"NAME\"", the line that takes a holiday of an included
// set back out: how it reads, what it takes out with the holiday, and that a
// board's file built with it is the file the holiday was never in.
#include "rule_without.h"

#include <gtest/gtest.h>

#include <string>

#include "database_builder.h"
#include "fakes/rule_files.h"

namespace feston {
namespace {

TEST(Without, ReadsTheNameInQuotes) {
  struct Case {
    const char* line;
    FormMatch match;
    const char* name_or_error;  // the name read, or a part of the error
  };
  const Case cases[] = {
      {"without \"Columbus Day\"", FormMatch::kRead, "Columbus Day"},
      {"  WITHOUT\t\"columbus day\"  ", FormMatch::kRead, "columbus day"},
      {"without\"Say \\\"cheese\\\"\"", FormMatch::kRead, "Say \"cheese\""},
      {"without \"Columbus Day", FormMatch::kError, "no closing \""},
      {"without Columbus Day", FormMatch::kError, "in double quotes"},
      {"without", FormMatch::kError, "in double quotes"},
      {"without \"  \"", FormMatch::kError, "names no holiday"},
      {"without \"Columbus Day\" | COLUMBUS.ANS", FormMatch::kError, "text after the closing"},
      {"without \"A name that is longer than thirty\"", FormMatch::kError, "30 fit"},
      {"withouts \"x\"", FormMatch::kNotMine, ""},
      {"# without \"x\"", FormMatch::kNotMine, ""},
      {"12/25 | without \"x\" | X.ANS", FormMatch::kNotMine, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    std::string error;
    EXPECT_EQ(c.match, ParseWithoutLine(c.line, &name, &error)) << c.line;
    if (c.match == FormMatch::kRead) {
      EXPECT_EQ(kNameWidth, static_cast<int>(name.size())) << c.line;
      EXPECT_EQ(0u, name.find(c.name_or_error)) << c.line;
    } else if (c.match == FormMatch::kError) {
      EXPECT_NE(std::string::npos, error.find(c.name_or_error)) << c.line << ": " << error;
      EXPECT_NE(std::string::npos, error.find("without \"Columbus Day\"")) << error;
    }
  }
}

// A set in the federal manner: a plain holiday, one with years and a day
// off, one whose day off names it, and days off found by the line above.
constexpr const char* kSet =
    "1/1 | New Year's Day | NEWYEAR.ANS\n"
    "observed Saturday and Sunday, Saturday to the day before | New Year's Day (observed) | "
    "NEWYEAR.ANS\n"
    "2nd Monday of October | Columbus Day | COLUMBUS.ANS\n"
    "6/19 | Juneteenth | JUNETEEN.ANS\n"
    "from 2021\n"
    "observed Saturday and Sunday | Juneteenth (observed) | JUNETEEN.ANS\n"
    "12/25 | Christmas Day | XMAS.ANS\n"
    "12/26 | Boxing Day | BOXING.ANS\n"
    "observed \"Christmas Day\" Saturday and Sunday | Christmas (substitute) | XMAS.ANS\n"
    "observed Saturday and Sunday | Boxing Day (substitute) | BOXING.ANS\n"
    "from 2000 until 2040\n";

// The board's own lines, before it takes the set in.
constexpr const char* kBoardHead =
    "default | Welcome | W.ANS\n"
    "11/11 | Veterans Day | VETERANS.ANS\n"
    "include set.rules\n";

BuiltDatabase BuildBoard(const std::string& head, const std::string& set, const std::string& rest) {
  RuleFiles files({{"board.rules", head + rest}, {"set.rules", set}});
  return BuildDatabase(files.Parse("board.rules"));
}

// Every line of `text` but those that hold one of `gone`.
std::string LinesBut(const std::string& text, const std::vector<std::string>& gone) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at) + 1;
    const std::string line = text.substr(at, end - at);
    bool out = false;
    for (const std::string& part : gone) {
      out = out || line.find(part) != std::string::npos;
    }
    kept += out ? "" : line;
    at = end;
  }
  return kept;
}

TEST(Without, BuildsTheFileTheHolidayWasNeverIn) {
  struct Case {
    const char* withouts;
    std::vector<std::string> lines_gone;  // the lines it takes out
  };
  const Case cases[] = {
      {"without \"Columbus Day\"\n", {"Columbus"}},
      // Its years and its day off go with it.
      {"without \"JUNETEENTH\"\n", {"6/19", "from 2021", "Juneteenth (observed)"}},
      // The day off alone: the years stay with the holiday.
      {"without \"Juneteenth (observed)\"\n", {"Juneteenth (observed)"}},
      // The day off that names Christmas goes with it; Boxing Day's, found
      // as the line above, keeps observing Boxing Day.
      {"without \"Christmas Day\"\n", {"12/25", "Christmas (substitute)"}},
      // Boxing Day's day off goes with it and takes its own years along;
      // Christmas Day's, by name, stays.
      {"without \"Boxing Day\"\n", {"12/26", "Boxing Day (substitute)", "until 2040"}},
      // A line of the board's own file above the include, and two at once.
      {"without \"veterans day\"\nwithout \"New Year's Day\"\n",
       {"Veterans", "| New Year's Day |", "New Year's Day (observed)"}},
  };
  for (const Case& c : cases) {
    const std::string after = "12/24 | Christmas Eve | XMASEVE.ANS\n";
    const BuiltDatabase built = BuildBoard(kBoardHead, kSet, c.withouts + after);
    ASSERT_TRUE(built.errors.empty()) << c.withouts << built.errors[0].message;
    const BuiltDatabase expected =
        BuildBoard(LinesBut(kBoardHead, c.lines_gone), LinesBut(kSet, c.lines_gone), after);
    ASSERT_TRUE(expected.errors.empty()) << c.withouts;
    const std::string bytes = EncodeDatabase(built.records);
    EXPECT_EQ(EncodeDatabase(expected.records), bytes) << c.withouts;
    // Nothing of the line is left in the database, so its dump builds back.
    const BuiltDatabase again = BuildDatabase(ParseRuleFile(DumpDatabase(built.records)));
    EXPECT_TRUE(again.errors.empty()) << c.withouts;
    EXPECT_EQ(bytes, EncodeDatabase(again.records)) << c.withouts;
  }
}

TEST(Without, ANameNoLineAboveHasIsAnErrorOfItsLine) {
  RuleFiles files({{"board.rules",
                    "include set.rules\n"
                    "without \"Labor Day\"\n"
                    "observed \"Flag Day\" Sunday | Flag Day (observed) | FLAG.ANS\n"
                    "without \"Flag Day\"\n"
                    "6/14 | Flag Day | FLAG.ANS\n"
                    "without \"Flag Day\n"},
                   {"set.rules",
                    "1st Monday of September | Labor Day | LABOR.ANS\n"
                    "without \"Labor Day\"\n"}});
  const RuleFile file = files.Parse("board.rules");
  ASSERT_EQ(3u, file.errors.size());
  // The set took Labor Day out itself, so the board's line finds none.
  EXPECT_EQ(2, file.errors[0].line);
  EXPECT_EQ("", file.errors[0].file);
  EXPECT_NE(std::string::npos, file.errors[0].message.find("no holiday line above it"));
  // A line below does not count, and a without that finds nothing takes
  // nothing out, not even the day off that names the holiday below.
  EXPECT_EQ(4, file.errors[1].line);
  EXPECT_EQ(6, file.errors[2].line);
  EXPECT_NE(std::string::npos, file.errors[2].message.find("no closing"));
  ASSERT_EQ(2u, file.lines.size());
  EXPECT_EQ(3, file.lines[0].line_number);
  EXPECT_EQ(5, file.lines[1].line_number);

  RuleFiles in_set({{"board.rules", "include set.rules\n"},
                    {"set.rules", "12/25 | Christmas Day | XMAS.ANS\nwithout \"Xmas\"\n"}});
  const RuleFile set_error = in_set.Parse("board.rules");
  ASSERT_EQ(1u, set_error.errors.size());
  EXPECT_EQ("set.rules", set_error.errors[0].file);
  EXPECT_EQ(2, set_error.errors[0].line);
}

}  // namespace
}  // namespace feston
