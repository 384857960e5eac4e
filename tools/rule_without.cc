// "without \"NAME\"": a rule-file line that takes a holiday of an included
// set back out. Tested by tests/tools/rule_without_test.cc.
#include "rule_without.h"

#include <cstddef>

#include "linked_forms.h"
#include "rule_text.h"

namespace feston {

namespace {

constexpr std::string_view kWord = "without";

}  // namespace

FormMatch ParseWithoutLine(std::string_view line, std::string* name, std::string* error) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.size() < kWord.size() || Lower(trimmed.substr(0, kWord.size())) != kWord ||
      (trimmed.size() > kWord.size() && !IsBlank(trimmed[kWord.size()]) &&
       trimmed[kWord.size()] != '"')) {
    return FormMatch::kNotMine;
  }
  const std::string_view quoted = Trim(trimmed.substr(kWord.size()));
  std::string why;
  if (quoted.empty() || quoted.front() != '"') {
    why = "\"without\" needs the name of a holiday line above it, in double quotes";
  } else if (!ParseText(quoted, kNameWidth, "name", name, &why)) {
    why = "\"without\": " + why;
  } else if (Trim(*name).empty()) {
    why = "\"without\" names no holiday";
  }
  if (!why.empty()) {
    *error = why + " (the line reads like without \"Columbus Day\")";
    return FormMatch::kError;
  }
  return FormMatch::kRead;
}

int RemoveHoliday(std::vector<RuleLine>* lines, std::string_view name) {
  std::vector<RuleLine>& all = *lines;
  std::vector<bool> out(all.size(), false);
  int named = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].kind != RuleKind::kYearRange && SameName(all[i].record.name.view(), name)) {
      out[i] = true;
      ++named;
    }
  }
  if (named == 0) {
    return 0;  // an error of the without line: the file stays as it is
  }
  // The days off in lieu of what goes: those found before anything is taken
  // out, since the holiday line above a day off is the one it observes.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const RuleLine& line = all[i];
    if (line.kind != RuleKind::kObservedDay) {
      continue;
    }
    if (line.observed_by == ObservedBy::kName) {
      out[i] = out[i] || SameName(line.observed_name, name);
    } else if (line.observed_by == ObservedBy::kLineAbove) {
      const int above = ObservedLineAbove(all, i);
      out[i] = out[i] || (above >= 0 && out[static_cast<std::size_t>(above)]);
    }
  }
  // A year range gives the years of the line right above it, which may be a
  // day off taken out with its holiday.
  for (std::size_t i = 1; i < all.size(); ++i) {
    if (all[i].kind == RuleKind::kYearRange && out[i - 1] &&
        all[i - 1].kind != RuleKind::kYearRange && all[i].file == all[i - 1].file) {
      out[i] = true;
    }
  }
  std::vector<RuleLine> kept;
  kept.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!out[i]) {
      kept.push_back(std::move(all[i]));
    }
  }
  all = std::move(kept);
  return named;
}

}  // namespace feston
