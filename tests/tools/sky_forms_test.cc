#include "sky_forms.h"

#include <gtest/gtest.h>

#include <random>

#include "database_builder.h"
#include "fakes/platform_test.h"
#include "rule_file.h"

namespace feston {
namespace {

struct Words4 {
  int type, month, day, offset, calendar;
};

TEST(SkyForms, ReadAsSysopsWriteThem) {
  struct Case {
    const char* when;
    Words4 want;
  };
  static const Case kCases[] = {
      {"Chinese 1/1", {12, 1, 1, 0, 0}},
      {"Korean 1/1 -1", {12, 1, 1, -1, 1}},
      {"Vietnamese 8/15", {12, 8, 15, 0, 2}},
      {"Chinese leap 6/1", {12, 106, 1, 0, 0}},
      {"KOREAN   leap 12/30 +2", {12, 112, 30, 2, 1}},
      {"Chinese 01/01", {12, 1, 1, 0, 0}},
      {"Chinese 2/30", {12, 2, 30, 0, 0}},
      {"solar term 5", {13, 5, 0, 0, 0}},
      {"Chinese solar term 5", {13, 5, 0, 0, 0}},
      {"Korean solar term 5 +1", {13, 5, 0, 1, 1}},
      {"Vietnamese solar term 24", {13, 24, 0, 0, 2}},
      {"March equinox", {13, 4, 0, 0, 0}},
      {"June solstice", {13, 10, 0, 0, 0}},
      {"September equinox -1", {13, 16, 0, -1, 0}},
      {"December solstice", {13, 22, 0, 0, 0}},
      {"Japanese March equinox", {13, 4, 0, 0, 3}},
      {"japanese september equinox", {13, 16, 0, 0, 3}},
      {"Japanese solar term 1", {13, 1, 0, 0, 3}},
      {"Persian 1/1", {14, 1, 1, 0, 0}},
      {"Persian 1/13 +1", {14, 1, 13, 1, 0}},
      {"Persian 12/31", {14, 12, 31, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.when);
    std::string error;
    const std::optional<RuleLine> rule =
        ParseRuleLine(std::string(c.when) + " | Name | N.ANS", 1, &error);
    ASSERT_TRUE(rule.has_value()) << error;
    EXPECT_EQ(RuleKind::kWorldDate, rule->kind);
    const HolidayRecord& r = rule->record;
    EXPECT_EQ(c.want.type, r.rule_type);
    EXPECT_EQ(c.want.month, r.month);
    EXPECT_EQ(c.want.day, r.day_or_weekday);
    EXPECT_EQ(c.want.offset, r.offset_or_week);
    EXPECT_EQ(c.want.calendar, r.weekday_offset);
    EXPECT_EQ(kStateOn, r.state);
  }
}

TEST(SkyForms, ErrorsShowTheFormsAccepted) {
  struct Case {
    const char* when;
    const char* expected;  // part of the message
  };
  static const Case kCases[] = {
      {"Chinese 13/1", "lunar month 1 to 12 / day 1 to 30"},
      {"Chinese 1/31", "Korean 1/1 -1"},
      {"Chinese 0/1", "Vietnamese leap 6/1 +1"},
      {"Chinese leap", "\"leap\" for the leap month"},
      {"Korean 1/1 x", "Korean 1/1 -1"},
      {"Chinese 1/1 -x", "Chinese 1/1"},
      {"Chinese -1/1", "Chinese 1/1"},
      {"Japanese 1/1", "Japanese"},
      {"solar term 25", "\"solar term\" 1 to 24"},
      {"solar term 0", "solar term 5"},
      {"solar term", "March equinox"},
      {"solar term +5", "solar term 5"},
      {"Korean solar term 5 x", "Korean solar term 5 +1"},
      {"March solstice", "June solstice"},
      {"Japanese equinox", "September equinox"},
      {"Persian 13/1", "Persian 1/1"},
      {"Persian 1/32", "day 1 to 31"},
      {"Persian 1/1 1", "Persian 1/13 +1"},
      {"Persian Farvardin 1", "1 (Farvardin) to 12 (Esfand)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.when);
    std::string error;
    EXPECT_FALSE(ParseRuleLine(std::string(c.when) + " | x | x", 1, &error).has_value());
    EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
  }
  // An unknown rule names these forms among the others.
  std::string error;
  ParseRuleLine("Lunar New Year | x | x", 1, &error);
  EXPECT_NE(std::string::npos, error.find("Chinese 1/1")) << error;
  EXPECT_NE(std::string::npos, error.find("Japanese March equinox")) << error;
  EXPECT_NE(std::string::npos, error.find("Persian 1/1")) << error;
}

TEST(SkyForms, FlagsSetOnlyTheWordsTheFormLeavesOut) {
  std::string error;
  // A solar term does not read the day word; a Persian date not the last.
  std::optional<RuleLine> rule =
      ParseRuleLine("solar term 5 | x | x | day-or-weekday 4", 1, &error);
  ASSERT_TRUE(rule.has_value()) << error;
  EXPECT_EQ(4, rule->record.day_or_weekday);
  rule = ParseRuleLine("Persian 1/1 | x | x | weekday-offset 7 off", 1, &error);
  ASSERT_TRUE(rule.has_value()) << error;
  EXPECT_EQ(7, rule->record.weekday_offset);
  EXPECT_EQ(1, rule->record.state);
  EXPECT_FALSE(ParseRuleLine("Chinese 1/1 | x | x | weekday-offset 1", 1, &error).has_value());
  EXPECT_NE(std::string::npos, error.find("the rule sets it")) << error;
  EXPECT_FALSE(ParseRuleLine("March equinox | x | x | month 5", 1, &error).has_value());
}

TEST(SkyForms, DumpWritesTheCanonicalForm) {
  struct Case {
    HolidayRecord record;
    const char* line;
  };
  const Case kCases[] = {
      {MakeRecord("LNY", "L.ANS", 12, 1, 1), "Chinese 01/01 | LNY | L.ANS"},
      {MakeRecord("Eve", "E.ANS", 12, 1, 1, -1, 1), "Korean 01/01 -1 | Eve | E.ANS"},
      {MakeRecord("Tet", "T.ANS", 12, 8, 15, 0, 2), "Vietnamese 08/15 | Tet | T.ANS"},
      {MakeRecord("Leap", "L.ANS", 12, 106, 1, 3, 0), "Chinese leap 06/01 +3 | Leap | L.ANS"},
      {MakeRecord("Q", "Q.ANS", 13, 5), "solar term 5 | Q | Q.ANS"},
      {MakeRecord("Q", "Q.ANS", 13, 5, 0, 1, 1), "Korean solar term 5 +1 | Q | Q.ANS"},
      {MakeRecord("Eq", "E.ANS", 13, 4, 0, 0, 3), "Japanese March equinox | Eq | E.ANS"},
      {MakeRecord("Sol", "S.ANS", 13, 22, 0, 0, 0, 1), "December solstice | Sol | S.ANS | off"},
      {MakeRecord("N", "N.ANS", 14, 1, 1), "Persian 01/01 | N | N.ANS"},
      {MakeRecord("S", "S.ANS", 14, 1, 13, 1), "Persian 01/13 +1 | S | S.ANS"},
      // Words the form cannot carry fall back on flags or the raw form.
      {MakeRecord("T", "T.ANS", 13, 5, 9), "solar term 5 | T | T.ANS | day-or-weekday 9"},
      {MakeRecord("P", "P.ANS", 14, 1, 1, 0, -2), "Persian 01/01 | P | P.ANS | weekday-offset -2"},
      {MakeRecord("C", "C.ANS", 12, 13, 1),
       "raw | C | C.ANS | type 12 month 13 day-or-weekday 1 offset-or-week 0 weekday-offset 0"},
      {MakeRecord("J", "J.ANS", 13, 5, 0, 0, 4),
       "raw | J | J.ANS | type 13 month 5 day-or-weekday 0 offset-or-week 0 weekday-offset 4"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.line, FormatRuleLine(c.record, RuleKind::kWorldDate));
  }
}

// Any record of these types is written so that it reads back as the same
// bytes, whatever its words hold.
TEST(SkyForms, RandomWordsReadBack) {
  std::mt19937 random(23);
  int plain = 0;
  for (int round = 0; round < 20000; ++round) {
    HolidayRecord record = MakeRecord("Name", "N.ANS", 12 + static_cast<int>(random() % 3));
    auto word = [&random](int low, int high) {
      switch (random() % 4) {
        case 0:
          return static_cast<std::int16_t>(random() % 65536);
        case 1:
          return static_cast<std::int16_t>(0);
        default:
          return static_cast<std::int16_t>(low + static_cast<int>(random() % (high - low + 1)));
      }
    };
    record.month = random() % 3 == 0 ? word(99, 114) : word(-1, 26);
    record.day_or_weekday = word(-1, 32);
    record.offset_or_week = word(-40, 40);
    record.weekday_offset = word(-1, 4);
    record.state = static_cast<std::int16_t>(random() % 3 == 0 ? word(0, 3) : 0);
    record.unread = static_cast<std::uint16_t>(random() % 4 == 0 ? random() % 65536 : 0);
    const std::string line = FormatRuleLine(record, RuleKind::kWorldDate);
    SCOPED_TRACE(line);
    plain += line.rfind("raw", 0) == 0 ? 0 : 1;
    std::string error;
    const std::optional<RuleLine> back = ParseRuleLine(line, 1, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(EncodeDatabase({record}), EncodeDatabase({back->record}));
  }
  EXPECT_GT(plain, 300);
}

}  // namespace
}  // namespace feston
