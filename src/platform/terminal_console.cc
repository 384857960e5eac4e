// The console on a terminal or a stream: which of the two writers draws the
// model, and the keyboard. Tested by tests/platform/terminal_console_test.cc.
#include "platform/terminal_console.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "platform/cp437.h"

namespace feston {

TerminalConsole::TerminalConsole(int in_fd, int out_fd, Charset charset)
    : in_fd_(in_fd), out_fd_(out_fd), in_is_terminal_(isatty(in_fd) == 1) {
  const bool out_is_terminal = isatty(out_fd) == 1;
  if (out_is_terminal) {
    const bool cp437 =
        charset == Charset::kCp437 || (charset == Charset::kFromLocale && LocaleCharsetIsCp437());
    painter_ = std::make_unique<TerminalPainter>(out_fd, cp437);
  } else {
    transcript_ = std::make_unique<PlainTranscript>(out_fd);
  }
  if (in_is_terminal_ || out_is_terminal) {
    signal_guard_ = std::make_unique<FatalSignalGuard>();
  }
}

TerminalConsole::~TerminalConsole() {
  Finish();
  signal_guard_.reset();
  ForgetPainted(out_fd_);
}

void TerminalConsole::ClearScreen() {
  if (transcript_) {
    transcript_->WriteScreen(screen_);
  }
  ModelConsole::ClearScreen();
}

void TerminalConsole::Refresh() {
  // Refresh follows every piece of text. The rows that scrolled off are let
  // go of in place, which keeps their memory for the next ones.
  if (painter_) {
    // The terminal keeps its own scroll count; the rows themselves are not needed.
    screen_.ForgetScrolledOff();
    painter_->Changed(screen_);
  } else if (screen_.HasScrolledOff()) {
    transcript_->TakeScrolled(screen_.ScrolledOff());
    screen_.ForgetScrolledOff();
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

std::optional<std::string> TerminalConsole::ReadLine() {
  LeaveRawMode(in_fd_);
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
  // A short wait, so that a caller polling in a loop does not spin a core.
  constexpr int kWaitMilliseconds = 30;
  if (!EnterRawMode(in_fd_)) {
    // In the background (Ctrl-Z, bg): no key is ours until fg.
    poll(nullptr, 0, kWaitMilliseconds);
    return false;
  }
  pollfd wanted{in_fd_, POLLIN, 0};
  if (poll(&wanted, 1, kWaitMilliseconds) <= 0) {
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
  LeaveRawMode(in_fd_);
  if (painter_) {
    painter_->Finish(screen_);
  } else {
    transcript_->WriteScreen(screen_);
  }
  WriteAll(STDERR_FILENO, error_lines_);
  error_lines_.clear();
}

void TerminalConsole::ErrorLine(std::string_view line) {
  error_lines_ += line;
  error_lines_ += '\n';
}

}  // namespace feston
