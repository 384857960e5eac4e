// The real console: the screen model drawn on a terminal with ANSI sequences,
// or written out as plain UTF-8 text when the output is not a terminal (cron,
// a pipe, a log file); the keyboard read from the input, a terminal or not.
// Tested by tests/platform/terminal_console_test.cc and tests/e2e/test_terminal.py.
#pragma once

#include <signal.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/screen_model.h"

namespace feston {

class TerminalConsole : public ModelConsole {
 public:
  /// How screen bytes are sent to a terminal.
  enum class Charset {
    kFromLocale,  // CP437 bytes as they are when the locale's character set is CP437, else UTF-8
    kUtf8,
    kCp437,
  };

  /// Draws on `out_fd` and reads the keyboard from `in_fd`; each may be a
  /// terminal or not. Installs handlers that put a terminal back in order
  /// when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the program.
  TerminalConsole(int in_fd, int out_fd, Charset charset = Charset::kFromLocale);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  /// Writes out what the plain text output has not shown yet, then clears.
  void ClearScreen() override;
  /// On a terminal: raw mode (no line buffering, no echo; Ctrl-C still
  /// interrupts) and a poll of about 30 ms; the terminal stays raw until the
  /// next line is read or the console finishes. Otherwise one byte is read.
  /// The end of the input counts as a key.
  bool KeyWaiting() override;
  /// Shows what is left of the screen, restores the terminal and leaves the
  /// cursor on the line below what the program drew. Called once at the end;
  /// later calls do nothing.
  void Finish();

 protected:
  std::optional<std::string> ReadLine() override;
  void Refresh() override;
  void LineEchoed() override;

 private:
  class Painter;
  class Transcript;

  /// Shows the model before the program waits for input.
  void ShowBeforeInput();
  void LeaveRawMode();

  int in_fd_;
  int out_fd_;
  bool in_is_terminal_;
  bool finished_ = false;
  std::unique_ptr<Painter> painter_;        // when out_fd is a terminal
  std::unique_ptr<Transcript> transcript_;  // when it is not
  static constexpr std::array<int, 4> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  std::array<struct sigaction, 4> old_actions_{};
  std::array<bool, 4> handler_installed_{};
};

/// Puts a terminal that a TerminalConsole changed back as it found it
/// (cooked input, default attributes, cursor shown). Async-signal-safe, so
/// a signal handler or a terminate handler can call it.
void RestoreTerminal();

}  // namespace feston
