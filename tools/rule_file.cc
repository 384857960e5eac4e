#include "rule_file.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <set>

#include "cp437_text.h"

namespace feston {

namespace {

struct FeastSpelling {
  int feast;
  std::string_view words;  // lower case, single spaces
};

constexpr std::array<std::string_view, kFeastNameCount + 1> kFeastNames = {"",
                                                                           "Shrove Tuesday",
                                                                           "Ash Wednesday",
                                                                           "Palm Sunday",
                                                                           "Passover",
                                                                           "Maundy Thursday",
                                                                           "Good Friday",
                                                                           "Easter",
                                                                           "Rogation Sunday",
                                                                           "Ascension Day",
                                                                           "Pentecost",
                                                                           "Trinity Sunday",
                                                                           "Rosh Hashanah",
                                                                           "Yom Kippur",
                                                                           "Hanukkah"};

constexpr FeastSpelling kFeastSpellings[] = {
    {1, "shrove tuesday"},
    {2, "ash wednesday"},
    {3, "palm sunday"},
    {4, "passover"},
    {4, "passover (first day)"},
    {4, "first day of passover"},
    {5, "maundy thursday"},
    {6, "good friday"},
    {7, "easter"},
    {7, "easter sunday"},
    {8, "rogation sunday"},
    {9, "ascension day"},
    {9, "ascension"},
    {10, "pentecost"},
    {10, "whit sunday"},
    {11, "trinity sunday"},
    {12, "rosh hashanah"},
    {13, "yom kippur"},
    {14, "hanukkah"},
    {14, "hanukkah (first day)"},
    {14, "first day of hanukkah"},
    {14, "chanukah"},
};

constexpr std::array<std::string_view, 13> kMonthNames = {
    "",     "january", "february",  "march",   "april",    "may",     "june",
    "july", "august",  "september", "october", "november", "december"};

// The database's weekday numbers: 1 Friday to 7 Thursday.
constexpr std::array<std::string_view, 8> kWeekdayNames = {
    "", "friday", "saturday", "sunday", "monday", "tuesday", "wednesday", "thursday"};

constexpr std::array<std::string_view, 6> kOrdinals = {"", "1st", "2nd", "3rd", "4th", "last"};
constexpr std::array<std::string_view, 6> kOrdinalWords = {"",      "first",  "second",
                                                           "third", "fourth", "last"};

constexpr int kDaysInMonth[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) {
      ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) {
      ++i;
    }
    if (i > start) {
      words.emplace_back(text.substr(start, i - start));
    }
  }
  return words;
}

std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < words.size(); ++i) {
    if (!out.empty()) {
      out += ' ';
    }
    out += words[i];
  }
  return out;
}

// Splits a line at the "|" that stand outside quoted fields. A field is
// quoted when its first non-blank character is a double quote.
bool SplitFields(std::string_view line, std::vector<std::string_view>* fields, std::string* error) {
  std::size_t i = 0;
  for (;;) {
    const std::size_t start = i;
    while (i < line.size() && IsBlank(line[i])) {
      ++i;
    }
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        i += (line[i] == '\\' && i + 1 < line.size()) ? 2 : 1;
      }
      if (i >= line.size()) {
        *error = "a quoted field has no closing \"";
        return false;
      }
      ++i;
    }
    while (i < line.size() && line[i] != '|') {
      ++i;
    }
    fields->push_back(line.substr(start, i - start));
    if (i >= line.size()) {
      return true;
    }
    ++i;  // the "|"
  }
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') {
    return ch - '0';
  }
  if (ch >= 'a' && ch <= 'f') {
    return ch - 'a' + 10;
  }
  if (ch >= 'A' && ch <= 'F') {
    return ch - 'A' + 10;
  }
  return -1;
}

// Reads a name or screen file field into `width` bytes padded with spaces.
bool ParseText(std::string_view raw, int width, std::string_view what, std::string* out,
               std::string* error) {
  std::string_view text = Trim(raw);
  std::string bytes;
  if (!text.empty() && text.front() == '"') {
    const bool utf8 = HoldsUtf8(text);
    std::size_t i = 1;
    for (;;) {
      if (i >= text.size()) {
        *error = std::string(what) + ": the quoted text has no closing \"";
        return false;
      }
      const char ch = text[i];
      if (ch == '"') {
        break;
      }
      if (static_cast<unsigned char>(ch) >= 0x80) {
        // A byte that is not UTF-8 stands for itself, as it always has in
        // quotes, unless the field is UTF-8 text, where it would be a guess.
        if (!TakeCp437Character(text, &i, !utf8, &bytes, error)) {
          *error = std::string(what) + ": " + *error;
          return false;
        }
        continue;
      }
      if (ch != '\\') {
        bytes += ch;
        ++i;
        continue;
      }
      if (i + 1 >= text.size()) {
        *error = std::string(what) + ": a \\ ends the quoted text";
        return false;
      }
      const char next = text[i + 1];
      if (next == '\\' || next == '"') {
        bytes += next;
        i += 2;
      } else if (next == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
                 HexDigit(text[i + 3]) >= 0) {
        bytes += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
        i += 4;
      } else {
        *error = std::string(what) + ": unknown escape in quoted text (use \\\\, \\\" or \\xNN)";
        return false;
      }
    }
    if (!Trim(text.substr(i + 1)).empty()) {
      *error = std::string(what) + ": text after the closing \"";
      return false;
    }
  } else {
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte >= 0x80) {
        if (!TakeCp437Character(text, &i, false, &bytes, error)) {
          *error = std::string(what) + ": " + *error;
          return false;
        }
        continue;
      }
      if (byte < 0x20 || byte > 0x7E) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        *error = std::string(what) + ": character " + hex +
                 " must be written in a quoted field as " + hex;
        return false;
      }
      bytes += text[i];
      ++i;
    }
  }
  if (bytes.size() > static_cast<std::size_t>(width)) {
    *error = std::string(what) + " \"" + std::string(text) + "\" is " +
             std::to_string(bytes.size()) + " characters; " + std::to_string(width) + " fit";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(width), ' ');
  *out = std::move(bytes);
  return true;
}

bool ParseInt(std::string_view text, long low, long high, long* value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty() || text.size() > 8) {
    return false;
  }
  long magnitude = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return false;
  }
  const long signed_value = negative ? -magnitude : magnitude;
  if (signed_value < low || signed_value > high) {
    return false;
  }
  *value = signed_value;
  return true;
}

int IndexOf(std::string_view word, const std::string_view* names, int count, bool abbreviated) {
  for (int i = 1; i < count; ++i) {
    if (word == names[i] || (abbreviated && word.size() == 3 && names[i].substr(0, 3) == word)) {
      return i;
    }
  }
  return 0;
}

int MonthNumber(std::string_view word) {
  const int named = IndexOf(word, kMonthNames.data(), 13, true);
  if (named != 0) {
    return named;
  }
  long number = 0;
  if (ParseInt(word, 1, 12, &number) && word.front() != '+' && word.front() != '-') {
    return static_cast<int>(number);
  }
  return 0;
}

int WeekNumber(std::string_view word) {
  const int short_form = IndexOf(word, kOrdinals.data(), 6, false);
  return short_form != 0 ? short_form : IndexOf(word, kOrdinalWords.data(), 6, false);
}

bool ParseOffset(std::string_view word, std::int16_t* offset) {
  long value = 0;
  if (word.empty() || (word.front() != '+' && word.front() != '-') ||
      !ParseInt(word, -32768, 32767, &value)) {
    return false;
  }
  *offset = static_cast<std::int16_t>(value);
  return true;
}

// "MM/DD": a real day of the year (February 29 included).
bool ParseDate(std::string_view word, std::int16_t* month, std::int16_t* day) {
  const std::size_t slash = word.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash > 2 || word.size() - slash - 1 < 1 ||
      word.size() - slash - 1 > 2) {
    return false;
  }
  long m = 0;
  long d = 0;
  const std::string_view m_text = word.substr(0, slash);
  const std::string_view d_text = word.substr(slash + 1);
  if (m_text.front() == '+' || m_text.front() == '-' || d_text.front() == '+' ||
      d_text.front() == '-' || !ParseInt(m_text, 1, 12, &m) ||
      !ParseInt(d_text, 1, kDaysInMonth[m], &d)) {
    return false;
  }
  *month = static_cast<std::int16_t>(m);
  *day = static_cast<std::int16_t>(d);
  return true;
}

bool ParseWhen(std::string_view text, RuleLine* rule, std::string* error) {
  const std::vector<std::string> words = Words(Lower(text));
  const std::string joined = Join(words, 0, words.size());
  HolidayRecord& record = rule->record;
  record.state = kStateOn;
  if (words.empty()) {
    *error = "the line has no rule before its first \"|\"";
    return false;
  }
  if (joined == "default" || joined == "default pool") {
    rule->kind = RuleKind::kDefault;
    record.rule_type = joined == "default" ? 0 : RulePoolScreen;
    return true;
  }
  if (joined == "pool") {
    rule->kind = RuleKind::kPool;
    record.rule_type = RulePoolScreen;
    return true;
  }
  if (joined == "unused") {
    rule->kind = RuleKind::kUnused;
    record.rule_type = 0;
    record.state = 1;
    return true;
  }
  if (joined == "raw") {
    rule->kind = RuleKind::kRaw;
    record.rule_type = 0;
    return true;
  }
  if (joined == "friday the 13th" || joined == "friday 13th" || joined == "friday the thirteenth") {
    rule->kind = RuleKind::kFriday13;
    record.rule_type = RuleMoveableFeast;
    return true;
  }
  if (joined == "late-april wednesday" || joined == "late april wednesday") {
    rule->kind = RuleKind::kLateApril;
    record.rule_type = RuleMoveableFeast;
    return true;
  }
  for (const FeastSpelling& spelling : kFeastSpellings) {
    if (joined == spelling.words) {
      rule->kind = RuleKind::kFeast;
      rule->feast = spelling.feast;
      record.rule_type = RuleMoveableFeast;
      return true;
    }
  }
  if (ParseDate(words[0], &record.month, &record.day_or_weekday)) {
    rule->kind = RuleKind::kFixedDate;
    record.rule_type = RuleFixedDate;
    if (words.size() == 1) {
      return true;
    }
    if (words.size() == 2 && ParseOffset(words[1], &record.offset_or_week)) {
      return true;
    }
    *error = "after the date \"" + words[0] + "\" only an offset in days may follow, as in \"" +
             words[0] + " +1\"";
    return false;
  }
  const int week = WeekNumber(words[0]);
  if (week != 0) {
    // "4th Thursday of November +1"; the "of" may be "in" or left out.
    std::size_t at = 1;
    const int weekday = words.size() > at ? IndexOf(words[at], kWeekdayNames.data(), 8, true) : 0;
    ++at;
    if (words.size() > at && (words[at] == "of" || words[at] == "in")) {
      ++at;
    }
    const int month = words.size() > at ? MonthNumber(words[at]) : 0;
    ++at;
    if (weekday == 0 || month == 0) {
      *error = "a weekday rule reads like \"4th Thursday of November\" or \"last Monday of May\"";
      return false;
    }
    rule->kind = RuleKind::kWeekdayInMonth;
    record.rule_type = RuleWeekdayInMonth;
    record.month = static_cast<std::int16_t>(month);
    record.day_or_weekday = static_cast<std::int16_t>(weekday);
    record.offset_or_week = static_cast<std::int16_t>(week);
    if (words.size() == at) {
      return true;
    }
    if (words.size() == at + 1 && ParseOffset(words[at], &record.weekday_offset)) {
      return true;
    }
    *error = "only an offset in days, as in \"+1\", may follow the month";
    return false;
  }
  *error = "unknown rule \"" + std::string(Trim(text)) +
           "\" (a date like 12/25, a weekday rule like \"last Monday of May\", a feast like "
           "Easter, Friday the 13th, late-April Wednesday, pool, default, unused or raw)";
  return false;
}

enum Flag { kFlagState, kFlagUnread, kFlagType, kFlagMonth, kFlagDay, kFlagWeek, kFlagShift };

struct FlagSpelling {
  std::string_view word;
  Flag flag;
};

constexpr FlagSpelling kFlagWords[] = {
    {"state", kFlagState},          {"unread", kFlagUnread},      {"type", kFlagType},
    {"month", kFlagMonth},          {"day-or-weekday", kFlagDay}, {"offset-or-week", kFlagWeek},
    {"weekday-offset", kFlagShift},
};

// Whether a flag may be given on a line of this kind: a rule's own words
// come from the rule, and only raw lines and the default choose their type.
bool FlagAllowed(Flag flag, RuleKind kind) {
  switch (flag) {
    case kFlagState:
    case kFlagUnread:
      return true;
    case kFlagType:
      return kind == RuleKind::kRaw || kind == RuleKind::kDefault;
    case kFlagMonth:
      return kind != RuleKind::kFixedDate && kind != RuleKind::kWeekdayInMonth &&
             kind != RuleKind::kDefault;
    default:
      return kind != RuleKind::kFixedDate && kind != RuleKind::kWeekdayInMonth;
  }
}

bool ParseFlags(const std::vector<std::string>& words, RuleLine* rule, std::string* error) {
  HolidayRecord& record = rule->record;
  std::set<int> seen;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string word = Lower(words[i]);
    if (word == "on" || word == "off") {
      if (!seen.insert(kFlagState).second) {
        *error = "the state is given twice";
        return false;
      }
      record.state = word == "on" ? kStateOn : 1;
      continue;
    }
    const FlagSpelling* spelling = nullptr;
    for (const FlagSpelling& candidate : kFlagWords) {
      if (candidate.word == word) {
        spelling = &candidate;
      }
    }
    if (spelling == nullptr) {
      *error = "unknown flag \"" + words[i] +
               "\" (on, off, state N, unread N, type N, month N, day-or-weekday N, "
               "offset-or-week N, weekday-offset N)";
      return false;
    }
    if (!FlagAllowed(spelling->flag, rule->kind)) {
      *error = "\"" + word + "\" cannot be set on this kind of line";
      if (spelling->flag == kFlagMonth && rule->kind == RuleKind::kDefault) {
        *error += " (the default's month word is the record count)";
      } else if (spelling->flag != kFlagType) {
        *error += " (the rule sets it)";
      } else {
        *error += " (only raw lines and the default choose their type)";
      }
      return false;
    }
    if (!seen.insert(spelling->flag).second) {
      *error = "\"" + word + "\" is given twice";
      return false;
    }
    long value = 0;
    const long low = -32768;
    const long high = spelling->flag == kFlagUnread ? 65535 : 32767;
    if (i + 1 >= words.size() || !ParseInt(words[i + 1], low, high, &value)) {
      *error = "\"" + word + "\" needs a number from " + std::to_string(low) + " to " +
               std::to_string(high);
      return false;
    }
    ++i;
    const auto word16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
    switch (spelling->flag) {
      case kFlagState:
        record.state = word16;
        break;
      case kFlagUnread:
        record.unread = static_cast<std::uint16_t>(value & 0xFFFF);
        break;
      case kFlagType:
        record.rule_type = word16;
        break;
      case kFlagMonth:
        record.month = word16;
        break;
      case kFlagDay:
        record.day_or_weekday = word16;
        break;
      case kFlagWeek:
        record.offset_or_week = word16;
        break;
      case kFlagShift:
        record.weekday_offset = word16;
        break;
    }
  }
  return true;
}

bool SameRecord(const HolidayRecord& a, const HolidayRecord& b, bool compare_month) {
  return a.name == b.name && a.screen_file == b.screen_file && a.unread == b.unread &&
         a.state == b.state && a.rule_type == b.rule_type &&
         (!compare_month || a.month == b.month) && a.day_or_weekday == b.day_or_weekday &&
         a.offset_or_week == b.offset_or_week && a.weekday_offset == b.weekday_offset;
}

std::string Signed(int value) {
  return (value >= 0 ? "+" : "") + std::to_string(value);
}

std::string Capitalised(std::string_view word) {
  std::string out(word);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') {
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  }
  return out;
}

// The WHEN field of the plain form, or "" when the record has none.
std::string PlainWhen(const HolidayRecord& record, RuleKind kind, int feast) {
  switch (kind) {
    case RuleKind::kDefault:
      return record.rule_type == RulePoolScreen ? "default pool" : "default";
    case RuleKind::kFixedDate: {
      if (record.month < 1 || record.month > 12 || record.day_or_weekday < 1 ||
          record.day_or_weekday > kDaysInMonth[record.month]) {
        return "";
      }
      char date[16];
      std::snprintf(date, sizeof date, "%02d/%02d", record.month, record.day_or_weekday);
      std::string when = date;
      if (record.offset_or_week != 0) {
        when += " " + Signed(record.offset_or_week);
      }
      return when;
    }
    case RuleKind::kWeekdayInMonth: {
      if (record.month < 1 || record.month > 12 || record.day_or_weekday < 1 ||
          record.day_or_weekday > 7 || record.offset_or_week < 1 || record.offset_or_week > 5) {
        return "";
      }
      std::string when = std::string(kOrdinals[record.offset_or_week]) + " " +
                         Capitalised(kWeekdayNames[record.day_or_weekday]) + " of " +
                         Capitalised(kMonthNames[record.month]);
      if (record.weekday_offset != 0) {
        when += " " + Signed(record.weekday_offset);
      }
      return when;
    }
    case RuleKind::kFeast:
      return std::string(FeastName(feast));
    case RuleKind::kFriday13:
      return "Friday the 13th";
    case RuleKind::kLateApril:
      return "late-April Wednesday";
    case RuleKind::kPool:
      return "pool";
    case RuleKind::kUnused:
      return "unused";
    case RuleKind::kRaw:
      return "raw";
  }
  return "";
}

// The flags that carry what the WHEN field does not: only those whose
// value differs from what the rule alone gives.
std::string Flags(const HolidayRecord& record, const HolidayRecord& plain, RuleKind kind) {
  std::string flags;
  auto add = [&flags](std::string_view word, long value) {
    flags += flags.empty() ? "" : " ";
    flags += word;
    flags += ' ';
    flags += std::to_string(value);
  };
  const bool raw = kind == RuleKind::kRaw;
  if (raw || record.rule_type != plain.rule_type) {
    add("type", record.rule_type);
  }
  if (kind != RuleKind::kDefault && (raw || record.month != plain.month)) {
    add("month", record.month);
  }
  if (raw || record.day_or_weekday != plain.day_or_weekday) {
    add("day-or-weekday", record.day_or_weekday);
  }
  if (raw || record.offset_or_week != plain.offset_or_week) {
    add("offset-or-week", record.offset_or_week);
  }
  if (raw || record.weekday_offset != plain.weekday_offset) {
    add("weekday-offset", record.weekday_offset);
  }
  if (record.state != plain.state) {
    flags += flags.empty() ? "" : " ";
    if (record.state == kStateOn) {
      flags += "on";
    } else if (record.state == 1) {
      flags += "off";
    } else {
      flags += "state " + std::to_string(record.state);
    }
  }
  if (record.unread != 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "unread 0x%04X", record.unread);
    flags += flags.empty() ? "" : " ";
    flags += hex;
  }
  return flags;
}

std::optional<std::string> TryForm(const HolidayRecord& record, RuleKind kind, int feast) {
  const std::string when = PlainWhen(record, kind, feast);
  if (when.empty()) {
    return std::nullopt;
  }
  std::string error;
  std::optional<RuleLine> plain = ParseRuleLine(when + " | |", 0, &error);
  if (!plain) {
    return std::nullopt;
  }
  std::string line =
      when + " | " + FormatText(record.name) + " | " + FormatText(record.screen_file);
  const std::string flags = Flags(record, plain->record, kind);
  if (!flags.empty()) {
    line += " | " + flags;
  }
  // The line must read back as the very same record, or it is not used.
  std::optional<RuleLine> back = ParseRuleLine(line, 0, &error);
  if (!back || back->kind != kind || back->feast != feast ||
      !SameRecord(back->record, record, kind != RuleKind::kDefault)) {
    return std::nullopt;
  }
  return line;
}

}  // namespace

std::string_view FeastName(int feast) {
  return feast >= 1 && feast <= kFeastNameCount ? kFeastNames[static_cast<std::size_t>(feast)]
                                                : std::string_view();
}

std::string FormatText(std::string_view field) {
  while (!field.empty() && field.back() == ' ') {
    field.remove_suffix(1);
  }
  // Printable code page 437 bytes are written as their UTF-8 characters,
  // which read back as the same bytes; any other byte as \xNN in quotes.
  bool bare = field.empty() || (field.front() != ' ' && field.front() != '"');
  for (const char ch : field) {
    if (!IsPrintableCp437(static_cast<unsigned char>(ch)) || ch == '|') {
      bare = false;
    }
  }
  std::string out = bare ? "" : "\"";
  for (const char ch : field) {
    if (!bare && (ch == '"' || ch == '\\')) {
      out += '\\';
    }
    AppendShown(out, static_cast<unsigned char>(ch));
  }
  if (!bare) {
    out += '"';
  }
  return out;
}

std::optional<RuleLine> ParseRuleLine(std::string_view line, int line_number, std::string* error) {
  error->clear();
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == '#') {
    return std::nullopt;
  }
  std::vector<std::string_view> fields;
  if (!SplitFields(line, &fields, error)) {
    return std::nullopt;
  }
  if (fields.size() < 3) {
    *error = "a holiday line reads WHEN | NAME | SCREEN, with \"|\" between the fields";
    return std::nullopt;
  }
  RuleLine rule;
  rule.line_number = line_number;
  rule.record = HolidayRecord{};
  std::string name;
  std::string screen_file;
  if (!ParseWhen(fields[0], &rule, error) ||
      !ParseText(fields[1], kNameWidth, "name", &name, error) ||
      !ParseText(fields[2], kScreenFileWidth, "screen file", &screen_file, error)) {
    return std::nullopt;
  }
  rule.record.name = name;
  rule.record.screen_file = screen_file;
  std::vector<std::string> flags;
  for (std::size_t i = 3; i < fields.size(); ++i) {
    for (std::string& word : Words(fields[i])) {
      flags.push_back(std::move(word));
    }
  }
  if (!ParseFlags(flags, &rule, error)) {
    return std::nullopt;
  }
  return rule;
}

RuleFile ParseRuleFile(std::string_view text) {
  RuleFile file;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    std::string error;
    std::optional<RuleLine> rule = ParseRuleLine(line, line_number, &error);
    if (rule) {
      file.lines.push_back(*rule);
    } else if (!error.empty()) {
      file.errors.push_back({line_number, error});
    }
  }
  return file;
}

std::string FormatRuleLine(const HolidayRecord& record, RuleKind kind, int feast) {
  if (std::optional<std::string> line = TryForm(record, kind, feast)) {
    return *line;
  }
  // Every field can be set on a raw line, so this form always reads back;
  // dump checks the whole file it writes all the same.
  return TryForm(record, RuleKind::kRaw, 0).value_or("# a record that cannot be written");
}

}  // namespace feston
