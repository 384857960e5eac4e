// The title box and the date line of a swapping run. Tested by tests/report/banner_test.cc.
#include "report/banner.h"

#include <string>

namespace feston {

namespace {

// One 80-column row of the title box: a space, the left piece, 76 fill
// characters, the right piece and a space, in code page 437.
std::string BoxRow(char left, char fill, char right) {
  std::string row = " ";
  row += left;
  row.append(76, fill);
  row += right;
  row += ' ';
  return row;
}

}  // namespace

void ShowBanner(const RunState& run, Platform& os) {
  TextConsole& console = os.console;
  console.SetColour(1, 7);
  console.MoveCursor(1, 1);
  console.PrintText(BoxRow('\xDA', '\xC4', '\xBF'), Ending::kNewLine);
  console.MoveCursor(2, 1);
  console.PrintText(BoxRow('\xB3', ' ', '\xB3'), Ending::kNewLine);
  console.MoveCursor(3, 1);
  console.PrintText(BoxRow('\xC0', '\xC4', '\xD9'), Ending::kNewLine);

  console.SetColour(9, 7);
  console.MoveCursor(2, 5);
  console.PrintText(kProductName, Ending::kNone);
  console.SetColour(11, 7);
  console.PrintText("  Version ", Ending::kNone);
  console.PrintText(kVersion, Ending::kNone);

  console.SetColour(14, 0);
  console.MoveCursor(5, 5);
  console.PrintText("Today is...  ", Ending::kNone);
  console.SetColour(15, 0);
  console.PrintText(run.today.weekday_name, Ending::kNone);
  console.PrintText(", ", Ending::kNone);
  console.PrintNumber(run.today.month, Ending::kNone);
  console.PrintText("/", Ending::kNone);
  console.PrintNumber(run.today.day, Ending::kNone);
  console.PrintText("/", Ending::kNone);
  console.PrintNumber(run.today.year, Ending::kNewLine);

  // The installation messages start here.
  console.SetColour(15, 0);
  console.MoveCursor(7, 1);
}

}  // namespace feston
