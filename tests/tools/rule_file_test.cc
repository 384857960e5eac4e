#include "rule_file.h"

#include <gtest/gtest.h>

#include <random>

#include "fakes/platform_test.h"

namespace feston {
namespace {

RuleLine Parsed(std::string_view line) {
  std::string error;
  std::optional<RuleLine> rule = ParseRuleLine(line, 1, &error);
  EXPECT_TRUE(rule.has_value()) << line << ": " << error;
  return rule.value_or(RuleLine{});
}

std::string ErrorOf(std::string_view line) {
  std::string error;
  EXPECT_FALSE(ParseRuleLine(line, 1, &error).has_value()) << line;
  return error;
}

TEST(ParseRuleLine, EveryRuleForm) {
  struct Case {
    const char* line;
    RuleKind kind;
    int type, month, day_or_weekday, offset_or_week, weekday_offset, feast, state;
  };
  static const Case kCases[] = {
      {"12/25 | Christmas | XMAS.ANS", RuleKind::kFixedDate, 1, 12, 25, 0, 0, 0, 0},
      {"12/31 +1 | New Year | NY.ANS", RuleKind::kFixedDate, 1, 12, 31, 1, 0, 0, 0},
      {"3/1 -1 | Eve | E.ANS", RuleKind::kFixedDate, 1, 3, 1, -1, 0, 0, 0},
      {"02/29 | Leap | L.ANS", RuleKind::kFixedDate, 1, 2, 29, 0, 0, 0, 0},
      {"4th Thursday of November +1 | Black Friday | BF.ANS", RuleKind::kWeekdayInMonth, 2, 11, 7,
       4, 1, 0, 0},
      {"last Monday of May | Memorial Day | MEM.ANS", RuleKind::kWeekdayInMonth, 2, 5, 4, 5, 0, 0,
       0},
      {"first sun in jan | x | x.ans", RuleKind::kWeekdayInMonth, 2, 1, 3, 1, 0, 0, 0},
      {"2nd Friday 10 -3 | x | x.ans", RuleKind::kWeekdayInMonth, 2, 10, 1, 2, -3, 0, 0},
      {"Easter | Easter | EGG.ANS", RuleKind::kFeast, 3, 0, 0, 0, 0, 7, 0},
      {"good  FRIDAY | GF | GF.ANS", RuleKind::kFeast, 3, 0, 0, 0, 0, 6, 0},
      {"Shrove Tuesday | x | x.ans", RuleKind::kFeast, 3, 0, 0, 0, 0, 1, 0},
      {"Hanukkah (first day) | x | x.ans", RuleKind::kFeast, 3, 0, 0, 0, 0, 14, 0},
      {"Friday the 13th | Unlucky | F13.ANS", RuleKind::kFriday13, 3, 0, 0, 0, 0, 0, 0},
      {"late-April Wednesday | Admin | ADM.ANS", RuleKind::kLateApril, 3, 0, 0, 0, 0, 0, 0},
      {"pool | Welcome | W1.ANS", RuleKind::kPool, 4, 0, 0, 0, 0, 0, 0},
      {"default | Welcome | W.ANS", RuleKind::kDefault, 0, 0, 0, 0, 0, 0, 0},
      {"default pool | Welcome | W.ANS", RuleKind::kDefault, 4, 0, 0, 0, 0, 0, 0},
      {"unused | | ", RuleKind::kUnused, 0, 0, 0, 0, 0, 0, 1},
      {"12/25 | X | X.ANS | off", RuleKind::kFixedDate, 1, 12, 25, 0, 0, 0, 1},
      {"unused | X | X.ANS | on", RuleKind::kUnused, 0, 0, 0, 0, 0, 0, 0},
      {"raw | X | X | type 9 month -2 day-or-weekday 3 offset-or-week 0x10 weekday-offset -5 "
       "state 7",
       RuleKind::kRaw, 9, -2, 3, 16, -5, 0, 7},
      {"Easter | X | X | month 3 | day-or-weekday 4", RuleKind::kFeast, 3, 3, 4, 0, 0, 7, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const RuleLine rule = Parsed(c.line);
    EXPECT_EQ(c.kind, rule.kind);
    EXPECT_EQ(c.type, rule.record.rule_type);
    EXPECT_EQ(c.month, rule.record.month);
    EXPECT_EQ(c.day_or_weekday, rule.record.day_or_weekday);
    EXPECT_EQ(c.offset_or_week, rule.record.offset_or_week);
    EXPECT_EQ(c.weekday_offset, rule.record.weekday_offset);
    EXPECT_EQ(c.feast, rule.feast);
    EXPECT_EQ(c.state, rule.record.state);
  }
}

TEST(ParseRuleLine, TextFieldsArePaddedWithSpacesAndQuotedBytesKept) {
  const RuleLine rule = Parsed(R"(12/25 |  Christmas Day  | "A\x00|\"\\" | unread 0xBEEF)");
  EXPECT_EQ(Field("Christmas Day", kNameWidth), rule.record.name);
  EXPECT_EQ(std::string("A\0|\"\\", 5) + std::string(7, ' '), rule.record.screen_file);
  EXPECT_EQ(0xBEEF, rule.record.unread);
}

TEST(ParseRuleLine, RefusesWhatItCannotRead) {
  struct Case {
    const char* line;
    const char* expected;  // part of the message
  };
  static const Case kCases[] = {
      {"12/25 | Christmas", "WHEN | NAME | SCREEN"},
      {"13/01 | x | x", "unknown rule"},
      {"4/31 | x | x", "unknown rule"},
      {"12/31 1 | x | x", "offset"},
      {"5th Monday of May | x | x", "unknown rule"},
      {"last Moonday of May | x | x", "weekday rule"},
      {"Christmas | x | x", "unknown rule"},
      {"12/25 | This name is far too long for the field | x", "30 fit"},
      {"12/25 | x | LONGSCREEN.ANSI", "12 fit"},
      {"12/25 | No\xEBl | x", "the byte \\xEB is not UTF-8"},
      {"12/25 | \"No\xC3\xAB\xEBl\" | x", "the byte \\xEB is not UTF-8"},
      {"12/25 | 5 \xE2\x82\xAC | x", "U+20AC \xE2\x82\xAC is not in code page 437"},
      {"12/25 | x | \xE2\x98\x83.ANS", "screen file: the character U+2603"},
      {"12/25 | \"open | x", "closing"},
      {"12/25 | \"bad \\q\" | x", "escape"},
      {"12/25 | x | x | loud", "unknown flag"},
      {"12/25 | x | x | type 3", "cannot be set"},
      {"12/25 | x | x | month 3", "the rule sets it"},
      {"default | x | x | month 3", "record count"},
      {"12/25 | x | x | off on", "twice"},
      {"raw | x | x | state 40000", "needs a number"},
      {"raw | x | x | state", "needs a number"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_NE(std::string::npos, ErrorOf(c.line).find(c.expected)) << ErrorOf(c.line);
  }
}

TEST(ParseRuleLine, Utf8TextBecomesCodePage437) {
  struct Case {
    const char* line;
    std::string name;  // as stored, before the padding
  };
  const Case kCases[] = {
      {"12/25 | F\xC3\xAAte nationale | X.ANS", "F\x88te nationale"},
      {"12/25 | \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Box | X.ANS", "\xC9\xCD\xBB Box"},
      {"12/25 | \"Caf\xC3\xA9 \\\"Z\\\"\" | X.ANS", "Caf\x82 \"Z\""},
      // A quoted byte that is not UTF-8 keeps its code page 437 meaning.
      {"12/25 | \"F\x88te\" | X.ANS", "F\x88te"},
      // An escape is a byte, never UTF-8.
      {"12/25 | \"\\xC3\\xA9\" | X.ANS", "\xC3\xA9"},
      {"12/25 | \xCE\xB1\xCF\x80\xC2\xB0 | X.ANS", "\xE0\xE3\xF8"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Field(c.name, kNameWidth), Parsed(c.line).record.name);
  }
  EXPECT_EQ(Field("\x9A.ANS", kScreenFileWidth),
            Parsed("1/1 | x | \xC3\x9C.ANS").record.screen_file);
}

TEST(ParseRuleFile, ACharacterCodePage437LacksIsAnErrorOfItsLine) {
  const RuleFile file =
      ParseRuleFile("12/25 | No\xC3\xABl | XMAS.ANS\n12/26 | Boxing \xF0\x9F\xA5\x8A | B.ANS\n");
  ASSERT_EQ(1u, file.lines.size());
  ASSERT_EQ(1u, file.errors.size());
  EXPECT_EQ(2, file.errors[0].line);
  EXPECT_NE(std::string::npos, file.errors[0].message.find("U+1F94A \xF0\x9F\xA5\x8A"))
      << file.errors[0].message;
}

TEST(ParseRuleFile, ReportsEachBadLineByNumberAndKeepsTheRest) {
  const RuleFile file = ParseRuleFile(
      "# holidays\r\n"
      "\n"
      "12/25 | Christmas | XMAS.ANS\r\n"
      "12/32 | Bad | BAD.ANS\n"
      "   # an indented comment\n"
      "pool | Welcome | W.ANS\n"
      "nonsense\n");
  ASSERT_EQ(2u, file.lines.size());
  EXPECT_EQ(3, file.lines[0].line_number);
  EXPECT_EQ(6, file.lines[1].line_number);
  ASSERT_EQ(2u, file.errors.size());
  EXPECT_EQ(4, file.errors[0].line);
  EXPECT_EQ(7, file.errors[1].line);
}

TEST(FormatRuleLine, PlainFormsReadAsPeopleWriteThem) {
  struct Case {
    HolidayRecord record;
    RuleKind kind;
    int feast;
    const char* line;
  };
  const Case kCases[] = {
      {MakeRecord("Christmas", "XMAS.ANS", 1, 12, 25), RuleKind::kFixedDate, 0,
       "12/25 | Christmas | XMAS.ANS"},
      {MakeRecord("NY", "NY.ANS", 1, 12, 31, 1, 0, 1), RuleKind::kFixedDate, 0,
       "12/31 +1 | NY | NY.ANS | off"},
      {MakeRecord("Thanks", "T.ANS", 2, 11, 7, 4, 1), RuleKind::kWeekdayInMonth, 0,
       "4th Thursday of November +1 | Thanks | T.ANS"},
      {MakeRecord("Mem", "M.ANS", 2, 5, 4, 5), RuleKind::kWeekdayInMonth, 0,
       "last Monday of May | Mem | M.ANS"},
      {MakeRecord("Easter", "E.ANS", 3), RuleKind::kFeast, 7, "Easter | Easter | E.ANS"},
      {MakeRecord("W", "W.ANS", 4, 0, 0, 0, 0, 5), RuleKind::kPool, 0,
       "pool | W | W.ANS | state 5"},
      {MakeRecord("W", "W.ANS", 0, 40), RuleKind::kDefault, 0, "default | W | W.ANS"},
      {MakeRecord("", "", 0, 0, 0, 0, 0, 1), RuleKind::kUnused, 0, "unused |  | "},
      {MakeRecord("F\x88te \xCD\xCD", "F\x88TE.ANS", 1, 7, 14), RuleKind::kFixedDate, 0,
       "07/14 | F\xC3\xAAte \xE2\x95\x90\xE2\x95\x90 | F\xC3\xAATE.ANS"},
      {MakeRecord("\x01\xFF|\x82", "X.ANS", 1, 7, 14), RuleKind::kFixedDate, 0,
       "07/14 | \"\\x01\\xFF|\xC3\xA9\" | X.ANS"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.line, FormatRuleLine(c.record, c.kind, c.feast));
  }
}

// Any record written by FormatRuleLine reads back as the same bytes.
TEST(FormatRuleLine, EveryRecordReadsBack) {
  std::mt19937 random(7);
  const RuleKind kKinds[] = {RuleKind::kDefault, RuleKind::kFixedDate, RuleKind::kWeekdayInMonth,
                             RuleKind::kFeast,   RuleKind::kFriday13,  RuleKind::kLateApril,
                             RuleKind::kPool,    RuleKind::kUnused,    RuleKind::kRaw};
  for (int round = 0; round < 3000; ++round) {
    HolidayRecord record;
    for (char& ch : record.name) {
      ch = static_cast<char>(random() % 4 == 0 ? random() % 256 : 'a' + random() % 26);
    }
    for (char& ch : record.screen_file) {
      ch = static_cast<char>(random() % 3 == 0 ? ' ' : random() % 256);
    }
    auto word = [&random]() {
      return static_cast<std::int16_t>(random() % 3 == 0 ? random() % 65536 : random() % 14);
    };
    record.unread = static_cast<std::uint16_t>(random() % 2 ? 0 : random() % 65536);
    record.state = static_cast<std::int16_t>(random() % 2 ? 0 : word());
    record.month = word();
    record.day_or_weekday = word();
    record.offset_or_week = word();
    record.weekday_offset = word();
    const RuleKind kind = kKinds[random() % 9];
    int feast = 0;
    switch (kind) {
      case RuleKind::kFixedDate:
        record.rule_type = 1;
        break;
      case RuleKind::kWeekdayInMonth:
        record.rule_type = 2;
        break;
      case RuleKind::kFeast:
        feast = 1 + static_cast<int>(random() % 14);
        [[fallthrough]];
      case RuleKind::kFriday13:
      case RuleKind::kLateApril:
        record.rule_type = 3;
        break;
      case RuleKind::kPool:
        record.rule_type = 4;
        break;
      case RuleKind::kUnused:
        record.rule_type = 0;
        break;
      default:
        record.rule_type = word();
        break;
    }
    const std::string line = FormatRuleLine(record, kind, feast);
    SCOPED_TRACE(line);
    std::string error;
    std::optional<RuleLine> back = ParseRuleLine(line, 1, &error);
    ASSERT_TRUE(back.has_value()) << error;
    const bool positional = kind == RuleKind::kDefault || kind == RuleKind::kFriday13 ||
                            kind == RuleKind::kLateApril || kind == RuleKind::kFeast;
    if (positional) {
      EXPECT_EQ(kind, back->kind);
      EXPECT_EQ(feast, back->feast);
    }
    EXPECT_EQ(record.name, back->record.name);
    EXPECT_EQ(record.screen_file, back->record.screen_file);
    EXPECT_EQ(record.unread, back->record.unread);
    EXPECT_EQ(record.state, back->record.state);
    EXPECT_EQ(record.rule_type, back->record.rule_type);
    if (kind != RuleKind::kDefault) {
      EXPECT_EQ(record.month, back->record.month);
    }
    EXPECT_EQ(record.day_or_weekday, back->record.day_or_weekday);
    EXPECT_EQ(record.offset_or_week, back->record.offset_or_week);
    EXPECT_EQ(record.weekday_offset, back->record.weekday_offset);
  }
}

// The parser takes any bytes; what it cannot read it reports.
TEST(ParseRuleFile, SurvivesArbitraryBytes) {
  std::mt19937 random(11);
  const std::string kPieces[] = {"|",
                                 "\"",
                                 "\\",
                                 "\\x",
                                 "12/25",
                                 " +1",
                                 "raw",
                                 "type",
                                 " ",
                                 "\n",
                                 "\r",
                                 "#",
                                 "last",
                                 "Monday",
                                 "of",
                                 "May",
                                 "0x",
                                 "-",
                                 std::string(1, '\0'),
                                 "\xFF",
                                 "state 99999"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int pieces = static_cast<int>(random() % 40);
    for (int i = 0; i < pieces; ++i) {
      text += random() % 3 == 0 ? std::string(1, static_cast<char>(random() % 256))
                                : kPieces[random() % std::size(kPieces)];
    }
    const RuleFile file = ParseRuleFile(text);
    for (const Diagnostic& error : file.errors) {
      EXPECT_GE(error.line, 1);
      EXPECT_FALSE(error.message.empty());
    }
  }
}

}  // namespace
}  // namespace feston
