#include "preview/ics.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace feston {
namespace {

std::vector<std::string> PhysicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(text.size(), start) << "the text ends in CR LF";
  return lines;
}

std::string Unfolded(const std::string& text) {
  std::string out;
  for (const std::string& line : PhysicalLines(text)) {
    if (!line.empty() && line[0] == ' ') {
      out += line.substr(1);
    } else {
      if (!out.empty()) {
        out += '\n';
      }
      out += line;
    }
  }
  return out;
}

TEST(FoldedLine, FoldsAt75OctetsAndNeverInsideACharacter) {
  struct Case {
    std::string line;
    const char* why;
  };
  std::string box;
  for (int i = 0; i < 30; ++i) {
    box += "\u2550";  // three octets each
  }
  const Case kCases[] = {
      {"SUMMARY:short", "short lines stay whole"},
      {std::string(75, 'x'), "75 octets is not folded"},
      {std::string(76, 'x'), "76 octets is"},
      {std::string(300, 'y'), "several continuations"},
      {"SUMMARY:" + box, "three-octet characters"},
      {"SUMMARY:a" + box + "\u00e9\u00e9\u00e9", "a shift of one octet, and two-octet ones"},
      {"SUMMARY:ab" + box + "\u00e9", "a shift of two"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::string folded = FoldedLine(c.line);
    const std::vector<std::string> lines = PhysicalLines(folded);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 75u) << lines[i];
      EXPECT_EQ(i > 0, !lines[i].empty() && lines[i][0] == ' ');
      // A line never begins or ends inside a UTF-8 sequence.
      const std::string body = i > 0 ? lines[i].substr(1) : lines[i];
      ASSERT_FALSE(body.empty());
      EXPECT_NE(0x80, static_cast<unsigned char>(body.front()) & 0xC0);
      const auto last = static_cast<unsigned char>(body.back());
      EXPECT_TRUE(last < 0x80 || (last & 0xC0) == 0x80) << "ends with a lead byte";
    }
    EXPECT_EQ(c.line, Unfolded(folded));
    EXPECT_EQ(c.line.size() <= 75, lines.size() == 1);
  }
}

TEST(IcsText, EscapesWhatTextValuesMust) {
  EXPECT_EQ("a\\, b\\; c\\\\d\\ne", IcsText("a, b; c\\d\ne"));
  EXPECT_EQ("plain", IcsText("plain"));
}

TEST(HolidayUid, StableForTheSameHolidayAndDate) {
  const IcsHoliday christmas{2026, 12, 25, "Christmas Day                 ", "XMAS.ANS    "};
  const IcsHoliday trimmed{2026, 12, 25, "Christmas Day", "XMAS.ANS"};
  const IcsHoliday next_year{2027, 12, 25, christmas.name, christmas.screen_file};
  const IcsHoliday other_screen{2026, 12, 25, christmas.name, "TREE.ANS    "};
  EXPECT_EQ(HolidayUid(christmas, 1), HolidayUid(trimmed, 1)) << "padding does not count";
  EXPECT_EQ("20261225-", HolidayUid(christmas, 1).substr(0, 9));
  EXPECT_EQ("@feston-dat", HolidayUid(christmas, 1).substr(HolidayUid(christmas, 1).size() - 11));
  const std::set<std::string> uids = {HolidayUid(christmas, 1), HolidayUid(christmas, 2),
                                      HolidayUid(next_year, 1), HolidayUid(other_screen, 1)};
  EXPECT_EQ(4u, uids.size());
}

TEST(HolidayCalendar, OneAllDayEventPerHoliday) {
  const std::vector<IcsHoliday> holidays = {
      {2026, 12, 31, "New Year's Eve                ", "NYE.ASC     "},
      {2026, 12, 25, "Caf\x82, bar; and \\ more          ", "XMAS.ANS    "},
      {2026, 12, 25, "Caf\x82, bar; and \\ more          ", "XMAS.ANS    "},
  };
  const std::string text = HolidayCalendar(holidays, 1798761600);  // 2027-01-01 00:00:00 UTC
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_EQ('\r', text[at - 1]) << "a bare line feed at " << at;
  }
  const std::string lines = Unfolded(text);
  EXPECT_EQ(0u, lines.find("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:"));
  EXPECT_NE(std::string::npos, lines.find("DTSTAMP:20270101T000000Z\n"
                                          "DTSTART;VALUE=DATE:20261225\n"
                                          "DTEND;VALUE=DATE:20261226\n"
                                          "SUMMARY:Caf\u00e9\\, bar\\; and \\\\ more\n"
                                          "DESCRIPTION:Screen: XMAS.ANS\n"));
  EXPECT_NE(std::string::npos, lines.find("DTEND;VALUE=DATE:20270101\n"))
      << "the last day of the year ends on the first of the next";
  // In date order; the two identical entries get UIDs of their own.
  EXPECT_LT(lines.find("20261225"), lines.find("20261231"));
  const std::string uid = HolidayUid(holidays[1], 1);
  EXPECT_NE(std::string::npos, lines.find("UID:" + uid + "\n"));
  EXPECT_NE(std::string::npos, lines.find("UID:" + HolidayUid(holidays[1], 2) + "\n"));
  EXPECT_EQ(lines.size() - 13, lines.rfind("END:VCALENDAR"));
  int events = 0;
  for (std::size_t at = lines.find("BEGIN:VEVENT"); at != std::string::npos;
       at = lines.find("BEGIN:VEVENT", at + 1)) {
    ++events;
  }
  EXPECT_EQ(3, events);
}

}  // namespace
}  // namespace feston
