// Fuzzes the ANSI-BBS interpreter behind feston-dat show: any bytes give a
// screen no taller than the row limit or than the file could make, with
// colours inside the palette, and every way of writing it out works.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "preview/ansi_screen.h"
#include "preview/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const feston::ArtScreen screen = feston::InterpretAnsi(bytes);
  FUZZ_CHECK(screen.Height() <= feston::kArtRowLimit);
  // Each row past the terminal's height costs at least one byte (a line feed,
  // a tab or a character that wraps).
  FUZZ_CHECK(screen.Height() <= static_cast<int>(size) + feston::kArtTerminalRows);
  for (const feston::ArtRow& row : screen.rows) {
    for (const feston::ArtCell& cell : row) {
      FUZZ_CHECK(cell.fg < 16);
      FUZZ_CHECK(cell.bg < (screen.ice_colours ? 16 : 8));
    }
  }
  const std::string text = feston::ArtAsText(screen);
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    FUZZ_CHECK(byte >= 0x20 || byte == '\n');  // no control byte reaches a reader
  }
  feston::ArtForTerminal(screen, size % 2 == 0);
  feston::ArtAsHtml({{"fuzz", screen}}, "fuzz");
  return 0;
}
