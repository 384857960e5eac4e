// The cells of a screen file written out: for a terminal with SGR colours, as plain UTF-8 text, and
// as a standalone HTML page. Tested by tests/tools/preview/render_test.cc and
// tests/e2e/test_preview.py.
#include "preview/render.h"

#include <cstdint>
#include <string_view>

#include "platform/cp437.h"

namespace feston {

namespace {

// SGR's colour numbers in palette order: SGR runs black, red, green,
// yellow, blue, magenta, cyan, white.
constexpr int kSgrOfPalette[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

bool IsBlank(const ArtCell& cell) {
  return cell.ch == ' ' && cell.bg == 0;
}

// The cells of a row that are shown: up to the last one that is not a blank
// on black.
std::size_t ShownWidth(const ArtRow& row) {
  std::size_t width = row.size();
  while (width > 0 && IsBlank(row[width - 1])) {
    --width;
  }
  return width;
}

void AppendColourSgr(std::string& out, int fg, int bg) {
  const int fg_code = (fg < 8 ? 30 : 90) + kSgrOfPalette[fg & 7];
  const int bg_code = (bg < 8 ? 40 : 100) + kSgrOfPalette[bg & 7];
  out += "\x1b[";
  out += std::to_string(fg_code);
  out += ';';
  out += std::to_string(bg_code);
  out += 'm';
}

void AppendEscapedText(std::string& out, std::string_view utf8) {
  for (const char ch : utf8) {
    if (ch == '&') {
      out += "&amp;";
    } else if (ch == '<') {
      out += "&lt;";
    } else if (ch == '>') {
      out += "&gt;";
    } else if (ch == '"') {
      out += "&quot;";
    } else {
      out += ch;
    }
  }
}

// A cell's glyph for HTML: the three characters with a meaning there escaped.
void AppendEscapedHtml(std::string& out, std::uint8_t ch) {
  const char ascii = static_cast<char>(ch);
  if (ascii == '&' || ascii == '<' || ascii == '>') {
    AppendEscapedText(out, std::string_view(&ascii, 1));
  } else {
    AppendCp437AsUtf8(out, ch);
  }
}

void AppendHtmlRow(std::string& out, const ArtRow& row) {
  out += "<div class=\"r\">";
  const std::size_t width = ShownWidth(row);
  std::size_t column = 0;
  while (column < width) {
    // One span for each run of cells in the same colours.
    const ArtCell& first = row[column];
    out += "<span class=\"f";
    out += std::to_string(first.fg);
    out += " b";
    out += std::to_string(first.bg);
    out += "\">";
    while (column < width && row[column].fg == first.fg && row[column].bg == first.bg) {
      AppendEscapedHtml(out, row[column].ch);
      ++column;
    }
    out += "</span>";
  }
  out += "</div>\n";
}

}  // namespace

const char* PaletteColour(int index) {
  return kPalette[index & 15];
}

std::string ArtForTerminal(const ArtScreen& screen, bool cp437) {
  std::string out;
  for (const ArtRow& row : screen.rows) {
    const std::size_t width = ShownWidth(row);
    int fg = -1;
    int bg = -1;
    for (std::size_t column = 0; column < width; ++column) {
      const ArtCell& cell = row[column];
      if (cell.fg != fg || cell.bg != bg) {
        AppendColourSgr(out, cell.fg, cell.bg);
        fg = cell.fg;
        bg = cell.bg;
      }
      if (!cp437) {
        AppendCp437AsUtf8(out, cell.ch);
      } else if (cell.ch < 0x20 || cell.ch == 0x7F) {
        // A CP437 terminal would take these bytes as control characters.
        out += '?';
      } else {
        out += static_cast<char>(cell.ch);
      }
    }
    // Back to the terminal's own colours before the line feed, so that no
    // background runs on to the right edge.
    if (fg >= 0) {
      out += "\x1b[0m";
    }
    out += '\n';
  }
  return out;
}

std::string ArtAsText(const ArtScreen& screen) {
  std::string out;
  for (const ArtRow& row : screen.rows) {
    std::size_t width = row.size();
    while (width > 0 && row[width - 1].ch == ' ') {
      --width;
    }
    for (std::size_t column = 0; column < width; ++column) {
      AppendCp437AsUtf8(out, row[column].ch);
    }
    out += '\n';
  }
  return out;
}

std::string ArtAsHtml(const std::vector<NamedArt>& screens, const std::string& title) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendEscapedText(out, title);
  // Each row is exactly one line high and each cell one character wide
  // (80ch), so that backgrounds meet. DejaVu Sans Mono advances 0.602 em: at
  // 16.61px a cell is 10 pixels wide, and block characters meet without a
  // seam; a line of 19 pixels is no taller than they are, so rows join too.
  out +=
      "</title>\n<style>\n"
      "body { background: #222222; color: #AAAAAA; margin: 16px;"
      " font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", \"Noto Sans Mono\","
      " \"Courier New\", monospace; }\n"
      "h1 { font-size: 16px; font-weight: normal; margin: 16px 0 8px 0; }\n"
      ".screen { width: 80ch; background: #000000; font-size: 16.61px; line-height: 19px;"
      " margin: 0 0 16px 0; }\n"
      ".r { height: 19px; white-space: pre; overflow: hidden; }\n"
      ".r span { display: inline-block; height: 19px; vertical-align: top; }\n";
  for (int i = 0; i < 16; ++i) {
    out += ".f" + std::to_string(i) + " { color: " + kPalette[i] + "; }\n";
    out += ".b" + std::to_string(i) + " { background: " + kPalette[i] + "; }\n";
  }
  out += "</style>\n</head>\n<body>\n";
  for (const NamedArt& art : screens) {
    if (screens.size() > 1) {
      out += "<h1>";
      AppendEscapedText(out, art.name);
      out += "</h1>\n";
    }
    out += "<div class=\"screen\">\n";
    for (const ArtRow& row : art.screen.rows) {
      AppendHtmlRow(out, row);
    }
    out += "</div>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace feston
