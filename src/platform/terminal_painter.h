// Draws the screen model on a terminal with ANSI sequences.
// Tested by tests/platform/terminal_console_test.cc and tests/e2e/test_terminal.py.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/screen_model.h"

namespace feston {

/// Draws a ScreenModel on the terminal `out_fd`. It remembers what the
/// terminal shows and sends only the cells that differ, uses the terminal's
/// own scrolling when the model scrolled, and draws at most every few dozen
/// milliseconds unless the program is about to wait for input or to end.
class TerminalPainter {
 public:
  /// `cp437`: the terminal takes code page 437 bytes; else it is sent UTF-8.
  TerminalPainter(int out_fd, bool cp437) : out_fd_(out_fd), cp437_(cp437) {}

  /// The model changed: draws it unless the last drawing was very recent.
  void Changed(const ScreenModel& screen);
  /// Draws what changed since the last drawing, if anything did.
  void DrawIfChanged(const ScreenModel& screen);
  /// The terminal echoed a typed line and may have scrolled: draw it all again.
  void Forget(const ScreenModel& screen);
  /// Draws the model a last time and leaves the cursor on the line below
  /// what was drawn, in default attributes. Writes nothing when nothing was shown.
  void Finish(const ScreenModel& screen);

 private:
  static constexpr std::chrono::milliseconds kDrawInterval{40};

  void Draw(const ScreenModel& screen);
  void ForgetAll();
  void AppendGlyph(std::string& out, std::uint8_t ch) const;

  int out_fd_;
  bool cp437_;
  bool first_ = true;
  bool dirty_ = false;
  std::chrono::steady_clock::time_point last_draw_{};
  std::array<ScreenRow, kScreenRows> drawn_{};
  std::array<bool, kScreenRows> row_valid_{};
  long drawn_scrolls_ = 0;
  int top_ = 1;
  int height_ = kScreenRows;
  int width_ = kScreenColumns;
  int sgr_fg_ = -1;
  int sgr_bg_ = -1;
  int cursor_row_ = 0;  // where the terminal's cursor is; 0 when not known
  int cursor_column_ = 0;
};

}  // namespace feston
