// The real console: the screen model drawn on a terminal with ANSI sequences,
// or written out as plain UTF-8 text when the output is not a terminal (cron,
// a pipe, a log file); the keyboard read from the input, a terminal or not.
// Tested by tests/platform/terminal_console_test.cc and tests/e2e/test_terminal.py.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/plain_transcript.h"
#include "platform/screen_model.h"
#include "platform/terminal_io.h"
#include "platform/terminal_painter.h"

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
  /// Kept until Finish, so that on a terminal the line stands below the
  /// screen rather than inside it.
  void ErrorLine(std::string_view line) override;
  /// Shows what is left of the screen, restores the terminal and leaves the
  /// cursor on the line below what the program drew, then writes the lines
  /// for standard error. Called once at the end; later calls do nothing.
  void Finish();

 protected:
  std::optional<std::string> ReadLine() override;
  void Refresh() override;
  void LineEchoed() override;

 private:
  /// Shows the model before the program waits for input.
  void ShowBeforeInput();

  int in_fd_;
  int out_fd_;
  bool in_is_terminal_;
  bool finished_ = false;
  std::string error_lines_;
  std::unique_ptr<TerminalPainter> painter_;     // when out_fd is a terminal
  std::unique_ptr<PlainTranscript> transcript_;  // when it is not
  std::unique_ptr<FatalSignalGuard> signal_guard_;
};

}  // namespace feston
