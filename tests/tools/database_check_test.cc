#include "database_check.h"

#include <gtest/gtest.h>

#include "database_builder.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

class CheckDatabaseTest : public ::testing::Test {
 protected:
  CheckDatabaseTest() {
    settings.source_path = "screens\\";
    settings.target_path = "bbs\\";
    settings.ansi_ext = ".ANS";
    settings.ascii_ext = ".ASC";
    settings.sequence = 0;
    files.Add("screens\\WELCOME.ANS", "hello");
  }

  std::vector<Finding> Check(std::vector<HolidayRecord> records, bool with_settings = true) {
    records[0].month = static_cast<std::int16_t>(records.size());
    return CheckRaw(EncodeDatabase(records), with_settings);
  }

  std::vector<Finding> CheckRaw(const std::string& database, bool with_settings = true) {
    CheckInput input;
    input.database = database;
    input.settings = with_settings ? &settings : nullptr;
    input.files = &files;
    input.first_year = 2026;
    return CheckDatabase(input);
  }

  Settings settings;
  FakeFileSystem files;
};

// The findings as "record: text", errors only.
std::vector<std::string> Errors(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& finding : findings) {
    if (finding.error) {
      out.push_back(std::to_string(finding.record) + ": " + finding.message);
    }
  }
  return out;
}

bool Has(const std::vector<std::string>& errors, int record, std::string_view text) {
  for (const std::string& error : errors) {
    if (error.rfind(std::to_string(record) + ": ", 0) == 0 &&
        error.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(NameProblem, OnlyPlainFileNamesPass) {
  struct Case {
    std::string field;
    bool plain;
  };
  const Case kCases[] = {
      {Field("XMAS.ANS", 12), true},     {std::string("XMAS.ANS\0\0\0\0", 12), true},
      {Field("../XMAS.ANS", 12), false}, {Field("C:XMAS.ANS", 12), false},
      {Field("A\\B.ANS", 12), false},    {Field("*.ANS", 12), false},
      {Field("..", 12), false},          {Field("", 12), false},
      {Field("X\tY.ANS", 12), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.plain, NameProblem(c.field).empty()) << NameProblem(c.field);
  }
}

TEST_F(CheckDatabaseTest, AGoodBoardHasNoErrors) {
  files.Add("screens\\XMAS.ANS", "tree");
  EXPECT_EQ(std::vector<std::string>{},
            Errors(Check({MakeRecord("Welcome", "WELCOME.ANS", 0),
                          MakeRecord("Christmas", "xmas.ans", 1, 12, 25)})));
}

TEST_F(CheckDatabaseTest, FindsWhatEndsARunWithItsRecord) {
  files.Add("screens\\EMPTY.ANS", "");
  files.Add("screens\\WELCOME.TXT", "text");
  const std::vector<std::string> errors = Errors(Check({
      MakeRecord("Welcome", "WELCOME.ANS", 0),
      MakeRecord("No month", "WELCOME.ANS", 2, 0, 4, 1),  // 2
      MakeRecord("Escape", "..\\X.ANS", 1, 1, 1),         // 3
      MakeRecord("Text", "WELCOME.TXT", 1, 1, 2),         // 4
      MakeRecord("Missing", "GONE.ANS", 1, 1, 3),         // 5
      MakeRecord("Empty", "EMPTY.ANS", 1, 1, 4),          // 6
      MakeRecord("Off and missing", "GONE.ANS", 1, 1, 5, 0, 0, 1),
  }));
  EXPECT_TRUE(Has(errors, 2, "code 5")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(Has(errors, 3, "code 64"));
  EXPECT_TRUE(Has(errors, 4, "code 252"));
  EXPECT_TRUE(Has(errors, 5, "neither in screens\\"));
  EXPECT_TRUE(Has(errors, 6, "empty"));
  EXPECT_FALSE(Has(errors, 7, ""));
  EXPECT_EQ(5u, errors.size()) << ::testing::PrintToString(errors);
}

TEST_F(CheckDatabaseTest, LooksInTheArchiveAndWarnsOfLooseScreens) {
  settings.archive_name = "HOLIDAYS.ZIP";
  const std::vector<Finding> missing_archive = Check({MakeRecord("W", "WELCOME.ANS", 0)});
  EXPECT_TRUE(Has(Errors(missing_archive), 0, "code 248"));
  files.Add("screens\\HOLIDAYS.ZIP", "not a zip");
  EXPECT_TRUE(Has(Errors(Check({MakeRecord("W", "WELCOME.ANS", 0)})), 0, "not a zip"));
}

TEST_F(CheckDatabaseTest, CountThatDoesNotMatchTheFile) {
  std::string bytes =
      EncodeDatabase({MakeRecord("W", "WELCOME.ANS", 0, 3), MakeRecord("A", "WELCOME.ANS", 0)});
  EXPECT_TRUE(Has(Errors(CheckRaw(bytes)), 1, "the file holds 2"));
  bytes = EncodeDatabase({MakeRecord("W", "WELCOME.ANS", 0, 1), MakeRecord("A", "", 0)});
  EXPECT_TRUE(Has(Errors(CheckRaw(bytes)), 1, "never read"));
  EXPECT_TRUE(Has(Errors(CheckRaw(bytes + "xx")), 0, "not a whole"));
  EXPECT_TRUE(Has(Errors(CheckRaw("")), 0, "code 254"));
}

TEST(CheckDatabaseFile, SaysWhatIsWrongWithTheFileAsAWhole) {
  const std::string one = EncodeDatabase({MakeRecord("W", "W.ANS", 0, 1)});
  const std::string two = EncodeDatabase({MakeRecord("W", "W.ANS", 0, 2), MakeRecord("A", "", 0)});
  struct Case {
    std::string bytes;
    const char* expected;  // part of the first finding; "" for none
  };
  const Case kCases[] = {
      {one, ""},
      {two, ""},
      {"", "code 254"},
      {one.substr(0, 20), "shorter than one 56-byte record"},
      {two.substr(0, 100), "last 44 bytes are not a whole"},
      {two.substr(0, 56), "the file holds 1: records 2 to 2 are read as empty"},
      {EncodeDatabase({MakeRecord("W", "W.ANS", 0, 0)}), "no record is dated"},
      {EncodeDatabase({MakeRecord("W", "W.ANS", 0, -4)}), "no record is dated"},
      {EncodeDatabase({MakeRecord("W", "W.ANS", 0, 1200)}), "records 2 to 999 are read as empty"},
      {two + two, "records 3 to 4 are never read"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    const std::vector<Finding> findings = CheckDatabaseFile(c.bytes);
    if (*c.expected == '\0') {
      EXPECT_TRUE(findings.empty()) << findings[0].message;
      continue;
    }
    ASSERT_FALSE(findings.empty());
    EXPECT_TRUE(findings[0].error);
    EXPECT_NE(std::string::npos, findings[0].message.find(c.expected)) << findings[0].message;
  }
}

TEST_F(CheckDatabaseTest, MoreThanFourteenFeastTemplates) {
  std::vector<HolidayRecord> records = {MakeRecord("W", "WELCOME.ANS", 0)};
  for (int i = 0; i < 15; ++i) {
    records.push_back(MakeRecord("Feast", "WELCOME.ANS", 3, 0, 0, 0, 0, 1));
  }
  EXPECT_TRUE(Has(Errors(Check(records)), 16, "template 15"));
}

TEST_F(CheckDatabaseTest, TenHolidaysOnOneDay) {
  std::vector<HolidayRecord> records = {MakeRecord("W", "WELCOME.ANS", 0)};
  for (int i = 0; i < 9; ++i) {
    records.push_back(MakeRecord("Xmas", "WELCOME.ANS", 1, 12, 25));
  }
  EXPECT_EQ(std::vector<std::string>{}, Errors(Check(records)));
  records.push_back(MakeRecord("Eve +1", "WELCOME.ANS", 1, 12, 24, 1));
  const std::vector<std::string> errors = Errors(Check(records));
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos,
            errors[0].find("10 holidays are on for 12/25/2026, 2027, 2028, 2029 and 2030 "
                           "(records 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)"))
      << errors[0];
}

}  // namespace
}  // namespace feston
