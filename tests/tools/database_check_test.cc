#include "database_check.h"

#include <gtest/gtest.h>

#include "database_builder.h"
#include "fakes/platform_test.h"
#include "fakes/temp_dir.h"
#include "zip_archive.h"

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

  std::vector<Finding> CheckRaw(const std::string& database, bool with_settings = true,
                                int first_year = 2026) {
    CheckInput input;
    input.database = database;
    input.settings = with_settings ? &settings : nullptr;
    input.files = &files;
    input.first_year = first_year;
    input.codes = codes;
    return CheckDatabase(input);
  }

  Settings settings;
  FakeFileSystem files;
  std::optional<BoardCodes> codes;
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
  EXPECT_TRUE(Has(errors, 5, "is not in screens/: its day ends with code 253"));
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

TEST_F(CheckDatabaseTest, OffHolidaysWithoutTheirScreenAreNotedAsWaiting) {
  files.Add("screens\\XMAS.ANS", "tree");
  std::vector<std::string> notes;
  for (const Finding& finding : Check({
           MakeRecord("Welcome", "WELCOME.ANS", 0),
           MakeRecord("Drawn", "XMAS.ANS", 1, 12, 25, 0, 0, 1),     // 2: its screen is there
           MakeRecord("Waiting", "EASTER.ANS", 5, 0, 0, 1, 0, 1),   // 3: Easter +1, off
           MakeRecord("Waiting", "NEWYEAR.ANS", 1, 1, 1, 0, 0, 1),  // 4
           MakeRecord("Pool", "TIP.ANS", 4, 0, 0, 0, 0, 1),         // 5: no holiday
       })) {
    if (finding.note) {
      notes.push_back(std::to_string(finding.record) + ": " + finding.message);
    }
  }
  EXPECT_EQ((std::vector<std::string>{
                "3: is off, waiting for its screen: EASTER.ANS is not in screens/ yet (\"on "
                "EASTER.ANS\" in the rule file turns it on)",
                "4: is off, waiting for its screen: NEWYEAR.ANS is not in screens/ yet (\"on "
                "NEWYEAR.ANS\" in the rule file turns it on)"}),
            notes);
}

TEST_F(CheckDatabaseTest, CountThatDoesNotMatchTheFile) {
  std::string bytes =
      EncodeDatabase({MakeRecord("W", "WELCOME.ANS", 0, 3), MakeRecord("A", "WELCOME.ANS", 0)});
  EXPECT_TRUE(Has(Errors(CheckRaw(bytes)), 1, "the file holds 2"));
  bytes = EncodeDatabase({MakeRecord("W", "WELCOME.ANS", 0, 1), MakeRecord("A", "", 0)});
  EXPECT_TRUE(Has(Errors(CheckRaw(bytes)), 1, "never read"));
  EXPECT_TRUE(Has(Errors(CheckRaw(bytes + "xx")), 0, "2 bytes more"));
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
      {one.substr(0, 20), "20 bytes, less than one 56-byte record; it looks cut short"},
      {two.substr(0, 100),
       "the file is 100 bytes: 1 whole 56-byte record and 44 bytes more; it looks cut short: copy "
       "it again, or build it anew with feston-dat build. Every run ends with code 250 before it "
       "changes anything"},
      {two + "\x1A", ""},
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

// The warnings as "record: text", or "ini: text" for those about FESTON.INI.
std::vector<std::string> Warnings(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& finding : findings) {
    if (!finding.error && !finding.note) {
      out.push_back((finding.about_ini ? std::string("ini") : std::to_string(finding.record)) +
                    ": " + finding.message);
    }
  }
  return out;
}

bool HasWarning(const std::vector<std::string>& warnings, const std::string& where,
                std::string_view text) {
  for (const std::string& warning : warnings) {
    if (warning.rfind(where + ": ", 0) == 0 && warning.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST_F(CheckDatabaseTest, WarnsOfWhatARunNeverReadsOrWouldLose) {
  settings.target_names[1] = "WELCOME";
  settings.target_count = 1;
  const HolidayRecord welcome = MakeRecord("Welcome", "WELCOME.ANS", 0);
  struct Case {
    const char* why;
    std::vector<HolidayRecord> records;
    std::vector<std::pair<std::string, std::string>> files;
    std::string where;     // the record, or "ini"
    const char* expected;  // part of the warning
    bool warned;
  };
  const Case kCases[] = {
      {"a feast with an offset",
       {welcome, MakeRecord("Easter Monday", "WELCOME.ANS", 3, 0, 0, 1)},
       {},
       "2",
       "sets offset-or-week 1, which a moveable feast never reads",
       true},
      {"a pool screen with a month and a day",
       {welcome, MakeRecord("Pool", "WELCOME.ANS", 4, 3, 9)},
       {},
       "2",
       "sets month 3 and day-or-weekday 9, which a pool screen never reads",
       true},
      {"a fixed date with a weekday offset",
       {welcome, MakeRecord("Xmas", "WELCOME.ANS", 1, 12, 25, 0, 2)},
       {},
       "2",
       "sets weekday-offset 2, which a fixed date never reads",
       true},
      {"a fixed date with an offset reads it",
       {welcome, MakeRecord("Xmas", "WELCOME.ANS", 1, 12, 25, 1)},
       {},
       "2",
       "never reads",
       false},
      {"a weekday rule reads every word",
       {welcome, MakeRecord("Mem", "WELCOME.ANS", 2, 5, 4, 5, -1)},
       {},
       "2",
       "never reads",
       false},
      {"a record that takes no part reads nothing, and is not told so",
       {welcome, MakeRecord("Odd", "WELCOME.ANS", 9, 5, 4, 5, -1)},
       {},
       "2",
       "never reads",
       false},
      {"the default with a day",
       {MakeRecord("Welcome", "WELCOME.ANS", 0, 0, 4)},
       {},
       "1",
       "sets day-or-weekday 4, which the default screen never reads",
       true},
      {"the board's own screen as a target",
       {welcome},
       {{"bbs\\welcome.ans", "the board's own logon"}},
       "ini",
       "bbs/WELCOME.ANS is none of the screens in screens/: the next run that installs a screen "
       "there replaces or deletes it",
       true},
      {"... with the way to keep it",
       {welcome},
       {{"bbs\\WELCOME.ASC", "the board's own logon"}},
       "ini",
       "copy it into screens/ and name it in the default line (default | WELCOME | WELCOME.ASC)",
       true},
      {"a target that is an installed screen",
       {welcome},
       {{"bbs\\WELCOME.ANS", "hello"}},
       "ini",
       "none of the screens",
       false},
      {"a target that is a screen the database names",
       {welcome, MakeRecord("Xmas", "XMAS.ANS", 1, 12, 25)},
       {{"screens\\XMAS.ANS", "tree"}, {"bbs\\WELCOME.ANS", "tree"}},
       "ini",
       "none of the screens",
       false},
      {"the ASCII variant that a run installs beside an ANSI screen",
       {welcome},
       {{"screens\\WELCOME.ASC", "plain"}, {"bbs\\WELCOME.ASC", "plain"}},
       "ini",
       "none of the screens",
       false},
      {"an empty target, as beside an ANSI screen",
       {welcome},
       {{"bbs\\WELCOME.ASC", ""}},
       "ini",
       "none of the screens",
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    files = FakeFileSystem();
    files.Add("screens\\WELCOME.ANS", "hello");
    for (const auto& [name, bytes] : c.files) {
      files.Add(name, bytes);
    }
    const std::vector<std::string> warnings = Warnings(Check(c.records));
    EXPECT_EQ(c.warned, HasWarning(warnings, c.where, c.expected))
        << ::testing::PrintToString(warnings);
  }
}

TEST_F(CheckDatabaseTest, ScreensLooseAndInTheArchive) {
  TempDir temp;
  temp.Write("WELCOME.ANS", "hello");
  temp.Write("LOGON.ANS", "the board's own logon");
  ASSERT_EQ("",
            PackArchive(temp.Host("H.ZIP"), {temp.Host("WELCOME.ANS"), temp.Host("LOGON.ANS")}));
  files.Add("screens\\H.ZIP", temp.Read("H.ZIP"));
  settings.archive_name = "H.ZIP";
  settings.target_names[1] = "WELCOME";
  settings.target_count = 1;
  // The loose copy is used, and deleted after, as an unpacked one is.
  files.Add("bbs\\WELCOME.ANS", "the board's own logon");
  std::vector<std::string> warnings = Warnings(
      Check({MakeRecord("Welcome", "WELCOME.ANS", 0), MakeRecord("Again", "welcome.ans", 4)}));
  EXPECT_TRUE(HasWarning(warnings, "1", "is loose in screens/ and also in H.ZIP"))
      << ::testing::PrintToString(warnings);
  EXPECT_FALSE(HasWarning(warnings, "2", "loose"));  // said once per screen
  // A target that the archive holds is kept there, named or not.
  EXPECT_FALSE(HasWarning(warnings, "ini", "none of the screens"));
  files.Add("bbs\\WELCOME.ANS", "changed by hand");
  warnings = Warnings(Check({MakeRecord("Welcome", "WELCOME.ANS", 0)}));
  EXPECT_TRUE(HasWarning(warnings, "ini", "none of the screens in screens/ or H.ZIP"))
      << ::testing::PrintToString(warnings);
}

TEST_F(CheckDatabaseTest, ReadsTheCodesOfEveryScreenARunInstalls) {
  // The ASCII variant of a loose screen comes from the archive; the archived
  // screen's variant is loose.
  TempDir temp;
  temp.Write("XMAS.ASC", "\x1b[31mtree");
  temp.Write("EASTER.ANS", "|14egg");
  ASSERT_EQ("", PackArchive(temp.Host("H.ZIP"), {temp.Host("XMAS.ASC"), temp.Host("EASTER.ANS")}));
  files.Add("screens\\H.ZIP", temp.Read("H.ZIP"));
  settings.archive_name = "H.ZIP";
  files.Add("screens\\XMAS.ANS", "\x01Rtree");
  files.Add("screens\\EASTER.ASC", "egg");
  const std::vector<HolidayRecord> records = {MakeRecord("Welcome", "WELCOME.ANS", 0),
                                              MakeRecord("Christmas", "XMAS.ANS", 1, 12, 25),
                                              MakeRecord("Easter", "EASTER.ANS", 1, 4, 5)};
  std::vector<std::string> warnings = Warnings(Check(records));
  EXPECT_TRUE(HasWarning(warnings, "0", "\"XMAS.ASC\" is what callers without ANSI get"))
      << ::testing::PrintToString(warnings);
  EXPECT_FALSE(HasWarning(warnings, "0", "pipe codes"));
  settings.archive_name.clear();
  files.Add("screens\\XMAS.ASC", "tree");
  codes = BoardCodes::kSynchronet;
  warnings = Warnings(Check(records));
  EXPECT_FALSE(HasWarning(warnings, "0", "XMAS")) << ::testing::PrintToString(warnings);
  files.Add("screens\\EASTER.ANS", "|14egg");
  warnings = Warnings(Check(records));
  EXPECT_TRUE(HasWarning(warnings, "0", "\"EASTER.ANS\" holds pipe codes (|14)"))
      << ::testing::PrintToString(warnings);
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

// A date of one year gone by is never dated again: its missing screen is
// no error, and a note says why it is not checked.
TEST_F(CheckDatabaseTest, OneYearDatesOfPastYearsAreNotes) {
  struct Case {
    int year;
    bool error;  // else a note
  };
  const Case kCases[] = {{2017, false}, {2025, false}, {2026, true}, {2031, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.year);
    const std::vector<Finding> findings =
        Check({MakeRecord("W", "WELCOME.ANS", 0),
               MakeRecord("Reformation Day", "REFORM.ANS", RuleOneYearDate, 10, 31, 0, c.year)});
    EXPECT_EQ(c.error, Has(Errors(findings), 2, "is not in screens/: its day ends with code 253"));
    int notes = 0;
    for (const Finding& finding : findings) {
      if (finding.note && finding.record == 2) {
        ++notes;
        EXPECT_EQ("is dated only in " + std::to_string(c.year) +
                      ", a year gone by: no run installs its screen again",
                  finding.message);
      }
    }
    EXPECT_EQ(c.error ? 0 : 1, notes);
  }
}

// The later rule types: a word out of range is reported with the record,
// and a record that is dated has its screen checked like any other.
TEST_F(CheckDatabaseTest, WordsOutOfRangeOfTheLaterRuleTypes) {
  const std::vector<Finding> findings =
      Check({MakeRecord("Welcome", "WELCOME.ANS", 0), MakeRecord("Purim", "WELCOME.ANS", 7, 14, 14),
             MakeRecord("Eid", "WELCOME.ANS", 8, 10, 31),
             MakeRecord("Obs", "WELCOME.ANS", 11, 1, 1, 0, 6),
             MakeRecord("Once", "WELCOME.ANS", 10, 5, 15, 0, 1582),
             MakeRecord("Vote", "WELCOME.ANS", 6, 11, 2, 0, 0),
             MakeRecord("Easter Monday", "MISSING.ANS", 5, 1, 0, 1)});
  std::vector<std::string> warnings;
  for (const Finding& finding : findings) {
    if (!finding.error) {
      warnings.push_back(std::to_string(finding.record) + ": " + finding.message);
    }
  }
  EXPECT_TRUE(Has(warnings, 2, "never dated: month 14 is no Hebrew month")) << warnings.size();
  EXPECT_TRUE(Has(warnings, 3, "day 31"));
  EXPECT_TRUE(Has(warnings, 4, "substitute code 6"));
  EXPECT_TRUE(Has(warnings, 5, "year 1582"));
  EXPECT_TRUE(Has(warnings, 6, "weekday 0"));
  EXPECT_FALSE(Has(warnings, 7, "never dated"));
  EXPECT_TRUE(Has(Errors(findings), 7, "MISSING.ANS"));
}

TEST_F(CheckDatabaseTest, WordsOutOfRangeOfTheSkyRuleTypes) {
  const std::vector<Finding> findings =
      Check({MakeRecord("Welcome", "WELCOME.ANS", 0), MakeRecord("Lunar", "WELCOME.ANS", 12, 13, 1),
             MakeRecord("Leap", "WELCOME.ANS", 12, 106, 31),
             MakeRecord("Calendar", "WELCOME.ANS", 12, 1, 1, 0, 3),
             MakeRecord("Term", "WELCOME.ANS", 13, 25, 0),
             MakeRecord("Persian", "WELCOME.ANS", 14, 13, 1),
             MakeRecord("Nowruz", "WELCOME.ANS", 14, 1, 1)});
  std::vector<std::string> warnings;
  for (const Finding& finding : findings) {
    if (!finding.error) {
      warnings.push_back(std::to_string(finding.record) + ": " + finding.message);
    }
  }
  EXPECT_TRUE(Has(warnings, 2, "never dated: month 13 is no lunar month"));
  EXPECT_TRUE(Has(warnings, 3, "day 31"));
  EXPECT_TRUE(Has(warnings, 4, "calendar 3"));
  EXPECT_TRUE(Has(warnings, 5, "solar term 25"));
  EXPECT_TRUE(Has(warnings, 6, "month 13 is no Persian month"));
  EXPECT_FALSE(Has(warnings, 7, "never dated"));
}

// An Islamic method out of range is never dated; one that cannot date the
// years checked says from when it has no date, and only then.
TEST_F(CheckDatabaseTest, IslamicMethodsOutOfRangeAndOutOfReach) {
  const std::vector<HolidayRecord> records = {MakeRecord("Welcome", "WELCOME.ANS", 0),
                                              MakeRecord("Eid", "WELCOME.ANS", 8, 10, 1, 0, 6),
                                              MakeRecord("Eid", "WELCOME.ANS", 8, 10, 1, 0, 1),
                                              MakeRecord("Bayram", "WELCOME.ANS", 8, 10, 1, 0, 2),
                                              MakeRecord("Eid", "WELCOME.ANS", 8, 10, 1, 0, 0)};
  struct Case {
    int first_year;
    int record;
    const char* warning;  // "" for none about the record's dates
  };
  static const Case kCases[] = {
      {2026, 2, "never dated: method 6 is none of 0 (arithmetical)"},
      {2026, 3, ""},
      {2072, 3, ""},
      {2074, 3,
       "Umm al-Qura tables, which run from 1356 to 1500 AH: it has no date from 11/17/2077"},
      {1935, 3, "it has no date before 03/14/1937"},
      {2096, 4, ""},
      {2097, 4,
       "Turkey's criterion, which is worked out for 1900 to 2100: it has no date from "
       "01/01/2101"},
      {2097, 5, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.first_year << " record " << c.record);
    std::vector<HolidayRecord> numbered = records;
    numbered[0].month = static_cast<std::int16_t>(numbered.size());
    std::vector<std::string> warnings;
    for (const Finding& finding : CheckRaw(EncodeDatabase(numbered), true, c.first_year)) {
      if (!finding.error && finding.record == c.record &&
          (finding.message.find("dated") != std::string::npos)) {
        warnings.push_back(std::to_string(finding.record) + ": " + finding.message);
      }
    }
    if (*c.warning == '\0') {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      EXPECT_TRUE(Has(warnings, c.record, c.warning)) << warnings.size();
    }
  }
}

}  // namespace
}  // namespace feston

namespace feston {
namespace {

TEST_F(CheckDatabaseTest, DaysOffYearRangesAndMovedDatesThatGiveNothing) {
  HolidayRecord moved_bits = MakeRecord("Moved", "WELCOME.ANS", 17, 11, 20, 3, 0);
  moved_bits.weekday_offset = 0x1000;
  const std::vector<Finding> findings = Check({
      MakeRecord("Welcome", "WELCOME.ANS", 0), MakeRecord("Xmas", "WELCOME.ANS", 1, 12, 25),
      MakeRecord("Off", "WELCOME.ANS", 15, 2, 6, 1, 0),      // 3: sound
      MakeRecord("Off", "WELCOME.ANS", 15, 4, 6, 1, 0),      // 4: observes a day off
      MakeRecord("Off", "WELCOME.ANS", 15, 2, 127, 1, 0),    // 5
      MakeRecord("Off", "WELCOME.ANS", 15, 2, 6, 3, 0),      // 6
      MakeRecord("Off", "WELCOME.ANS", 15, 2, 6, 1, 2),      // 7
      MakeRecord("Off", "WELCOME.ANS", 15, 40, 6, 1, 0),     // 8: past the count
      MakeRecord("Pool", "WELCOME.ANS", 4),                  // 9
      MakeRecord("", "", 16, 2021, 0),                       // 10: after a pool screen
      MakeRecord("Xmas", "WELCOME.ANS", 1, 12, 25),          // 11
      MakeRecord("", "", 16, 2030, 2020),                    // 12: no year
      MakeRecord("Xmas", "WELCOME.ANS", 1, 12, 25),          // 13
      MakeRecord("", "", 16, 2021, 0, 4, 0),                 // 14: reads no offset
      moved_bits,                                            // 15
      MakeRecord("Moved", "WELCOME.ANS", 17, 11, 20, 3, 0),  // 16: sound
      MakeRecord("Off", "WELCOME.ANS", 15, 9, 6, 1, 0),      // 17: observes the pool
  });
  std::vector<std::string> warnings;
  for (const Finding& finding : findings) {
    if (!finding.error) {
      warnings.push_back(std::to_string(finding.record) + ": " + finding.message);
    }
  }
  EXPECT_FALSE(Has(warnings, 3, "never dated"));
  EXPECT_TRUE(Has(warnings, 4, "observes record 4, which dates nothing"));
  EXPECT_TRUE(Has(warnings, 5, "mask 127"));
  EXPECT_TRUE(Has(warnings, 6, "mode 3"));
  EXPECT_TRUE(Has(warnings, 7, "weekday-offset 2"));
  EXPECT_TRUE(Has(warnings, 8, "past the record count"));
  EXPECT_TRUE(Has(warnings, 10, "takes no part"));
  EXPECT_TRUE(Has(warnings, 12, "holds in no year"));
  EXPECT_TRUE(Has(warnings, 14, "offset-or-week 4, which a year range never reads"));
  EXPECT_FALSE(Has(warnings, 14, "takes no part"));
  EXPECT_TRUE(Has(warnings, 15, "bits 12 to 15"));
  EXPECT_FALSE(Has(warnings, 16, "never"));
  EXPECT_TRUE(Has(warnings, 17, "which dates nothing"));
}

}  // namespace
}  // namespace feston
