// "off SCREEN" and "on SCREEN" lines of a rule file. Tested by
// tests/tools/rule_state_test.cc.
#include "rule_state.h"

#include <map>

#include "base/text.h"
#include "rule_text.h"

namespace feston {

namespace {

// The word and the rest of a line that may be a state line.
bool SplitStateLine(std::string_view line, std::string* word, std::string_view* rest) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.find('|') != std::string_view::npos) {
    return false;
  }
  std::size_t end = 0;
  while (end < trimmed.size() && !IsBlank(trimmed[end])) {
    ++end;
  }
  *word = Lower(trimmed.substr(0, end));
  *rest = Trim(trimmed.substr(end));
  return (*word == "off" || *word == "on") && !rest->empty();
}

}  // namespace

// The holidays: the lines a day is dated by. The default and the pool are
// what a day without a holiday shows, and a state line never turns them off.
bool IsHolidayKind(RuleKind kind) {
  switch (kind) {
    case RuleKind::kFixedDate:
    case RuleKind::kWeekdayInMonth:
    case RuleKind::kFeast:
    case RuleKind::kFriday13:
    case RuleKind::kLateApril:
    case RuleKind::kWorldDate:
    case RuleKind::kObservedDay:
      return true;
    default:
      return false;
  }
}

bool IsStateLine(std::string_view line) {
  std::string word;
  std::string_view rest;
  return SplitStateLine(line, &word, &rest);
}

std::optional<StateLine> ParseStateLine(std::string_view line, int line_number,
                                        std::string* error) {
  std::string word;
  std::string_view rest;
  if (!SplitStateLine(line, &word, &rest)) {
    *error = "a state line reads \"off SCREEN\" or \"on SCREEN\"";
    return std::nullopt;
  }
  StateLine state;
  if (!ParseText(rest, kScreenFileWidth, "screen file", &state.screen_file, error)) {
    return std::nullopt;
  }
  state.state = word == "on" ? kStateOn : 1;
  state.line_number = line_number;
  return state;
}

void ApplyStateLines(const std::vector<StateLine>& states, RuleFile* file) {
  // The last word for each screen, by its name in capitals.
  std::map<std::string, const StateLine*> last;
  for (const StateLine& state : states) {
    last[UpperCase(TrimTrailingSpaces(state.screen_file))] = &state;
  }
  std::map<std::string, bool> shown;
  for (RuleLine& line : file->lines) {
    if (!IsHolidayKind(line.kind)) {
      continue;
    }
    const auto found = last.find(UpperCase(TrimTrailingSpaces(line.record.screen_file.view())));
    if (found != last.end()) {
      line.record.state = found->second->state;
      shown[found->first] = true;
    }
  }
  for (const StateLine& state : states) {
    const std::string name = UpperCase(TrimTrailingSpaces(state.screen_file));
    if (!shown[name]) {
      file->errors.push_back(
          {state.line_number,
           (state.state == kStateOn ? "on " : "off ") + FormatText(state.screen_file) +
               ": no holiday line shows the screen file " + FormatText(state.screen_file),
           state.file});
    }
  }
}

}  // namespace feston
