#include "cp437_text.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace feston {
namespace {

TEST(UnicodeToCp437, EveryPrintableByteComesBackFromItsCharacter) {
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(byte, UnicodeToCp437(static_cast<char32_t>(byte)));
    } else {
      EXPECT_EQ(byte, UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte))));
    }
  }
  EXPECT_EQ(0x20, UnicodeToCp437(U' '));
  EXPECT_EQ(-1, UnicodeToCp437(U'€'));
  EXPECT_EQ(-1, UnicodeToCp437(U'\u00C0'));  // no capital A grave in code page 437
}

TEST(DecodeUtf8, TakesOnlyWellFormedCharacters) {
  struct Case {
    std::string text;
    char32_t code;
    std::size_t length;
  };
  const Case kCases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9", U'é', 2},
      {"\xE2\x95\x94", U'╔', 3},
      {"\xF0\x9F\x8E\x84", U'\U0001F384', 4},
      {"\xC3", 0, 0},              // cut short
      {"\x82", 0, 0},              // a continuation byte alone
      {"\xC0\xA9", 0, 0},          // overlong
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xC3(", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Utf8Char ch = DecodeUtf8(c.text, 0);
    EXPECT_EQ(c.length, ch.length);
    if (c.length > 0) {
      EXPECT_EQ(c.code, ch.code);
    }
  }
}

TEST(TakeCp437Character, ConvertsOrSaysWhyNot) {
  struct Case {
    std::string text;
    bool keep_stray_bytes;
    std::string out;       // the byte appended, when it works
    const char* expected;  // part of the error, else ""
  };
  const Case kCases[] = {
      {"\xC3\xA9", false, "\x82", ""},
      {"\xE2\x95\x90", false, "\xCD", ""},  // ═
      {"\xC2\xA0", false, "\xFF", ""},
      {"\xE2\x98\xBA", false, "\x01", ""},  // ☺
      {"\xE2\x82\xAC", false, "", "U+20AC \xE2\x82\xAC is not in code page 437"},
      {"\x82", false, "", "the byte \\x82 is not UTF-8"},
      {"\x82", true, "\x82", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::size_t at = 0;
    std::string out;
    std::string error;
    const bool taken = TakeCp437Character(c.text, &at, c.keep_stray_bytes, &out, &error);
    EXPECT_EQ(*c.expected == '\0', taken) << error;
    EXPECT_EQ(c.out, out);
    EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
    EXPECT_EQ(taken ? c.text.size() : 0u, at);
  }
}

TEST(AppendShown, PrintableBytesAsUtf8OthersAsEscapes) {
  std::string out;
  for (const unsigned char byte : {0x41, 0x82, 0xC9, 0x01, 0x7F, 0xFF, 0x00}) {
    AppendShown(out, byte);
  }
  EXPECT_EQ("A\xC3\xA9\xE2\x95\x94\\x01\\x7F\\xFF\\x00", out);
}

}  // namespace
}  // namespace feston
