// Code page 437, the character set of the screen and the printer, and its
// conversion to UTF-8 for terminals and text output. Tested by
// tests/platform/cp437_test.cc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace feston {

/// The Unicode character a CP437 byte shows on screen. Bytes 1-31 and 127
/// are their display glyphs (a smiley, the arrows ...), never control
/// characters; NUL shows as a space.
char32_t Cp437ToUnicode(std::uint8_t byte);

/// Appends the UTF-8 form of one CP437 byte.
void AppendCp437AsUtf8(std::string& out, std::uint8_t byte);

/// The UTF-8 form of CP437 text.
std::string Cp437ToUtf8(std::string_view text);

/// Whether the character set of the locale (LC_CTYPE from the environment)
/// is CP437, so that a terminal takes the screen's bytes as they are.
bool LocaleCharsetIsCp437();

}  // namespace feston
