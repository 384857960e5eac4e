// The real console: the screen model drawn on a terminal with ANSI sequences,
// or written out as plain UTF-8 text when standard output is not a terminal.
// Tested by tests/platform/terminal_console_test.cc and the tmux end-to-end tests.
#pragma once

#include <cstdio>

#include "platform/screen_model.h"

namespace feston {

class TerminalConsole : public ModelConsole {
 public:
  /// Draws on `out` (a terminal or not) and reads from `in`.
  TerminalConsole(int in_fd, int out_fd);
  ~TerminalConsole() override;

  bool KeyWaiting() override;
  /// Shows what is left of the screen and puts the cursor below it; call once at the end.
  void Finish();

 protected:
  std::optional<std::string> ReadLine() override;
  void Refresh() override;

 private:
  int in_fd_;
  int out_fd_;
  bool finished_ = false;
};

}  // namespace feston
