// The year's holidays listed on the screen or the printer.
// Tested by tests/report/holiday_listing_test.cc and tests/e2e/test_listing.py.
#include "report/holiday_listing.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/screen_model.h"
#include "report/listing_sort.h"

namespace feston {

namespace {

// Code page 437 0xFB, the square-root sign, serves as the check mark.
constexpr const char* kCheckMark = " \xFB ";
constexpr const char* kNoMark = "   ";
constexpr const char* kFormFeed = "\x0C";
// An entry that is on has the state text of the number 0.
constexpr const char* kStateOnText = " 0";

constexpr int kRowsPerScreen = 21;
// A page break comes before row q when q + 12 + 12 x (breaks so far) is a
// multiple of 66: before rows 54, 108, 162 and so on, so the first page holds
// 53 rows and every later page 54.
constexpr int kLinesPerPage = 66;
constexpr int kPageOffset = 12;
constexpr std::string_view kPausePrompt = "PRESS ANY KEY TO CONTINUE...";

const std::string kRule(68, '-');

// A month or day number as the listing writes it: the list-style digits with
// their spaces removed and a "0" in front of any value below 10. The rule is
// kept as it is for dates outside the calendar, so month 0 reads "00" and
// day -11 reads "0-11".
// The digits without spaces are to_chars's, minus sign and all. Written
// into `out`, which has room for seven characters; returns their end.
char* PutDatePart(char* out, int value) {
  if (value < 10) {
    *out++ = '0';
  }
  return std::to_chars(out, out + 6, value).ptr;
}

void BuildListingKeys(RunState& run) {
  for (int q = 1; q <= run.year_count; ++q) {
    const HolidayEntry& entry = run.year_list[q];
    ListingRow& row = run.listing_keys[q];
    row.name = entry.name;
    std::array<char, kDateKeyWidth> key;
    char* end = PutDatePart(key.data(), entry.month);
    *end++ = '/';
    end = PutDatePart(end, entry.day);
    row.date_key = std::string_view(key.data(), static_cast<std::size_t>(end - key.data()));
    // The list-style number without its trailing space.
    ListNumberBuffer buffer;
    std::string_view state = ListStyleNumber(entry.state, buffer);
    state.remove_suffix(1);
    row.state_text = state;
  }
}

bool IsOn(const ListingRow& row) {
  return row.state_text == kStateOnText;
}

// A date is shared when the row above or below it in the listing carries the
// same DateKey; the first row has no row above, the last none below.
bool DateShared(const RunState& run, int q, int count) {
  const FixedText<kDateKeyWidth>& date = run.listing_keys[q].date_key;
  return (q > 1 && run.listing_keys[q - 1].date_key == date) ||
         (q < count && run.listing_keys[q + 1].date_key == date);
}

void AskOrder(RunState& run, Platform& os, int count) {
  TextConsole& console = os.console;
  console.PrintText("How would you like them sorted?", Ending::kNewLine);
  console.PrintText("  [1] By Date ", Ending::kNewLine);
  console.PrintText("  [2] By Name ", Ending::kNewLine);
  console.PrintText("  [3] Who cares (Database order)", Ending::kNone);
  const std::string answer = console.PromptLine("");
  if (answer == "1") {
    run.sort_choice = kByDate;
  } else if (answer == "2") {
    run.sort_choice = kByName;
  } else {
    return;
  }
  SortListingKeys(run, os.random, 1, count, run.sort_choice);
}

bool AskPrinter(TextConsole& console) {
  console.PrintText("", Ending::kNewLine);
  const std::string answer = console.PromptLine("SEND TO PRINTER?");
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// Waits for a key under a yellow prompt, then blanks the prompt so that the
// next row is written on its line.
void Pause(TextConsole& console) {
  console.SetColour(14, 0);
  console.PrintText(kPausePrompt, Ending::kNewLine);
  console.SetColour(15, 0);
  while (!console.KeyWaiting()) {
  }
  console.MoveCursor(console.CursorRow() - 1, console.CursorColumn());
  console.PrintText(std::string(kPausePrompt.size(), ' '), Ending::kNewLine);
  console.MoveCursor(console.CursorRow() - 1, console.CursorColumn());
}

void ListOnScreen(const RunState& run, TextConsole& console, int count) {
  console.ClearScreen();
  console.SetColour(15, 0);
  console.PrintText(" \xFB = On    # ", Ending::kNone);
  console.PrintText(" Date ", Ending::kZone);
  console.PrintText(" Holiday Name    ", Ending::kNone);
  console.PrintNumber(run.today.year, Ending::kNewLine);
  console.PrintText(kRule, Ending::kNewLine);

  for (int q = 1; q <= count; ++q) {
    const ListingRow& row = run.listing_keys[q];
    if (q % kRowsPerScreen == 0) {
      Pause(console);
    }
    if (IsOn(row)) {
      console.SetColour(9, 0);
      console.PrintText(kCheckMark, Ending::kNone);
    } else {
      console.PrintText(kNoMark, Ending::kNone);
    }
    console.SetColour(11, 0);
    console.PrintNumber(q, Ending::kNone);
    console.SetColour(DateShared(run, q, count) ? 10 : 2, 0);
    console.PrintText(row.date_key, Ending::kZone);
    console.SetColour(12, 0);
    console.PrintText(row.name, Ending::kNewLine);
  }
}

// Every page begins with four empty lines, then its header and the rule.
void StartPage(PrinterDevice& printer, int year, bool first_page) {
  for (int k = 0; k < 4; ++k) {
    printer.PrintText("", Ending::kNewLine);
  }
  // The first page's header is spaced differently from the later ones.
  printer.PrintText(" \xFB=On    # ", Ending::kZone);
  if (first_page) {
    printer.PrintText(" Date ", Ending::kNone);
    printer.PrintText(" Holiday Name   ", Ending::kNone);
  } else {
    printer.PrintText(" Date ", Ending::kZone);
    printer.PrintText(" Holiday Name    ", Ending::kNone);
  }
  printer.PrintNumber(year, Ending::kNewLine);
  printer.PrintText(kRule, Ending::kNewLine);
}

void ListOnPrinter(const RunState& run, Platform& os, int count) {
  PrinterDevice& printer = os.printer;
  TextConsole& console = os.console;
  printer.Open();
  int breaks = 0;
  StartPage(printer, run.today.year, true);

  for (int q = 1; q <= count; ++q) {
    const ListingRow& row = run.listing_keys[q];
    if ((q + kPageOffset + kPageOffset * breaks) % kLinesPerPage == 0) {
      ++breaks;
      printer.PrintText(kFormFeed, Ending::kNone);
      StartPage(printer, run.today.year, false);
    }

    console.PrintNumber(q, Ending::kNone);
    console.PrintText(row.date_key, Ending::kZone);
    console.PrintText(row.name, Ending::kNewLine);

    printer.PrintText(IsOn(row) ? kCheckMark : kNoMark, Ending::kNone);
    printer.PrintNumber(q, Ending::kNone);
    printer.PrintText(row.date_key, Ending::kNone);
    printer.PrintText(DateShared(run, q, count) ? "*" : "", Ending::kZone);
    printer.PrintText(row.name, Ending::kNewLine);
  }
  printer.PrintText(kFormFeed, Ending::kNone);
  printer.Close();
}

}  // namespace

void ListHolidays(RunState& run, Platform& os) {
  const int count = run.year_count;
  run.sort_choice = 0;
  BuildListingKeys(run);
  AskOrder(run, os, count);
  if (AskPrinter(os.console)) {
    ListOnPrinter(run, os, count);
  } else {
    ListOnScreen(run, os.console, count);
  }
  os.console.SetColour(7, 0);
}

}  // namespace feston
