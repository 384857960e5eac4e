#include "platform/terminal_console.h"

#include <unistd.h>

#include "driver/text.h"

namespace feston {

TerminalConsole::TerminalConsole(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

TerminalConsole::~TerminalConsole() { Finish(); }

bool TerminalConsole::KeyWaiting() {
  char ch;
  (void)read(in_fd_, &ch, 1);
  return true;
}

std::optional<std::string> TerminalConsole::ReadLine() {
  std::string line;
  char ch;
  for (;;) {
    const ssize_t got = read(in_fd_, &ch, 1);
    if (got <= 0) {
      return line.empty() ? std::nullopt : std::optional<std::string>(line);
    }
    if (ch == '\n') {
      return line;
    }
    line += ch;
  }
}

void TerminalConsole::Refresh() {}

void TerminalConsole::Finish() {
  if (finished_) {
    return;
  }
  finished_ = true;
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    text += TrimTrailingSpaces(screen_.RowText(row)) + "\n";
  }
  (void)write(out_fd_, text.data(), text.size());
}

}  // namespace feston
