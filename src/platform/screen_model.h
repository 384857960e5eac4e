// The 80 x 25 text screen as cells, cursor and colours, with the output rules
// every console shares: wrap at column 80, scroll at row 25, 14-column print
// zones and list-style numbers. Tested by tests/platform/screen_model_test.cc.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace feston {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kZoneWidth = 14;

/// A number in list style: a space or "-", the digits, one space.
std::string ListStyleNumber(long value);

/// Room for any list-style number.
using ListNumberBuffer = std::array<char, 24>;
/// ListStyleNumber written into `buffer`, without a heap allocation; the
/// view points into `buffer`.
std::string_view ListStyleNumber(long value, ListNumberBuffer& buffer);

/// The column (1-based) of the next print zone after `column`, or 0 when no
/// zone start is left on an 80-column line.
int NextZoneStart(int column);

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

using ScreenRow = std::array<Cell, kScreenColumns>;

/// Whether a character shows as a blank: a space or a NUL.
inline bool IsBlankCharacter(std::uint8_t ch) {
  return ch == ' ' || ch == 0;
}

class ScreenModel {
 public:
  ScreenModel();

  void Clear();
  void SetColour(int fg, int bg);
  void MoveCursor(int row, int column);
  void Write(std::string_view text, Ending ending);
  void WriteNumber(long value, Ending ending);

  int row() const { return row_; }
  int column() const { return column_; }
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  const Cell& At(int row, int column) const { return Row(row)[column - 1]; }
  const ScreenRow& Row(int row) const { return cells_[Slot(row)]; }
  /// The characters of a row, all 80 of them.
  std::string RowText(int row) const;

  /// Rows that scrolled off the top since the last ForgetScrolledOff, oldest first.
  const std::deque<ScreenRow>& ScrolledOff() const { return scrolled_off_; }
  /// Whether a row has scrolled off since the last ForgetScrolledOff.
  bool HasScrolledOff() const { return !scrolled_off_.empty(); }
  /// Lets go of the rows that scrolled off; the memory they took is kept
  /// for the next ones, as a long listing scrolls a thousand times.
  void ForgetScrolledOff() { scrolled_off_.clear(); }
  /// How many times the screen has scrolled in all.
  long scroll_count() const { return scroll_count_; }

 private:
  // Writes `count` cells of `text` (or spaces when it is null) from the
  // cursor on, none of them past column 80; the cursor wraps after column 80.
  void PutRun(const char* text, int count);
  void NewLine();
  void Advance();
  // A row of spaces in the current colours.
  const ScreenRow& BlankRow();
  /// Where screen row `row` (1-25) is kept in cells_.
  std::size_t Slot(int row) const {
    return static_cast<std::size_t>((top_ + row - 1) % kScreenRows);
  }

  // The rows as a ring: screen row 1 is cells_[top_], and scrolling moves
  // top_ on rather than copying 24 rows, which a long listing does a
  // thousand times.
  std::array<ScreenRow, kScreenRows> cells_;
  int top_ = 0;
  int row_ = 1;
  int column_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  // Set when the last character written filled column 80 and the cursor
  // wrapped: a new-line ending right after it must not advance again.
  bool just_wrapped_ = false;
  std::deque<ScreenRow> scrolled_off_;
  long scroll_count_ = 0;
  ScreenRow blank_row_{};  // kept by BlankRow
};

/// A console whose truth is a ScreenModel. Subclasses show the model and
/// read the keyboard; Refresh is called after every change.
class ModelConsole : public TextConsole {
 public:
  void ClearScreen() override;
  void SetColour(int fg, int bg) override;
  void MoveCursor(int row, int column) override;
  void PrintText(std::string_view text, Ending ending) override;
  void PrintNumber(long value, Ending ending) override;
  std::string PromptLine(std::string_view prompt) override;
  int CursorRow() const override { return screen_.row(); }
  int CursorColumn() const override { return screen_.column(); }

  const ScreenModel& screen() const { return screen_; }

 protected:
  /// Reads one typed line without its line end; nullopt at the end of input.
  /// The model already shows the prompt.
  virtual std::optional<std::string> ReadLine() = 0;
  /// Called after every change to the model.
  virtual void Refresh() {}
  /// Called after a typed line has been written into the model.
  virtual void LineEchoed() {}

  ScreenModel screen_;
};

/// The printer's line discipline: zones counted on the printer line, CR LF
/// line ends. Subclasses deliver the bytes.
class LinePrinter : public PrinterDevice {
 public:
  void PrintText(std::string_view text, Ending ending) override;
  void PrintNumber(long value, Ending ending) override;

 protected:
  /// Sends bytes to the device; raises on a fault.
  virtual void Send(std::string_view bytes) = 0;
  void ResetLine() { column_ = 1; }

 private:
  int column_ = 1;
  std::string line_;  // the bytes of the piece being printed
};

}  // namespace feston
