// Tests of how a field or a setting is read as a file name.
#include "base/file_name.h"

#include <gtest/gtest.h>

namespace feston {
namespace {

TEST(FieldName, EndsAtTheFirstNulAndDropsTheFillingSpaces) {
  struct Case {
    std::string field;
    std::string name;
    const char* why;
  };
  const Case kCases[] = {
      {"SUMMER.ANS  ", "SUMMER.ANS", "spaces fill the field"},
      {std::string("A.ANS\0B.ANS ", 12), "A.ANS", "a NUL ends the name"},
      {std::string("A B \0  ", 7), "A B", "spaces before the NUL go too"},
      {" LEAD.ANS", " LEAD.ANS", "leading spaces stay"},
      {"TAB.ANS\t", "TAB.ANS\t", "only spaces are filling"},
      {std::string("\0", 1), "", "an empty field"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.name, FieldName(c.field));
  }
}

TEST(IsPlainFileName, RefusesWhatCouldLeaveTheDirectory) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case kCases[] = {
      {"SUMMER.ANS", true}, {"A B.ANS", true}, {"\x80.ANS", true}, {".", false},
      {"..", false},        {"...", true},     {"..\\X", false},   {"../X", false},
      {"C:X", false},       {"*.ANS", false},  {"?.ANS", false},   {"A\x1B.ANS", false},
      {"A\x7F", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.plain, IsPlainFileName(c.name));
  }
}

TEST(NameExtension, LastFourCharactersInCapitals) {
  EXPECT_EQ(".ANS", NameExtension("summer.ans"));
  EXPECT_EQ("R.AN", NameExtension("WINTER.AN"));
  EXPECT_EQ("ABC", NameExtension("abc"));
  EXPECT_EQ("", NameExtension(""));
}

}  // namespace
}  // namespace feston
