#include "platform/terminal_console.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <deque>

#include "platform/cp437.h"

namespace feston {

namespace {

// What a signal handler needs to put the terminal back. A handler can reach
// nothing but file-scope state, so this one record is kept here.
struct SavedTerminal {
  volatile sig_atomic_t raw = 0;      // in_fd is in raw mode; `cooked` holds its settings
  volatile sig_atomic_t painted = 0;  // out_fd is a terminal we have drawn on
  int in_fd = -1;
  int out_fd = -1;
  termios cooked{};
};
SavedTerminal saved_terminal;

constexpr char kResetAttributes[] = "\x1b[0m\x1b[?7h\x1b[?25h";

// Plain text output collects this much before a write, unless input or the end comes first.
constexpr std::size_t kTranscriptBlock = 8192;

// Writes everything, retrying after signals. A console that can no longer be
// written (a closed pipe, a hung-up terminal) loses its output; the run goes on.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

void OnFatalSignal(int signal_number) {
  RestoreTerminal();
  // SA_RESETHAND has put the default action back: raising again ends the
  // program the way the signal meant to, now with the terminal in order.
  raise(signal_number);
}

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

bool IsBlankByte(std::uint8_t ch) {
  return ch == ' ' || ch == 0;
}

// Whether a cell shows anything on a terminal: a character, or a coloured background.
bool IsVisible(const Cell& cell) {
  return !(IsBlankByte(cell.ch) || cell.ch == 0xFF) || cell.bg != 0;
}

}  // namespace

void RestoreTerminal() {
  if (saved_terminal.raw) {
    tcsetattr(saved_terminal.in_fd, TCSANOW, &saved_terminal.cooked);
    saved_terminal.raw = 0;
  }
  if (saved_terminal.painted) {
    (void)write(saved_terminal.out_fd, kResetAttributes, sizeof kResetAttributes - 1);
  }
}

// Draws the model on a terminal. It remembers what the terminal shows and
// sends only the cells that differ, uses the terminal's own scrolling when
// the model scrolled, and draws at most every few dozen milliseconds unless
// the program is about to wait for input or to end.
class TerminalConsole::Painter {
 public:
  Painter(int out_fd, bool cp437) : out_fd_(out_fd), cp437_(cp437) {}

  void Changed(const ScreenModel& screen) {
    dirty_ = true;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_draw_ >= kDrawInterval) {
      Draw(screen);
    }
  }

  void DrawIfChanged(const ScreenModel& screen) {
    if (dirty_) {
      Draw(screen);
    }
  }

  /// The terminal echoed a typed line and may have scrolled: draw it all again.
  void Forget(const ScreenModel& screen) {
    row_valid_.fill(false);
    cursor_row_ = 0;
    sgr_fg_ = -1;
    drawn_scrolls_ = screen.scroll_count();
    dirty_ = true;
  }

  void Finish(const ScreenModel& screen) {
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

 private:
  static constexpr std::chrono::milliseconds kDrawInterval{40};

  void Draw(const ScreenModel& screen) {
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
      saved_terminal.out_fd = out_fd_;
      saved_terminal.painted = 1;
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

  void ForgetAll() {
    row_valid_.fill(false);
    cursor_row_ = 0;
    sgr_fg_ = -1;
  }

  void AppendGlyph(std::string& out, std::uint8_t ch) const {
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

// Writes the screen as plain text, for a reader who sees only the stream:
// every row the screen showed, in screen order, trailing blanks trimmed.
// Rows go out when they scroll off, before a clear, before input (the prompt
// row without its line end) and at the end. A row already written that the
// program changes later is written again, with every row after it.
class TerminalConsole::Transcript {
 public:
  explicit Transcript(int out_fd) : out_fd_(out_fd) {}

  void TakeScrolled(const std::deque<ScreenRow>& rows) {
    for (const ScreenRow& row : rows) {
      const std::string text = Trimmed(row);
      if (!written_.empty()) {
        if (written_.front() == text) {
          written_.pop_front();
          continue;
        }
        // Changed since it was written: write it again, and all after it.
        EndPartial();
        written_.clear();
        Emit(text);
        EndLine();
      } else if (partial_) {
        CompletePartial(Bytes(row), text);
      } else {
        Emit(text);
        EndLine();
      }
    }
    // Scrolled rows go out in blocks: a long listing scrolls a thousand
    // times, and a write each would cost more than drawing the rows.
    if (pending_.size() >= kTranscriptBlock) {
      Flush();
    }
  }

  void BeforeInput(const ScreenModel& screen) {
    Check(screen);
    WriteThrough(screen, screen.row() - 1);
    if (static_cast<int>(written_.size()) == screen.row() - 1 && screen.column() > 1) {
      // The prompt row goes out up to the cursor; its trailing blanks wait
      // until something follows them, so an empty answer leaves none.
      const std::string shown = Bytes(screen.Row(screen.row())).substr(0, screen.column() - 1);
      if (!partial_ || shown.size() > partial_text_.size()) {
        const std::size_t end = shown.find_last_not_of(' ') + 1;
        if (end > partial_sent_) {
          Emit(std::string_view(shown).substr(partial_sent_, end - partial_sent_));
          partial_sent_ = end;
        }
        partial_text_ = shown;
        partial_ = true;
      }
    }
    Flush();
  }

  /// Writes every row up to the last one that holds text, and forgets the
  /// screen (before a clear, and at the end).
  void WriteScreen(const ScreenModel& screen) {
    int last = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
      if (!Trimmed(screen.Row(row)).empty()) {
        last = row;
      }
    }
    Check(screen);
    WriteThrough(screen, last);
    EndPartial();
    written_.clear();
    Flush();
  }

 private:
  static std::string Bytes(const ScreenRow& row) {
    std::string text(kScreenColumns, ' ');
    for (int column = 0; column < kScreenColumns; ++column) {
      text[column] = IsBlankByte(row[column].ch) ? ' ' : static_cast<char>(row[column].ch);
    }
    return text;
  }

  static std::string Trimmed(const ScreenRow& row) {
    std::string text = Bytes(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // Drops what was written from the first row that no longer reads the same.
  void Check(const ScreenModel& screen) {
    for (std::size_t i = 0; i < written_.size(); ++i) {
      if (written_[i] != Trimmed(screen.Row(static_cast<int>(i) + 1))) {
        EndPartial();
        written_.resize(i);
        return;
      }
    }
    if (partial_) {
      const int row = static_cast<int>(written_.size()) + 1;
      if (Bytes(screen.Row(row)).compare(0, partial_text_.size(), partial_text_) != 0) {
        EndPartial();
      }
    }
  }

  void WriteThrough(const ScreenModel& screen, int last) {
    for (int row = static_cast<int>(written_.size()) + 1; row <= last; ++row) {
      const std::string text = Trimmed(screen.Row(row));
      if (partial_) {
        CompletePartial(Bytes(screen.Row(row)), text);
      } else {
        Emit(text);
        EndLine();
      }
      written_.push_back(text);
    }
  }

  // Finishes the prompt line written before input: the rest of the row
  // (what was typed) when it still begins as written, else the whole row again.
  void CompletePartial(const std::string& bytes, const std::string& text) {
    if (bytes.compare(0, partial_text_.size(), partial_text_) == 0) {
      if (text.size() > partial_sent_) {
        Emit(std::string_view(text).substr(partial_sent_));
      }
    } else {
      EndLine();
      Emit(text);
    }
    EndLine();
    partial_ = false;
    partial_sent_ = 0;
  }

  void EndPartial() {
    if (partial_) {
      EndLine();
      partial_ = false;
      partial_sent_ = 0;
    }
  }

  void Emit(std::string_view cp437) {
    for (char ch : cp437) {
      const auto byte = static_cast<std::uint8_t>(ch);
      // Printable ASCII is its own glyph, and most of what is written.
      if (byte >= 0x20 && byte < 0x7F) {
        pending_ += ch;
      } else {
        AppendCp437AsUtf8(pending_, byte);
      }
    }
  }

  void EndLine() { pending_ += '\n'; }

  void Flush() {
    WriteAll(out_fd_, pending_);
    pending_.clear();
  }

  int out_fd_;
  std::deque<std::string> written_;  // rows 1.. of the screen as written, trimmed
  bool partial_ = false;             // the next row was written up to the cursor, no line end
  std::string partial_text_;         // that row as it stood, up to the cursor
  std::size_t partial_sent_ = 0;     // how much of it went out
  std::string pending_;
};

TerminalConsole::TerminalConsole(int in_fd, int out_fd, Charset charset)
    : in_fd_(in_fd), out_fd_(out_fd), in_is_terminal_(isatty(in_fd) == 1) {
  const bool out_is_terminal = isatty(out_fd) == 1;
  if (out_is_terminal) {
    const bool cp437 =
        charset == Charset::kCp437 || (charset == Charset::kFromLocale && LocaleCharsetIsCp437());
    painter_ = std::make_unique<Painter>(out_fd, cp437);
  } else {
    transcript_ = std::make_unique<Transcript>(out_fd);
  }
  if (in_is_terminal_ || out_is_terminal) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
      // A signal the caller ignores (nohup) stays ignored.
      if (sigaction(kFatalSignals[i], nullptr, &old_actions_[i]) == 0 &&
          old_actions_[i].sa_handler != SIG_IGN) {
        handler_installed_[i] = sigaction(kFatalSignals[i], &action, nullptr) == 0;
      }
    }
  }
}

TerminalConsole::~TerminalConsole() {
  Finish();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (handler_installed_[i]) {
      sigaction(kFatalSignals[i], &old_actions_[i], nullptr);
    }
  }
  if (saved_terminal.out_fd == out_fd_) {
    saved_terminal.painted = 0;
  }
}

void TerminalConsole::ClearScreen() {
  if (transcript_) {
    transcript_->WriteScreen(screen_);
  }
  ModelConsole::ClearScreen();
}

void TerminalConsole::Refresh() {
  // Refresh follows every piece of text, and most scroll nothing: an empty
  // deque is not free to make, so none is taken then.
  if (painter_) {
    // The terminal keeps its own scroll count; the rows themselves are not needed.
    if (screen_.HasScrolledOff()) {
      screen_.TakeScrolledOff();
    }
    painter_->Changed(screen_);
  } else if (screen_.HasScrolledOff()) {
    transcript_->TakeScrolled(screen_.TakeScrolledOff());
  }
}

void TerminalConsole::LineEchoed() {
  if (painter_ && in_is_terminal_) {
    painter_->Forget(screen_);
  }
}

void TerminalConsole::ShowBeforeInput() {
  if (painter_) {
    painter_->DrawIfChanged(screen_);
  } else {
    transcript_->BeforeInput(screen_);
  }
}

void TerminalConsole::LeaveRawMode() {
  if (saved_terminal.raw && saved_terminal.in_fd == in_fd_) {
    tcsetattr(in_fd_, TCSANOW, &saved_terminal.cooked);
    saved_terminal.raw = 0;
  }
}

std::optional<std::string> TerminalConsole::ReadLine() {
  LeaveRawMode();
  ShowBeforeInput();
  std::string line;
  for (;;) {
    char ch;
    const ssize_t got = read(in_fd_, &ch, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      // The end of the input (or a read error, which means the same here).
      if (line.empty()) {
        return std::nullopt;
      }
      break;
    }
    if (ch == '\n') {
      break;
    }
    line += ch;
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

bool TerminalConsole::KeyWaiting() {
  ShowBeforeInput();
  if (!in_is_terminal_) {
    // A byte is a key; so is the end of the input, so that a pause goes on.
    char ch;
    while (read(in_fd_, &ch, 1) < 0 && errno == EINTR) {
    }
    return true;
  }
  if (!saved_terminal.raw) {
    termios cooked{};
    if (tcgetattr(in_fd_, &cooked) == 0) {
      termios raw = cooked;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      // Saved before switching, so a signal in between restores the right settings.
      saved_terminal.cooked = cooked;
      saved_terminal.in_fd = in_fd_;
      saved_terminal.raw = 1;
      tcsetattr(in_fd_, TCSANOW, &raw);
    }
  }
  // A short wait, so that a caller polling in a loop does not spin a core.
  pollfd wanted{in_fd_, POLLIN, 0};
  if (poll(&wanted, 1, 30) <= 0) {
    return false;
  }
  if ((wanted.revents & POLLIN) == 0) {
    return true;  // hung up: the end of the input
  }
  char ch;
  const ssize_t got = read(in_fd_, &ch, 1);
  if (got == 0) {
    return true;  // the end of the input
  }
  if (got < 0) {
    return errno != EAGAIN && errno != EINTR;
  }
  if (ch == '\x1b') {
    // A function or arrow key sends a sequence: take it as one key press.
    char rest[16];
    pollfd more{in_fd_, POLLIN, 0};
    if (poll(&more, 1, 0) > 0 && (more.revents & POLLIN) != 0) {
      (void)read(in_fd_, rest, sizeof rest);
    }
  }
  return true;
}

void TerminalConsole::Finish() {
  if (finished_) {
    return;
  }
  finished_ = true;
  LeaveRawMode();
  if (painter_) {
    painter_->Finish(screen_);
  } else {
    transcript_->WriteScreen(screen_);
  }
}

}  // namespace feston
