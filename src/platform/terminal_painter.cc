// Draws the screen model on a terminal with ANSI sequences. Tested by
// tests/platform/terminal_console_test.cc and tests/e2e/test_terminal.py.
#include "platform/terminal_painter.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "platform/cp437.h"
#include "platform/terminal_io.h"

namespace feston {

namespace {

// The SGR colour numbers in palette order: the palette runs black, blue,
// green, cyan, red, magenta, brown, light grey; SGR runs black, red, green,
// yellow, blue, magenta, cyan, white.
constexpr int kSgrColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendSgr(std::string& out, int fg, int bg) {
  const int fg_code = fg < 8 ? 30 + kSgrColour[fg] : 90 + kSgrColour[fg - 8];
  out += "\x1b[";
  out += std::to_string(fg_code);
  out += ';';
  out += std::to_string(40 + kSgrColour[bg & 7]);
  out += 'm';
}

void AppendCursorTo(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

// Whether a cell shows anything on a terminal: a character, or a coloured background.
bool IsVisible(const Cell& cell) {
  return !(IsBlankCharacter(cell.ch) || cell.ch == 0xFF) || cell.bg != 0;
}

}  // namespace

void TerminalPainter::Changed(const ScreenModel& screen) {
  dirty_ = true;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_draw_ >= kDrawInterval) {
    Draw(screen);
  }
}

void TerminalPainter::DrawIfChanged(const ScreenModel& screen) {
  if (dirty_) {
    Draw(screen);
  }
}

void TerminalPainter::Forget(const ScreenModel& screen) {
  row_valid_.fill(false);
  cursor_row_ = 0;
  sgr_fg_ = -1;
  drawn_scrolls_ = screen.scroll_count();
  dirty_ = true;
}

void TerminalPainter::Finish(const ScreenModel& screen) {
  if (first_ && !dirty_) {
    return;  // the program never showed anything
  }
  Draw(screen);
  int lowest = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    const ScreenRow& cells = screen.Row(row);
    if (std::any_of(cells.begin(), cells.end(), IsVisible)) {
      lowest = row;
    }
  }
  // The shell prompt goes below everything drawn and below a cursor that
  // stands after text; a cursor at the start of a free line keeps its line.
  const int target = std::max(lowest + 1, screen.column() > 1 ? screen.row() + 1 : screen.row());
  std::string out = "\x1b[0m";
  const int line = target - top_ + 1;
  if (line <= height_) {
    AppendCursorTo(out, line, 1);
  } else {
    AppendCursorTo(out, height_, 1);
    out += "\r\n";
  }
  out += kResetAttributes;
  WriteAll(out_fd_, out);
}

void TerminalPainter::Draw(const ScreenModel& screen) {
  dirty_ = false;
  last_draw_ = std::chrono::steady_clock::now();
  int height = kScreenRows;
  int width = kScreenColumns;
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    height = std::min<int>(height, size.ws_row);
    width = std::min<int>(width, size.ws_col);
  }
  // A terminal shorter than the screen shows the rows around the cursor.
  const int top = std::clamp(screen.row() - height + 1, 1, kScreenRows - height + 1);

  // Autowrap is off while drawing, so writing the last column of a row
  // never scrolls the terminal.
  std::string out = "\x1b[?25l\x1b[?7l";
  const long scrolls = screen.scroll_count() - drawn_scrolls_;
  drawn_scrolls_ = screen.scroll_count();
  if (first_ || top != top_ || height != height_ || width != width_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    ForgetAll();
    first_ = false;
    NotePainted(out_fd_);
  } else if (scrolls > 0 && scrolls < height) {
    // Let the terminal move the rows up, then draw only the new ones.
    out += "\x1b[0m\x1b[1;";
    out += std::to_string(height);
    out += 'r';
    AppendCursorTo(out, height, 1);
    out.append(static_cast<std::size_t>(scrolls), '\n');
    out += "\x1b[r";
    sgr_fg_ = -1;
    cursor_row_ = 0;
    const int kept = kScreenRows - static_cast<int>(scrolls);
    for (int row = 0; row < kScreenRows; ++row) {
      if (row < kept) {
        drawn_[row] = drawn_[row + scrolls];
        row_valid_[row] = row_valid_[row + scrolls];
      } else {
        row_valid_[row] = false;
      }
    }
  } else if (scrolls > 0) {
    ForgetAll();
  }
  top_ = top;
  height_ = height;
  width_ = width;

  for (int row = top; row < top + height; ++row) {
    const ScreenRow& cells = screen.Row(row);
    ScreenRow& drawn = drawn_[row - 1];
    for (int column = 1; column <= width; ++column) {
      const Cell& cell = cells[column - 1];
      if (row_valid_[row - 1] && drawn[column - 1] == cell) {
        continue;
      }
      if (cursor_row_ != row || cursor_column_ != column) {
        AppendCursorTo(out, row - top + 1, column);
      }
      if (sgr_fg_ != cell.fg || sgr_bg_ != cell.bg) {
        AppendSgr(out, cell.fg, cell.bg);
        sgr_fg_ = cell.fg;
        sgr_bg_ = cell.bg;
      }
      AppendGlyph(out, cell.ch);
      drawn[column - 1] = cell;
      cursor_row_ = row;
      // At the right edge the terminal's cursor stays put.
      cursor_column_ = column < width ? column + 1 : 0;
    }
    row_valid_[row - 1] = true;
  }
  AppendCursorTo(out, screen.row() - top + 1, std::min(screen.column(), width));
  cursor_row_ = 0;
  out += "\x1b[?7h\x1b[?25h";
  WriteAll(out_fd_, out);
}

void TerminalPainter::ForgetAll() {
  row_valid_.fill(false);
  cursor_row_ = 0;
  sgr_fg_ = -1;
}

void TerminalPainter::AppendGlyph(std::string& out, std::uint8_t ch) const {
  if (!cp437_) {
    AppendCp437AsUtf8(out, ch);
  } else if (ch == 0) {
    out += ' ';
  } else if (ch < 0x20 || ch == 0x7F) {
    // A CP437 terminal would take these as control characters.
    out += '?';
  } else {
    out += static_cast<char>(ch);
  }
}

}  // namespace feston
