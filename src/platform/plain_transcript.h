// The console's output as plain text, for a pipe, a log file or cron's mail.
// Tested by tests/platform/terminal_console_test.cc and tests/e2e/test_terminal.py.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "platform/screen_model.h"

namespace feston {

/// Writes the screen to `out_fd` as plain UTF-8 text, for a reader who sees
/// only the stream: every row the screen showed, in screen order, trailing
/// blanks trimmed. Rows go out when they scroll off, before a clear, before
/// input (the prompt row without its line end) and at the end. A row
/// already written that the program changes later is written again, with
/// every row after it.
class PlainTranscript {
 public:
  explicit PlainTranscript(int out_fd) : out_fd_(out_fd) {}

  /// Takes the rows that scrolled off the top of the screen, oldest first.
  void TakeScrolled(const std::deque<ScreenRow>& rows);
  /// Writes what the reader needs to see before the program waits for input.
  void BeforeInput(const ScreenModel& screen);
  /// Writes every row up to the last one that holds text, and forgets the
  /// screen (before a clear, and at the end).
  void WriteScreen(const ScreenModel& screen);

 private:
  using RowText = std::array<char, kScreenColumns>;
  // The characters of a row, blanks as spaces, written into `buffer`.
  static std::string_view Bytes(const ScreenRow& row, RowText& buffer);
  // The same without the trailing spaces.
  static std::string_view Trimmed(const ScreenRow& row, RowText& buffer);
  void Check(const ScreenModel& screen);
  void WriteThrough(const ScreenModel& screen, int last);
  void CompletePartial(std::string_view bytes, std::string_view text);
  void EndPartial();
  void Emit(std::string_view cp437);
  void EndLine() { pending_ += '\n'; }
  void Flush();

  int out_fd_;
  std::deque<std::string> written_;  // rows 1.. of the screen as written, trimmed
  bool partial_ = false;             // the next row was written up to the cursor, no line end
  std::string partial_text_;         // that row as it stood, up to the cursor
  std::size_t partial_sent_ = 0;     // how much of it went out
  std::string pending_;
};

}  // namespace feston
