// The WHEN forms of the rule types dated by the sky: "Chinese 1/1", "Korean 1/1 -1", "Vietnamese
// leap 6/1", "solar term 5", "Japanese March equinox" and "Persian 1/13 +1". Tested by
// tests/tools/sky_forms_test.cc.
#include "sky_forms.h"

#include "rule_forms.h"
#include "rule_text.h"

namespace feston {

namespace {

// The calendars by their number in WeekdayOffset; the lunisolar dates know
// the first three.
constexpr std::string_view kCalendars[] = {"chinese", "korean", "vietnamese", "japanese"};
constexpr int kLunisolarCalendars = 3;
constexpr int kTermCalendars = 4;
constexpr int kLeapMonth = 100;

// The solar terms that have a name of their own: the equinoxes and solstices.
struct NamedTerm {
  int term;
  std::string_view month;
  std::string_view event;
};
constexpr NamedTerm kNamedTerms[] = {
    {4, "march", "equinox"},
    {10, "june", "solstice"},
    {16, "september", "equinox"},
    {22, "december", "solstice"},
};

int CalendarNumber(std::string_view word, int count) {
  for (int c = 0; c < count; ++c) {
    if (kCalendars[c] == word) {
      return c;
    }
  }
  return -1;
}

// "M/D" with the month 1 to 12 and the day 1 to `days`, written without signs.
bool ParseMonthDay(std::string_view word, int days, std::int16_t* month, std::int16_t* day) {
  const std::size_t slash = word.find('/');
  if (slash == std::string_view::npos) {
    return false;
  }
  const std::string_view m = word.substr(0, slash);
  const std::string_view d = word.substr(slash + 1);
  long month_value = 0;
  long day_value = 0;
  if (m.empty() || d.empty() || m.front() == '+' || m.front() == '-' || d.front() == '+' ||
      d.front() == '-' || !ParseInt(m, 1, 12, &month_value) || !ParseInt(d, 1, days, &day_value)) {
    return false;
  }
  *month = static_cast<std::int16_t>(month_value);
  *day = static_cast<std::int16_t>(day_value);
  return true;
}

bool IsTermStart(const std::vector<std::string>& words, std::size_t at) {
  if (at >= words.size()) {
    return false;
  }
  if (words[at] == "solar") {
    return true;
  }
  for (const NamedTerm& named : kNamedTerms) {
    if (words[at] == named.month && at + 1 < words.size() &&
        (words[at + 1] == "equinox" || words[at + 1] == "solstice")) {
      return true;
    }
  }
  return false;
}

std::string Named(std::string_view word) {
  return Capitalised(word);
}

}  // namespace

FormMatch ParseLunisolar(const std::vector<std::string>& words, HolidayRecord* record,
                         std::string* error) {
  const int calendar = CalendarNumber(words[0], kLunisolarCalendars);
  if (calendar < 0 || IsTermStart(words, 1)) {
    return FormMatch::kNotMine;
  }
  std::size_t end = 0;
  const bool offset = TakeOffset(words, &end, &record->offset_or_week);
  const bool leap = end == 3 && words[1] == "leap";
  if (!offset || end != (leap ? 3U : 2U) ||
      !ParseMonthDay(words[end - 1], 30, &record->month, &record->day_or_weekday)) {
    *error = Named(words[0]) +
             " dates read like \"Chinese 1/1\", \"Korean 1/1 -1\" or \"Vietnamese leap 6/1 +1\": "
             "Chinese, Korean or Vietnamese, \"leap\" for the leap month, the lunar month 1 to "
             "12 / day 1 to 30, and any days added; or a solar term, like \"" +
             Named(words[0]) + " solar term 5\"";
    return FormMatch::kError;
  }
  record->rule_type = RuleLunisolarDate;
  record->month = static_cast<std::int16_t>(record->month + (leap ? kLeapMonth : 0));
  record->weekday_offset = static_cast<std::int16_t>(calendar);
  return FormMatch::kRead;
}

std::string FormatLunisolar(const HolidayRecord& record) {
  const int calendar = record.weekday_offset;
  const bool leap = record.month > kLeapMonth;
  const int month = leap ? record.month - kLeapMonth : record.month;
  if (calendar < 0 || calendar >= kLunisolarCalendars || month < 1 || month > 12 ||
      record.day_or_weekday < 1 || record.day_or_weekday > 30) {
    return "";
  }
  return WithOffset(Named(kCalendars[calendar]) + (leap ? " leap " : " ") +
                        DateText(month, record.day_or_weekday),
                    record.offset_or_week);
}

FormMatch ParseSolarTerm(const std::vector<std::string>& words, HolidayRecord* record,
                         std::string* error) {
  int calendar = CalendarNumber(words[0], kTermCalendars);
  const std::size_t at = calendar < 0 ? 0 : 1;
  // "Japanese" has no lunisolar dates, so whatever follows it is a term.
  if (!IsTermStart(words, at) && calendar != 3) {
    return FormMatch::kNotMine;
  }
  calendar = calendar < 0 ? 0 : calendar;
  std::size_t end = 0;
  const bool offset = TakeOffset(words, &end, &record->offset_or_week);
  long term = 0;
  bool read = false;
  if (offset && end == at + 3 && words[at] == "solar" && words[at + 1] == "term" &&
      words[at + 2].front() != '+' && words[at + 2].front() != '-') {
    read = ParseInt(words[at + 2], 1, 24, &term);
  } else if (offset && end == at + 2) {
    for (const NamedTerm& named : kNamedTerms) {
      if (words[at] == named.month && words[at + 1] == named.event) {
        term = named.term;
        read = true;
      }
    }
  }
  if (!read) {
    *error =
        "a solar term reads like \"solar term 5\", \"March equinox\" or \"Korean solar term 5 "
        "+1\": Chinese (the default), Korean, Vietnamese or Japanese, then \"solar term\" 1 to "
        "24 (1 at 315 degrees), March equinox, June solstice, September equinox or December "
        "solstice, and any days added";
    return FormMatch::kError;
  }
  record->rule_type = RuleSolarTermDate;
  record->month = static_cast<std::int16_t>(term);
  record->weekday_offset = static_cast<std::int16_t>(calendar);
  return FormMatch::kRead;
}

std::string FormatSolarTerm(const HolidayRecord& record) {
  const int calendar = record.weekday_offset;
  if (calendar < 0 || calendar >= kTermCalendars || record.month < 1 || record.month > 24) {
    return "";
  }
  std::string when = calendar == 0 ? "" : Named(kCalendars[calendar]) + " ";
  std::string term = "solar term " + std::to_string(record.month);
  for (const NamedTerm& named : kNamedTerms) {
    if (named.term == record.month) {
      term = Named(named.month) + " " + std::string(named.event);
    }
  }
  return WithOffset(when + term, record.offset_or_week);
}

FormMatch ParsePersian(const std::vector<std::string>& words, HolidayRecord* record,
                       std::string* error) {
  if (words[0] != "persian") {
    return FormMatch::kNotMine;
  }
  std::size_t end = 0;
  if (!TakeOffset(words, &end, &record->offset_or_week) || end != 2 ||
      !ParseMonthDay(words[1], 31, &record->month, &record->day_or_weekday)) {
    *error =
        "a Persian date reads like \"Persian 1/1\" or \"Persian 1/13 +1\": the month 1 "
        "(Farvardin) to 12 (Esfand) / day 1 to 31, and any days added";
    return FormMatch::kError;
  }
  record->rule_type = RulePersianDate;
  return FormMatch::kRead;
}

std::string FormatPersian(const HolidayRecord& record) {
  if (record.month < 1 || record.month > 12 || record.day_or_weekday < 1 ||
      record.day_or_weekday > 31) {
    return "";
  }
  return WithOffset("Persian " + DateText(record.month, record.day_or_weekday),
                    record.offset_or_week);
}

}  // namespace feston
