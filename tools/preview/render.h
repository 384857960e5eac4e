// The cells of a screen file written out: for a terminal with SGR colours,
// as plain UTF-8 text, and as a standalone HTML page. Tested by
// tests/tools/preview/render_test.cc and tests/e2e/test_preview.py.
#pragma once

#include <string>
#include <vector>

#include "preview/ansi_screen.h"

namespace feston {

/// The rows with SGR colour sequences and no cursor movement, each ending in
/// "\x1b[0m" (when it set a colour) and a line feed; trailing blank cells
/// without a background are left out. Glyphs are UTF-8, or the CP437 bytes
/// themselves when `cp437` (with "?" for the control range).
std::string ArtForTerminal(const ArtScreen& screen, bool cp437);

/// The rows as UTF-8 text, trailing blanks trimmed, each with a line feed.
std::string ArtAsText(const ArtScreen& screen);

/// A screen with the name it is shown under.
struct NamedArt {
  std::string name;  // UTF-8
  ArtScreen screen;
};

/// A standalone HTML page (no outside resources) that shows each screen in
/// the 16 colours of the text palette, one cell of a monospace font to a
/// character, under a heading with its name when there is more than one.
std::string ArtAsHtml(const std::vector<NamedArt>& screens, const std::string& title);

/// The palette as "#RRGGBB", index 0 black to 15 white.
const char* PaletteColour(int index);

}  // namespace feston
