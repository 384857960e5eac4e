// The 80 x 25 text screen as cells, cursor and colours, with the output rules every console shares:
// wrap at column 80, scroll at row 25, 14-column print zones and list-style numbers. Tested by
// tests/platform/screen_model_test.cc.
#include "platform/screen_model.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/failure.h"
#include "base/failure_codes.h"

namespace feston {

std::string ListStyleNumber(long value) {
  ListNumberBuffer buffer;
  return std::string(ListStyleNumber(value, buffer));
}

std::string_view ListStyleNumber(long value, ListNumberBuffer& buffer) {
  // to_chars gives the minus sign itself, so the most negative value needs no negation.
  char* first = buffer.data() + 1;
  char* last = std::to_chars(first, buffer.data() + buffer.size() - 1, value).ptr;
  if (value >= 0) {
    --first;
    *first = ' ';
  }
  *last++ = ' ';
  return {first, static_cast<std::size_t>(last - first)};
}

int NextZoneStart(int column) {
  for (int start = 1; start <= kScreenColumns; start += kZoneWidth) {
    if (start > column) {
      return start;
    }
  }
  return 0;
}

ScreenModel::ScreenModel() {
  Clear();
}

const ScreenRow& ScreenModel::BlankRow() {
  // Made again only when the colours changed: a listing scrolls in a blank
  // row a thousand times, nearly always in the same colours.
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  if (blank_row_[0] != blank) {
    blank_row_.fill(blank);
  }
  return blank_row_;
}

void ScreenModel::Clear() {
  cells_.fill(BlankRow());
  top_ = 0;
  row_ = 1;
  column_ = 1;
  just_wrapped_ = false;
}

void ScreenModel::SetColour(int fg, int bg) {
  if (fg < 0 || fg > 15 || bg < 0 || bg > 7) {
    Raise(ErrIllegalCall,
          "console colours " + std::to_string(fg) + " on " + std::to_string(bg) + " do not exist");
  }
  fg_ = fg;
  bg_ = bg;
}

void ScreenModel::MoveCursor(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    Raise(ErrIllegalCall, "console row " + std::to_string(row) + ", column " +
                              std::to_string(column) + " is off the 80 x 25 screen");
  }
  row_ = row;
  column_ = column;
  just_wrapped_ = false;
}

void ScreenModel::NewLine() {
  column_ = 1;
  if (row_ < kScreenRows) {
    ++row_;
    return;
  }
  scrolled_off_.push_back(cells_[Slot(1)]);
  ++scroll_count_;
  // The old top row becomes the new bottom row, blank.
  cells_[Slot(1)] = BlankRow();
  top_ = (top_ + 1) % kScreenRows;
}

void ScreenModel::PutRun(const char* text, int count) {
  if (count <= 0) {
    return;
  }
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  Cell* cell = &cells_[Slot(row_)][column_ - 1];
  for (int i = 0; i < count; ++i) {
    cell[i] = blank;
    if (text != nullptr) {
      cell[i].ch = static_cast<std::uint8_t>(text[i]);
    }
  }
  column_ += count;
  just_wrapped_ = false;
  if (column_ > kScreenColumns) {
    column_ = kScreenColumns;
    NewLine();
    just_wrapped_ = true;
  }
}

void ScreenModel::Advance() {
  const int zone = NextZoneStart(column_);
  if (zone == 0) {
    NewLine();
    just_wrapped_ = false;
    return;
  }
  // Zones start at column 71 at the latest, so the spaces never wrap.
  PutRun(nullptr, zone - column_);
}

void ScreenModel::Write(std::string_view text, Ending ending) {
  // A row at a time: each run ends at column 80 at the latest, where the
  // cursor wraps to the next line.
  while (!text.empty()) {
    const int room = kScreenColumns - column_ + 1;
    const int count = static_cast<int>(std::min<std::size_t>(text.size(), room));
    PutRun(text.data(), count);
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  switch (ending) {
    case Ending::kNewLine:
      // A line that filled column 80 has already moved to the next line.
      if (!just_wrapped_) {
        NewLine();
      }
      just_wrapped_ = false;
      break;
    case Ending::kZone:
      Advance();
      break;
    case Ending::kNone:
      break;
  }
}

void ScreenModel::WriteNumber(long value, Ending ending) {
  ListNumberBuffer buffer;
  Write(ListStyleNumber(value, buffer), ending);
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  for (const Cell& cell : Row(row)) {
    text += static_cast<char>(cell.ch);
  }
  return text;
}

void ModelConsole::ClearScreen() {
  screen_.Clear();
  Refresh();
}

void ModelConsole::SetColour(int fg, int bg) {
  screen_.SetColour(fg, bg);
}

void ModelConsole::MoveCursor(int row, int column) {
  screen_.MoveCursor(row, column);
  Refresh();
}

void ModelConsole::PrintText(std::string_view text, Ending ending) {
  screen_.Write(text, ending);
  Refresh();
}

void ModelConsole::PrintNumber(long value, Ending ending) {
  screen_.WriteNumber(value, ending);
  Refresh();
}

std::string ModelConsole::PromptLine(std::string_view prompt) {
  screen_.Write(prompt, Ending::kNone);
  screen_.Write("? ", Ending::kNone);
  Refresh();
  std::string typed = ReadLine().value_or("");
  screen_.Write(typed, Ending::kNewLine);
  LineEchoed();
  Refresh();
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) {
    return "";
  }
  const std::size_t last = typed.find_last_not_of(' ');
  return typed.substr(first, last - first + 1);
}

void LinePrinter::PrintText(std::string_view text, Ending ending) {
  // One buffer for every piece, so that a listing's thousands of pieces
  // make no allocation each.
  std::string& bytes = line_;
  bytes.assign(text);
  // A line end or a form feed (which starts the new page at its left
  // margin) puts the column back to 1; every other byte moves it on one.
  std::size_t after = text.size();
  while (after > 0 && text[after - 1] != '\r' && text[after - 1] != '\n' &&
         text[after - 1] != '\f') {
    --after;
  }
  const int moved = static_cast<int>(text.size() - after);
  column_ = after == 0 ? column_ + moved : 1 + moved;
  switch (ending) {
    case Ending::kNewLine:
      bytes += "\r\n";
      column_ = 1;
      break;
    case Ending::kZone: {
      const int zone = NextZoneStart(column_);
      if (zone == 0) {
        bytes += "\r\n";
        column_ = 1;
      } else {
        bytes.append(zone - column_, ' ');
        column_ = zone;
      }
      break;
    }
    case Ending::kNone:
      break;
  }
  Send(bytes);
}

void LinePrinter::PrintNumber(long value, Ending ending) {
  ListNumberBuffer buffer;
  PrintText(ListStyleNumber(value, buffer), ending);
}

}  // namespace feston
