// A console on the screen model, given typed lines and key presses.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/screen_model.h"

namespace feston {

class FakeConsole : public ModelConsole {
 public:
  /// Lines the user will type, in order; when they run out the input is at its end.
  std::deque<std::string> typed_lines;
  /// Keys the user will press; when they run out KeyWaiting reports a key
  /// only if `input_closed`.
  int keys_pressed = 0;
  bool input_closed = true;
  int key_polls = 0;
  int prompts = 0;

  /// Every line written to standard error, in order.
  std::vector<std::string> error_lines;

  bool KeyWaiting() override;
  void ErrorLine(std::string_view line) override { error_lines.emplace_back(line); }

  /// Row `row` without its trailing blanks.
  std::string Row(int row) const;
  /// The whole screen, rows without trailing blanks, joined with "\n".
  std::string Screen() const;
  const Cell& At(int row, int column) const { return screen_.At(row, column); }

 protected:
  std::optional<std::string> ReadLine() override;
};

}  // namespace feston
