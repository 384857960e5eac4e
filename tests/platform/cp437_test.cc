// Tests of the code page 437 table and its UTF-8 form.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace feston {
namespace {

TEST(Cp437ToUnicode, KnownGlyphs) {
  struct Case {
    int byte;
    char32_t code;
    const char* why;
  };
  static const Case kCases[] = {
      {0x00, U' ', "NUL shows blank"},
      {0x01, U'\u263A', "smiley"},
      {0x0D, U'\u266A', "carriage return's note"},
      {0x1B, U'\u2190', "escape's arrow"},
      {'A', U'A', "ASCII"},
      {0x7F, U'\u2302', "house"},
      {0x80, U'\u00C7', "C cedilla"},
      {0x9B, U'\u00A2', "cent, not CSI"},
      {0xB3, U'\u2502', "box vertical"},
      {0xC4, U'\u2500', "box horizontal"},
      {0xC9, U'\u2554', "double corner"},
      {0xE1, U'\u00DF', "sharp s"},
      {0xFB, U'\u221A', "the check mark of an entry that is on"},
      {0xFF, U'\u00A0', "no-break space"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.code, Cp437ToUnicode(static_cast<std::uint8_t>(c.byte)));
  }
}

TEST(Cp437ToUnicode, NoByteBecomesAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t code = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0)) << byte;
  }
}

TEST(Cp437ToUtf8, EncodesEachLength) {
  EXPECT_EQ("A \u00C7\u2500\u221A", Cp437ToUtf8(std::string("A\0\x80\xC4\xFB", 5)));
}

}  // namespace
}  // namespace feston
