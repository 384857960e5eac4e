// The WHEN forms of the rules that refer to another holiday line. Tested by
// tests/tools/linked_forms_test.cc.
#include "linked_forms.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/text.h"
#include "calendar/year_range.h"
#include "rule_forms.h"
#include "rule_text.h"

namespace feston {

namespace {

constexpr int kEveryDay = 127;
constexpr std::string_view kSaturdayBefore = "saturday to the day before";
constexpr std::string_view kAlsoWhenTaken = "also when taken";

// The lower-case words of `text`, commas taken for blanks.
std::vector<std::string> WordsWithoutCommas(std::string_view text) {
  std::string plain;
  for (const char ch : text) {
    plain += ch == ',' ? ' ' : ch;
  }
  return Words(Lower(plain));
}

// Takes the words of `phrase` off the end of `words`, if they end so.
bool TakeSuffix(std::vector<std::string>& words, std::string_view phrase) {
  const std::vector<std::string> tail = Words(phrase);
  if (words.size() < tail.size() ||
      !std::equal(tail.begin(), tail.end(), words.end() - static_cast<long>(tail.size()))) {
    return false;
  }
  words.resize(words.size() - tail.size());
  return true;
}

// The end of the double-quoted name at the start of `text` (the index after
// its closing quote), or 0 when it has none.
std::size_t QuotedEnd(std::string_view text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return 0;
}

FormMatch ParseObserved(std::string_view rest, RuleLine* rule, std::string* error) {
  *error =
      "a day off in lieu reads like \"observed Saturday and Sunday\", \"observed \\\"New Year's "
      "Day\\\" Saturday and Sunday, Saturday to the day before\" or \"observed Sunday, also "
      "when taken\": the holiday it observes (the holiday line above, a name in double quotes "
      "or record N), the weekdays that are days off, then the two options";
  HolidayRecord& record = rule->record;
  record.rule_type = RuleObservedDay;
  record.month = 0;
  rest = Trim(rest);
  if (!rest.empty() && rest.front() == '"') {
    const std::size_t end = QuotedEnd(rest);
    std::string name;
    std::string why;
    if (end == 0 || !ParseText(rest.substr(0, end), kNameWidth, "name", &name, &why) ||
        Trim(name).empty()) {
      return FormMatch::kError;
    }
    rule->observed_by = ObservedBy::kName;
    rule->observed_name = name;
    rest = rest.substr(end);
  }
  std::vector<std::string> words = WordsWithoutCommas(rest);
  if (rule->observed_by != ObservedBy::kName && !words.empty() && words[0] == "record") {
    long number = 0;
    if (words.size() < 2 || !ParseInt(words[1], -32768, 32767, &number)) {
      return FormMatch::kError;
    }
    rule->observed_by = ObservedBy::kNumber;
    record.month = static_cast<std::int16_t>(number);
    words.erase(words.begin(), words.begin() + 2);
  }
  bool mode = false;
  bool taken = false;
  for (int i = 0; i < 2; ++i) {
    taken = taken || TakeSuffix(words, kAlsoWhenTaken);
    mode = mode || TakeSuffix(words, kSaturdayBefore);
  }
  int mask = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "and" && i > 0 && i + 1 < words.size()) {
      continue;
    }
    const int weekday = WeekdayNumber(words[i]);
    const int bit = weekday == 0 ? 0 : 1 << (weekday - 1);
    if (bit == 0 || (mask & bit) != 0) {
      return FormMatch::kError;
    }
    mask |= bit;
  }
  record.day_or_weekday = static_cast<std::int16_t>(mask);
  record.offset_or_week = static_cast<std::int16_t>(mode ? 2 : 1);
  record.weekday_offset = static_cast<std::int16_t>(taken ? 1 : 0);
  rule->kind = RuleKind::kObservedDay;
  error->clear();
  return FormMatch::kRead;
}

FormMatch ParseYearRange(const std::vector<std::string>& words, RuleLine* rule,
                         std::string* error) {
  long years[2] = {0, 0};
  std::size_t at = 0;
  bool ok = true;
  for (int which = 0; which < 2 && at < words.size(); ++which) {
    if (words[at] != (which == 0 ? "from" : "until")) {
      continue;
    }
    ok = ok && at + 1 < words.size() &&
         std::isdigit(static_cast<unsigned char>(words[at + 1][0])) &&
         ParseInt(words[at + 1], 1, 32767, &years[which]);
    at += 2;
  }
  if (!ok || at != words.size() || at == 0) {
    *error =
        "the years of the holiday line above read \"from 2021\", \"until 2023\" or \"from 2014 "
        "until 2020\", years in full";
    return FormMatch::kError;
  }
  HolidayRecord& record = rule->record;
  record.rule_type = RuleYearRange;
  record.month = static_cast<std::int16_t>(years[0]);
  record.day_or_weekday = static_cast<std::int16_t>(years[1]);
  rule->kind = RuleKind::kYearRange;
  return FormMatch::kRead;
}

std::string MaskText(int mask) {
  std::vector<std::string> days;
  for (const int weekday : kWeekdaysFromMonday) {
    if ((mask >> (weekday - 1) & 1) != 0) {
      days.push_back(Capitalised(WeekdayName(weekday)));
    }
  }
  std::string text;
  for (std::size_t i = 0; i < days.size(); ++i) {
    text += i == 0 ? "" : i + 1 == days.size() ? " and " : ", ";
    text += days[i];
  }
  return text;
}

}  // namespace

FormMatch ParseLinkedWhen(std::string_view text, RuleLine* rule, std::string* error) {
  const std::string_view trimmed = Trim(text);
  const std::vector<std::string> words = Words(Lower(trimmed));
  if (words.empty()) {
    return FormMatch::kNotMine;
  }
  if (words[0] == "from" || words[0] == "until") {
    return ParseYearRange(words, rule, error);
  }
  const std::string_view head = trimmed.substr(0, 8);
  const bool observed = Lower(head) == "observed" && (trimmed.size() == 8 || IsBlank(trimmed[8]) ||
                                                      trimmed[8] == ',' || trimmed[8] == '"');
  return observed ? ParseObserved(trimmed.substr(8), rule, error) : FormMatch::kNotMine;
}

std::string ObservedWhen(const HolidayRecord& record, std::string_view observed) {
  if (record.rule_type != RuleObservedDay || record.day_or_weekday < 0 ||
      record.day_or_weekday > kEveryDay || record.offset_or_week < 1 || record.offset_or_week > 2 ||
      record.weekday_offset < 0 || record.weekday_offset > 1) {
    return "";
  }
  std::string when = "observed";
  if (!observed.empty()) {
    when += " " + std::string(observed);
  }
  if (record.day_or_weekday != 0) {
    when += " " + MaskText(record.day_or_weekday);
  }
  if (record.offset_or_week == 2) {
    when += ", " + Capitalised(kSaturdayBefore);
  }
  if (record.weekday_offset == 1) {
    when += ", " + std::string(kAlsoWhenTaken);
  }
  return when;
}

std::string YearRangeWhen(const HolidayRecord& record) {
  const int first = record.month;
  const int last = record.day_or_weekday;
  if (record.rule_type != RuleYearRange || first < 0 || last < 0 || (first == 0 && last == 0)) {
    return "";
  }
  std::string when;
  if (first != 0) {
    when = "from " + std::to_string(first);
  }
  if (last != 0) {
    when += (when.empty() ? "" : " ") + std::string("until ") + std::to_string(last);
  }
  return when;
}

bool LinkedFormSets(RuleKind kind, unsigned word) {
  if (kind == RuleKind::kObservedDay) {
    return true;
  }
  return kind == RuleKind::kYearRange && (word == kWordMonth || word == kWordDay);
}

std::string QuotedName(std::string_view name) {
  const std::string shown = FormatText(name);
  if (shown.empty() || shown.find_first_of("\"\\") != std::string::npos) {
    return "";
  }
  return "\"" + shown + "\"";
}

bool SameName(std::string_view a, std::string_view b) {
  return Lower(TrimTrailingSpaces(a)) == Lower(TrimTrailingSpaces(b));
}

bool Observable(const RuleLine& line) {
  return line.kind != RuleKind::kDefault && line.kind != RuleKind::kObservedDay &&
         line.record.rule_type != RuleObservedDay && IsDatedRuleType(line.record.rule_type);
}

int ObservedLineAbove(const std::vector<RuleLine>& lines, std::size_t at) {
  for (std::size_t j = at; j-- > 0;) {
    if (lines[j].file != lines[at].file) {
      return -1;
    }
    if (Observable(lines[j])) {
      return static_cast<int>(j);
    }
  }
  return -1;
}

}  // namespace feston
