#include "rule_include.h"

#include <gtest/gtest.h>

#include <map>

#include "database_builder.h"
#include "fakes/rule_files.h"

namespace feston {
namespace {

TEST(RuleInclude, ReadsTheIncludedFileInItsPlace) {
  RuleFiles files({{"board/holidays.rules",
                    "default | Welcome | W.ANS\n"
                    "include ../sets/XX.rules\n"
                    "12/24 | Eve | EVE.ANS\n"},
                   {"sets/XX.rules",
                    "# a set\n"
                    "12/25 | Christmas | XMAS.ANS\n"
                    "  INCLUDE   more/easter.rules  \n"},
                   {"sets/more/easter.rules", "Easter +1 | Easter Monday | EM.ANS\n"}});
  const RuleFile file = files.Parse("board/holidays.rules");
  EXPECT_TRUE(file.errors.empty());
  ASSERT_EQ(4u, file.lines.size());
  EXPECT_EQ(kNameWidth, static_cast<int>(file.lines[1].record.name.size()));
  const std::string names[] = {"Welcome", "Christmas", "Easter Monday", "Eve"};
  const std::string from[] = {"", "sets/XX.rules", "sets/more/easter.rules", ""};
  const int lines[] = {1, 2, 1, 3};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(0u, std::string(file.lines[i].record.name).find(names[i])) << i;
    EXPECT_EQ(from[i], file.lines[i].file) << i;
    EXPECT_EQ(lines[i], file.lines[i].line_number) << i;
  }
  // The records come in the order of the lines, as if the set stood there.
  const BuiltDatabase built = BuildDatabase(file);
  EXPECT_TRUE(built.errors.empty());
  ASSERT_EQ(4u, built.records.size());
  EXPECT_EQ("sets/more/easter.rules", built.record_files[2]);
  EXPECT_EQ(1, built.record_lines[2]);
}

TEST(RuleInclude, ErrorsNameTheFileAndLine) {
  RuleFiles files(
      {{"top.rules",
        "include a.rules\n"
        "include missing.rules\n"
        "include\n"
        "include a.rules | x | x\n"},
       {"a.rules", "12/25 | ok | OK.ANS\nHebrew 31 Nisan | bad | B.ANS\ninclude b.rules\n"},
       {"b.rules", "include a.rules\n"}});
  const RuleFile file = files.Parse("top.rules");
  ASSERT_EQ(1u, file.lines.size());
  ASSERT_EQ(5u, file.errors.size());
  EXPECT_EQ("a.rules", file.errors[0].file);
  EXPECT_EQ(2, file.errors[0].line);
  EXPECT_NE(std::string::npos, file.errors[0].message.find("Hebrew 14 Adar II"));
  EXPECT_EQ("b.rules", file.errors[1].file);
  EXPECT_NE(std::string::npos, file.errors[1].message.find("include loop"));
  EXPECT_EQ("", file.errors[2].file);
  EXPECT_EQ(2, file.errors[2].line);
  EXPECT_NE(std::string::npos, file.errors[2].message.find("missing.rules: No such file"));
  // A bare "include" and a holiday line that starts with the word are
  // read as holiday lines.
  EXPECT_EQ(3, file.errors[3].line);
  EXPECT_NE(std::string::npos, file.errors[3].message.find("WHEN | NAME | SCREEN"));
  EXPECT_EQ(4, file.errors[4].line);
  EXPECT_NE(std::string::npos, file.errors[4].message.find("unknown rule"));
}

TEST(RuleInclude, AFileMayIncludeItselfNeverButASetTwiceInARow) {
  RuleFiles files({{"top.rules", "include top.rules\ninclude s.rules\ninclude ./s.rules\n"},
                   {"s.rules", "12/25 | X | X.ANS\n"}});
  const RuleFile file = files.Parse("top.rules");
  ASSERT_EQ(1u, file.errors.size());
  EXPECT_NE(std::string::npos, file.errors[0].message.find("include loop"));
  EXPECT_EQ(2u, file.lines.size());
}

TEST(RuleInclude, DeepNestingEndsAsALoop) {
  std::map<std::string, std::string> chain;
  for (int i = 0; i < 40; ++i) {
    chain["f" + std::to_string(i)] = "include f" + std::to_string(i + 1) + "\n";
  }
  RuleFiles files(chain);
  const RuleFile file = files.Parse("f0");
  ASSERT_EQ(1u, file.errors.size());
  EXPECT_LE(files.reads.size(), static_cast<std::size_t>(kIncludeDepth));
}

TEST(RuleInclude, WithoutAReaderAnIncludeIsAnError) {
  const RuleFile file = ParseRuleFile("12/25 | X | X.ANS\ninclude other.rules\n");
  ASSERT_EQ(1u, file.errors.size());
  EXPECT_EQ(2, file.errors[0].line);
  EXPECT_EQ(1u, file.lines.size());
}

TEST(RuleInclude, TargetOfALine) {
  EXPECT_EQ("DE.rules", IncludeTarget("include DE.rules"));
  EXPECT_EQ("/usr/share/feston/holidays/DE.rules",
            IncludeTarget("\tInclude  /usr/share/feston/holidays/DE.rules "));
  EXPECT_EQ("my sets/a b.rules", IncludeTarget("include my sets/a b.rules"));
  EXPECT_EQ("sub/a.rules", IncludeTarget("include \"sub/a.rules\""));
  EXPECT_EQ("my sets/a b.rules", IncludeTarget("include \"my sets/a b.rules\"  "));
  EXPECT_EQ("", IncludeTarget("include"));
  EXPECT_EQ("", IncludeTarget("includes x"));
  EXPECT_EQ("", IncludeTarget("# include x"));
  EXPECT_EQ("", IncludeTarget("include x | y | z"));
}

}  // namespace
}  // namespace feston
