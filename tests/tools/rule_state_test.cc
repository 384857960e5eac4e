// Tests of the "off SCREEN" and "on SCREEN" lines, through the rule-file
// reader that applies them.
#include "rule_state.h"

#include <gtest/gtest.h>

#include <map>

#include "rule_include.h"

namespace feston {
namespace {

RuleFile Parse(const std::string& board, const std::string& set = "") {
  const std::map<std::string, std::string> files = {{"board.rules", board}, {"set.rules", set}};
  return ParseRuleFile(board, "board.rules",
                       [&files](const std::string& path, std::string* text, std::string*) {
                         *text = files.at(path);
                         return true;
                       });
}

// The state of each line, by its name's first word.
std::map<std::string, int> States(const RuleFile& file) {
  std::map<std::string, int> states;
  for (const RuleLine& line : file.lines) {
    const std::string name = line.record.name.str();
    states[name.substr(0, name.find(' '))] = line.record.state;
  }
  return states;
}

constexpr const char* kSet =
    "12/25 | Christmas | XMAS.ANS\n"
    "12/25 substitute Sunday to Monday | Christmas2 | XMAS.ANS\n"
    "Easter +1 | Monday | EASTERMO.ANS\n"
    "1/1 | NewYear | NEWYEAR.ANS | off\n"
    "observed Saturday and Sunday | Lieu | NEWYEAR.ANS\n"
    "from 2000\n";

TEST(StateLines, SetEveryHolidayOfTheScreenWhereverTheyStand) {
  struct Case {
    const char* board;
    std::map<std::string, int> states;
    const char* why;
  };
  const Case kCases[] = {
      {"default | Welcome | LOGON.ANS\ninclude set.rules\noff XMAS.ANS\n",
       {{"Welcome", 0},
        {"Christmas", 1},
        {"Christmas2", 1},
        {"Monday", 0},
        {"NewYear", 1},
        {"Lieu", 0},
        {"", 0}},
       "both lines of the screen, after the include"},
      {"off xmas.ans\ndefault | Welcome | LOGON.ANS\ninclude set.rules\n",
       {{"Welcome", 0},
        {"Christmas", 1},
        {"Christmas2", 1},
        {"Monday", 0},
        {"NewYear", 1},
        {"Lieu", 0},
        {"", 0}},
       "before the holidays, letter case aside"},
      {"include set.rules\nOFF XMAS.ANS\nOn XMAS.ANS\n  on  \"NEWYEAR.ANS\"  \n",
       {{"Christmas", 0}, {"Christmas2", 0}, {"Monday", 0}, {"NewYear", 0}, {"Lieu", 0}, {"", 0}},
       "the later line wins; a quoted name; on turns on what the set had off"},
      {"include set.rules\noff NEWYEAR.ANS\n",
       {{"Christmas", 0}, {"Christmas2", 0}, {"Monday", 0}, {"NewYear", 1}, {"Lieu", 1}, {"", 0}},
       "a day off in lieu shows its holiday's screen and goes with it; the years line has none"},
      {"default | Welcome | XMAS.ANS\npool | Tip | XMAS.ANS\ninclude set.rules\noff XMAS.ANS\n",
       {{"Welcome", 0},
        {"Tip", 0},
        {"Christmas", 1},
        {"Christmas2", 1},
        {"Monday", 0},
        {"NewYear", 1},
        {"Lieu", 0},
        {"", 0}},
       "the default and the pool keep their state"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const RuleFile file = Parse(c.board, kSet);
    EXPECT_TRUE(file.errors.empty()) << (file.errors.empty() ? "" : file.errors[0].message);
    EXPECT_EQ(c.states, States(file));
  }
}

TEST(StateLines, AScreenNoHolidayShowsIsAnErrorOfItsLine) {
  const RuleFile file = Parse("include set.rules\n\noff XMAS.ASN\n", kSet);
  ASSERT_EQ(1u, file.errors.size());
  EXPECT_EQ(3, file.errors[0].line);
  EXPECT_EQ("off XMAS.ASN: no holiday line shows the screen file XMAS.ASN", file.errors[0].message);
  EXPECT_EQ(0, States(file).at("Christmas")) << "the holiday stays as the set has it";
}

TEST(StateLines, OtherLinesAreNoStateLines) {
  struct Case {
    const char* line;
    bool state;
  };
  const Case kCases[] = {
      {"off XMAS.ANS", true},       {"  ON\tXMAS.ANS ", true},     {"off", false},
      {"offset XMAS.ANS", false},   {"off | X | XMAS.ANS", false}, {"# off XMAS.ANS", false},
      {"include off.rules", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.state, IsStateLine(c.line)) << c.line;
  }
  std::string error;
  EXPECT_FALSE(ParseStateLine("off THIRTEENCHARS", 1, &error));
  EXPECT_NE(std::string::npos, error.find("screen file")) << error;
}

}  // namespace
}  // namespace feston
