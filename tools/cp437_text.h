// Text that people read and write is UTF-8; the database holds code page 437.
// The conversion between the two for rule files and the terminal, and how a
// byte that is no character is written. Tested by tests/tools/cp437_text_test.cc.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace feston {

/// One character of UTF-8 text.
struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 0;  // the bytes it takes; 0 when they are not UTF-8
};

/// The UTF-8 character that begins at `text[at]`. Overlong forms, surrogates
/// and values past U+10FFFF are not UTF-8.
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);

/// Whether `text` holds a UTF-8 character of two or more bytes.
bool HoldsUtf8(std::string_view text);

/// The code page 437 byte that shows `code`, or -1 when it has none. ASCII
/// maps to itself; U+00A0 (no-break space) is 0xFF and the symbols of the
/// control range (U+263A and so on) are their bytes 0x01 to 0x1F.
int UnicodeToCp437(char32_t code);

/// How a message names a character: "U+00E9 é".
std::string CharacterName(char32_t code);

/// Whether a byte is written as its own character rather than as \xNN:
/// 0x20 to 0x7E, and 0x80 to 0xFE (letters, signs, box drawing). Control
/// bytes, 0x7F and 0xFF (a no-break space, which looks like a blank) are not.
bool IsPrintableCp437(unsigned char byte);

/// Appends `byte` as UTF-8 when it is printable, else as \xNN.
void AppendShown(std::string& out, unsigned char byte);

/// Reads the character at `text[*at]`, whose first byte is 0x80 or above,
/// appends its code page 437 byte to `out` and moves `*at` past it. A byte
/// that does not begin a UTF-8 character is appended as it is when
/// `keep_stray_bytes`; otherwise, and for a character code page 437 lacks,
/// `error` says why and nothing is appended.
bool TakeCp437Character(std::string_view text, std::size_t* at, bool keep_stray_bytes,
                        std::string* out, std::string* error);

/// A path as it is shown: with "/" where the program writes "\".
std::string SlashPath(std::string_view path);

}  // namespace feston
