// Text that people read and write is UTF-8; the database holds code page 437. Tested by
// tests/tools/cp437_text_test.cc.
#include "cp437_text.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace feston {

namespace {

struct ReverseTable {
  // Every glyph of the bytes 0x80 to 0xFF and of the control range, with its byte.
  std::array<char32_t, 256> glyphs{};
  ReverseTable() {
    for (int byte = 0; byte < 256; ++byte) {
      glyphs[static_cast<std::size_t>(byte)] = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    }
  }
};

std::string Hex(unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  return hex;
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    return {lead, 1};
  }
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      return {};
    }
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {};
  }
  return {code, length};
}

bool HoldsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80 && DecodeUtf8(text, at).length > 1) {
      return true;
    }
  }
  return false;
}

int UnicodeToCp437(char32_t code) {
  if (code < 0x80) {
    return static_cast<int>(code);
  }
  static const ReverseTable kTable;
  // Byte 0 shows as a blank too, but a blank is 0x20; so the search starts at 1.
  for (int byte = 1; byte < 256; ++byte) {
    if (kTable.glyphs[static_cast<std::size_t>(byte)] == code && (byte < 0x20 || byte >= 0x7F)) {
      return byte;
    }
  }
  return -1;
}

std::string CharacterName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(code));
  std::string out = name;
  if (code < 0x20 || code == 0x7F) {
    return out + "(a control character)";
  }
  // The character itself, in UTF-8.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

bool IsPrintableCp437(unsigned char byte) {
  return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

void AppendShown(std::string& out, unsigned char byte) {
  if (!IsPrintableCp437(byte)) {
    out += Hex(byte);
  } else if (byte < 0x80) {
    out += static_cast<char>(byte);
  } else {
    AppendCp437AsUtf8(out, byte);
  }
}

bool TakeCp437Character(std::string_view text, std::size_t* at, bool keep_stray_bytes,
                        std::string* out, std::string* error) {
  const Utf8Char ch = DecodeUtf8(text, *at);
  const auto lead = static_cast<unsigned char>(text[*at]);
  if (ch.length == 0) {
    if (!keep_stray_bytes) {
      *error = "the byte " + Hex(lead) +
               " is not UTF-8: save the file as UTF-8, or write the code page 437 byte as " +
               Hex(lead) + " in a quoted field";
      return false;
    }
    *out += static_cast<char>(lead);
    ++*at;
    return true;
  }
  const int byte = UnicodeToCp437(ch.code);
  if (byte < 0) {
    *error = "the character " + CharacterName(ch.code) +
             " is not in code page 437, the character set of the database";
    return false;
  }
  *out += static_cast<char>(byte);
  *at += ch.length;
  return true;
}

std::string SlashPath(std::string_view path) {
  std::string out(path);
  for (char& ch : out) {
    if (ch == '\\') {
      ch = '/';
    }
  }
  return out;
}

}  // namespace feston
