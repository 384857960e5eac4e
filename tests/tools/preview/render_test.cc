#include "preview/render.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "fakes/terminal_emulator.h"
#include "platform/cp437.h"

namespace feston {
namespace {

// The SGR codes of the palette, written out as a terminal user knows them.
constexpr int kForegroundSgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
constexpr int kBackgroundSgr[16] = {40,  44,  42,  46,  41,  45,  43,  47,
                                    100, 104, 102, 106, 101, 105, 103, 107};

std::string SampleScreen(const char* name) {
  std::ifstream in(std::string(FESTON_SOURCE_DIR) + "/examples/board/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_FALSE(bytes.str().empty()) << name;
  return bytes.str();
}

// Art with every colour pair the palette has, iCE backgrounds included,
// line and block characters, and a row filled to the last column.
std::string ColourChart() {
  std::string art = "\x1b[2J";
  for (int bg = 0; bg < 8; ++bg) {
    for (int blink = 0; blink < 2; ++blink) {
      art += "\x1b[0;" + std::to_string(40 + bg) + (blink ? ";5" : "") + "m";
      for (int fg = 0; fg < 16; ++fg) {
        art += "\x1b[" + std::string(fg >= 8 ? "1;" : "22;") + std::to_string(30 + fg % 8) + "m";
        art += "\xdb\xb1 ";
      }
      art += "\x1b[0m\r\n";
    }
  }
  art += "\x1b[1;33;41m" + std::string(80, '\xcd') + "\x1b[0m";
  art += "\x1a";
  std::string sauce = "SAUCE00" + std::string(83, ' ') + std::string(4, '\0') + "\x01\x01";
  sauce += std::string(9, '\0');
  sauce += '\x01';
  sauce += std::string(22, '\0');
  return art + sauce;
}

// Writes the terminal form of `screen` to a pseudo-terminal (whose line
// discipline turns LF into CR LF, as a real one does), plays what comes out
// through the emulator and compares it with the cells, one by one.
void ExpectTerminalShowsCells(const ArtScreen& screen) {
  ASSERT_GT(screen.Height(), 0);
  const std::string stream = ArtForTerminal(screen, false);
  Pty pty;
  ASSERT_EQ(static_cast<ssize_t>(stream.size()), write(pty.slave, stream.data(), stream.size()));
  const Emulator terminal(pty.Output(), screen.Height() + 1);
  int mismatches = 0;
  for (int row = 1; row <= screen.Height(); ++row) {
    for (int column = 1; column <= kArtColumns; ++column) {
      const ArtCell& cell = screen.At(row, column);
      const Emulator::Shown& shown = terminal.At(row, column);
      bool same = shown.ch == Cp437ToUnicode(cell.ch);
      if (cell.ch == ' ' && cell.bg == 0) {
        // A blank on black may be left to the terminal's own background.
        same = same && (shown.bg == 40 || shown.bg == 49);
      } else {
        same = same && shown.fg == kForegroundSgr[cell.fg] && shown.bg == kBackgroundSgr[cell.bg];
      }
      if (!same && ++mismatches <= 5) {
        ADD_FAILURE() << "row " << row << " column " << column << ": terminal shows U+" << std::hex
                      << static_cast<int>(shown.ch) << std::dec << " in " << shown.fg << ";"
                      << shown.bg << ", the art has byte " << static_cast<int>(cell.ch) << " in "
                      << static_cast<int>(cell.fg) << "," << static_cast<int>(cell.bg);
      }
    }
  }
}

TEST(ArtForTerminal, TheTerminalShowsEveryCell) {
  for (const char* name : {"screens/XMAS.ANS", "screens/WELCOME.ANS", "packed/JULY4.ANS"}) {
    SCOPED_TRACE(name);
    ExpectTerminalShowsCells(InterpretAnsi(SampleScreen(name)));
  }
  SCOPED_TRACE("colour chart");
  const ArtScreen chart = InterpretAnsi(ColourChart());
  ASSERT_TRUE(chart.ice_colours);
  EXPECT_EQ(12, chart.At(4, 1).bg) << "blink on red is bright red";
  ExpectTerminalShowsCells(chart);
}

TEST(ArtForTerminal, SgrColoursOnly) {
  const std::string stream =
      ArtForTerminal(InterpretAnsi("\x1b[5;10H\x1b[1;32mgreen\x1b[2J\x1b[31mred\r\n\r\nx"), false);
  EXPECT_EQ("\x1b[91;40mred\x1b[0m\n\n\x1b[91;40mx\x1b[0m\n", stream);
  for (std::size_t at = stream.find('\x1b'); at != std::string::npos;
       at = stream.find('\x1b', at + 1)) {
    const std::size_t end = stream.find('m', at);
    ASSERT_NE(std::string::npos, end);
    EXPECT_EQ(std::string::npos,
              stream.substr(at + 2, end - at - 2).find_first_not_of("0123456789;"))
        << "only SGR sequences: " << stream.substr(at, end - at + 1);
  }
}

TEST(ArtForTerminal, Cp437TerminalGetsTheBytes) {
  EXPECT_EQ("\x1b[37;40m\xc9\xcd?\x1b[0m\n", ArtForTerminal(InterpretAnsi("\xc9\xcd\x03"), true));
}

TEST(ArtAsText, PlainUtf8WithoutTrailingBlanks) {
  const ArtScreen screen = InterpretAnsi("\x1b[44m\xc9\xcd\xbb   \x1b[0m   \r\n\r\n\x03\xdb\xb0");
  EXPECT_EQ("\u2554\u2550\u2557\n\n\u2665\u2588\u2591\n", ArtAsText(screen));
  EXPECT_EQ("", ArtAsText(InterpretAnsi("\x1b[2J")));
}

TEST(ArtAsHtml, StandalonePageOfTheCells) {
  const std::string page = ArtAsHtml({{"A&B<1>.ANS", InterpretAnsi("\x1b[1;31;44m<\xdb&")}}, "A&B");
  EXPECT_EQ(0u, page.find("<!DOCTYPE html>"));
  EXPECT_NE(std::string::npos, page.find("<meta charset=\"utf-8\">"));
  EXPECT_NE(std::string::npos, page.find("<title>A&amp;B</title>"));
  EXPECT_NE(std::string::npos, page.find("<span class=\"f12 b1\">&lt;\u2588&amp;</span>"));
  EXPECT_NE(std::string::npos, page.find(".b1 { background: #0000AA; }"));
  EXPECT_NE(std::string::npos, page.find(".f14 { color: #FFFF55; }"));
  EXPECT_NE(std::string::npos, page.find("monospace"));
  // Nothing from outside: no links, scripts or remote fonts.
  for (const char* outside : {"http", "<link", "<script", "url("}) {
    EXPECT_EQ(std::string::npos, page.find(outside)) << outside;
  }
}

}  // namespace
}  // namespace feston
