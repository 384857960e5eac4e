// Tests of the fixed-width text field.
#include "base/fixed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace feston {
namespace {

using Field8 = FixedText<8>;

TEST(FixedText, NeverAssignedHoldsNulsAtFullWidth) {
  const Field8 field;
  EXPECT_EQ(8u, field.size());
  EXPECT_EQ(std::string(8, '\0'), field);
  EXPECT_EQ('\0', field.front());
}

TEST(FixedText, AssignmentKeepsEveryByteUpToTheWidth) {
  struct Case {
    std::string text;
    std::string kept;
    const char* why;
  };
  const Case kCases[] = {
      {"", "", "empty"},
      {"ABC", "ABC", "shorter: the length is the text's"},
      {"ABC     ", "ABC     ", "trailing spaces stay"},
      {std::string("A\0B", 3), std::string("A\0B", 3), "an inner NUL stays"},
      {"12345678", "12345678", "exactly the width"},
      {"123456789AB", "12345678", "longer: cut at the width"},
      {"\xFB\xB0\xDB", "\xFB\xB0\xDB", "code page 437 bytes"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    Field8 field;
    field = c.text;
    EXPECT_EQ(c.kept, std::string_view(field));
    EXPECT_EQ(c.kept.size(), field.size());
    // The bytes past the text are NUL, so whole fields compare alike.
    for (std::size_t i = field.size(); i < 8; ++i) {
      EXPECT_EQ('\0', field.bytes[i]);
    }
  }
}

TEST(FixedText, ComparesWholeFields) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
    const char* why;
  };
  const Case kCases[] = {
      {"ABC", "ABC", true, "same text"},
      {"ABC", "ABC ", false, "a trailing space counts"},
      {"ABC", std::string("ABC\0", 4), false, "a trailing NUL counts"},
      {"abc", "ABC", false, "letter case counts"},
      {"", "", true, "both empty"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const Field8 a = c.a;
    const Field8 b = c.b;
    EXPECT_EQ(c.equal, a == b);
    EXPECT_EQ(c.equal, a == c.b);
    EXPECT_EQ(c.equal, c.b == a);
  }
  // Text longer than the field never equals it, though its first bytes do.
  EXPECT_FALSE(Field8("12345678") == std::string("123456789"));
}

TEST(FixedText, TakesAViewOfItself) {
  Field8 field = "ABCDEFGH";
  field = std::string_view(field).substr(2);
  EXPECT_EQ("CDEFGH", field);
}

TEST(FixedText, JoinsWithStrings) {
  const Field8 field = "X.ANS";
  EXPECT_EQ("C:\\X.ANS", std::string("C:\\") + field);
  EXPECT_EQ("X.ANS C:\\", field + " C:\\");
}

}  // namespace
}  // namespace feston
