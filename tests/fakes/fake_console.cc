#include "fakes/fake_console.h"

#include "base/text.h"

namespace feston {

bool FakeConsole::KeyWaiting() {
  ++key_polls;
  if (keys_pressed > 0) {
    --keys_pressed;
    return true;
  }
  return input_closed;
}

std::optional<std::string> FakeConsole::ReadLine() {
  ++prompts;
  if (typed_lines.empty()) {
    return std::nullopt;
  }
  std::string line = typed_lines.front();
  typed_lines.pop_front();
  return line;
}

std::string FakeConsole::Row(int row) const {
  return TrimTrailingSpaces(screen_.RowText(row));
}

std::string FakeConsole::Screen() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) {
      text += '\n';
    }
    text += Row(row);
  }
  return text;
}

}  // namespace feston
