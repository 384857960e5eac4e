// The WHEN forms of the rule types that date holidays of other calendars and customs: "Easter +1",
// "Orthodox Easter", "Tuesday on or after 11/2", "Hebrew 14 Adar II", "Islamic 1 Shawwal", "Julian
// 12/25", "5/15/2027" and "12/25 substitute Sunday to Monday". Tested by
// tests/tools/rule_forms_test.cc.
#include "rule_forms.h"

#include <cstdio>
#include <iterator>

#include "calendar/feast_computus.h"
#include "calendar/islamic_methods.h"
#include "moved_date_form.h"
#include "rule_text.h"
#include "sky_forms.h"

namespace feston {

namespace {

struct MonthSpelling {
  int month;
  std::string_view words;  // lower case, single spaces; the first for each month is canonical
};

constexpr MonthSpelling kHebrewMonths[] = {
    {1, "nisan"},    {2, "iyyar"},       {2, "iyar"},    {3, "sivan"},    {4, "tammuz"},
    {5, "av"},       {6, "elul"},        {7, "tishrei"}, {7, "tishri"},   {8, "heshvan"},
    {8, "cheshvan"}, {8, "marcheshvan"}, {9, "kislev"},  {10, "tevet"},   {11, "shevat"},
    {11, "shvat"},   {12, "adar"},       {12, "adar i"}, {13, "adar ii"},
};

constexpr MonthSpelling kIslamicMonths[] = {
    {1, "muharram"},        {2, "safar"},          {3, "rabi al-awwal"},   {3, "rabi i"},
    {4, "rabi al-thani"},   {4, "rabi ii"},        {5, "jumada al-awwal"}, {5, "jumada i"},
    {6, "jumada al-thani"}, {6, "jumada ii"},      {7, "rajab"},           {8, "shaban"},
    {8, "sha'ban"},         {9, "ramadan"},        {10, "shawwal"},        {11, "dhu al-qadah"},
    {11, "dhu al-qi'dah"},  {12, "dhu al-hijjah"},
};

// The phrase after "substitute" for each code; it reads with or without its commas.
constexpr std::string_view kSubstitutePhrases[] = {
    "",
    "Saturday to Friday, Sunday to Monday",
    "Saturday and Sunday to Monday",
    "Sunday to Monday",
    "Saturday to Monday, Sunday to Tuesday",
    "Sunday to Tuesday",
};
constexpr int kSubstituteCodes = 5;

// The names the dump writes, by month number.
constexpr std::string_view kHebrewNames[] = {"",      "Nisan",  "Iyyar",   "Sivan",   "Tammuz",
                                             "Av",    "Elul",   "Tishrei", "Heshvan", "Kislev",
                                             "Tevet", "Shevat", "Adar",    "Adar II"};
constexpr std::string_view kIslamicNames[] = {"",
                                              "Muharram",
                                              "Safar",
                                              "Rabi al-Awwal",
                                              "Rabi al-Thani",
                                              "Jumada al-Awwal",
                                              "Jumada al-Thani",
                                              "Rajab",
                                              "Shaban",
                                              "Ramadan",
                                              "Shawwal",
                                              "Dhu al-Qadah",
                                              "Dhu al-Hijjah"};

// A calendar's months: every spelling read, and the name written.
struct CalendarMonths {
  const MonthSpelling* spellings;
  std::size_t spelling_count;
  const std::string_view* names;
  int count;
};

constexpr CalendarMonths kHebrew = {kHebrewMonths, std::size(kHebrewMonths), kHebrewNames, 13};
constexpr CalendarMonths kIslamic = {kIslamicMonths, std::size(kIslamicMonths), kIslamicNames, 12};

int MonthByName(const CalendarMonths& months, std::string_view words) {
  for (std::size_t i = 0; i < months.spelling_count; ++i) {
    if (months.spellings[i].words == words) {
      return months.spellings[i].month;
    }
  }
  return 0;
}

std::string_view CanonicalMonth(const CalendarMonths& months, int month) {
  return month >= 1 && month <= months.count ? months.names[month] : std::string_view();
}

std::string MonthList(const CalendarMonths& months) {
  std::string list;
  for (int month = 1; month <= months.count; ++month) {
    list += month > 1 ? ", " : "";
    list += months.names[month];
  }
  return list;
}

// "M/D/YYYY", the year in full.
bool ParseDateWithYear(std::string_view word, HolidayRecord* record) {
  const std::size_t slash = word.rfind('/');
  if (slash == std::string_view::npos || slash + 1 >= word.size() ||
      !ParseDate(word.substr(0, slash), &record->month, &record->day_or_weekday)) {
    return false;
  }
  const std::string_view year_text = word.substr(slash + 1);
  long year = 0;
  if (year_text.front() == '+' || year_text.front() == '-' ||
      !ParseInt(year_text, kFirstComputedYear, kLastComputedYear, &year) ||
      (record->month == 2 && record->day_or_weekday == 29 &&
       !IsGregorianLeapYear(static_cast<int>(year)))) {
    return false;
  }
  record->weekday_offset = static_cast<std::int16_t>(year);
  return true;
}

bool IsDateWithYear(std::string_view word) {
  const std::size_t first = word.find('/');
  return first != std::string_view::npos && word.find('/', first + 1) != std::string_view::npos;
}

FormMatch ParseEaster(const std::vector<std::string>& words, HolidayRecord* record,
                      std::string* error) {
  const bool orthodox = words[0] == "orthodox";
  if (!orthodox && (words[0] != "easter" || words.size() != 2 ||
                    (words[1].front() != '+' && words[1].front() != '-'))) {
    // A bare "Easter" and "Easter Sunday" are the feast.
    return FormMatch::kNotMine;
  }
  std::size_t end = 0;
  const bool offset = TakeOffset(words, &end, &record->offset_or_week);
  const std::size_t want = orthodox ? 2 : 1;
  if (!offset || end != want || (orthodox && words[1] != "easter")) {
    *error = orthodox ? "Orthodox Easter reads \"Orthodox Easter\" or \"Orthodox Easter -2\""
                      : "Easter with days added reads \"Easter +1\" or \"Easter -2\"";
    return FormMatch::kError;
  }
  record->rule_type = RuleEasterDate;
  record->month = static_cast<std::int16_t>(orthodox ? 2 : 1);
  return FormMatch::kRead;
}

std::string FormatEaster(const HolidayRecord& record) {
  if (record.month == 1) {
    return "Easter " + Signed(record.offset_or_week);
  }
  return record.month == 2 ? WithOffset("Orthodox Easter", record.offset_or_week) : "";
}

FormMatch ParseWeekdayNear(const std::vector<std::string>& words, HolidayRecord* record,
                           std::string* error) {
  const int weekday = WeekdayNumber(words[0]);
  if (weekday == 0 || words.size() < 2 || words[1] != "on") {
    return FormMatch::kNotMine;
  }
  std::size_t end = 0;
  if (!TakeOffset(words, &end, &record->offset_or_week) || end != 5 || words[2] != "or" ||
      (words[3] != "after" && words[3] != "before") ||
      !ParseDate(words[4], &record->month, &record->day_or_weekday)) {
    *error =
        "a weekday near a date reads like \"Tuesday on or after 11/2\" or \"Monday on or "
        "before 5/24 +1\"";
    return FormMatch::kError;
  }
  record->rule_type = RuleWeekdayNearDate;
  record->weekday_offset = static_cast<std::int16_t>(words[3] == "after" ? weekday : -weekday);
  return FormMatch::kRead;
}

std::string FormatWeekdayNear(const HolidayRecord& record) {
  const int weekday = record.weekday_offset < 0 ? -record.weekday_offset : record.weekday_offset;
  if (weekday < 1 || weekday > 7 || record.month < 1 || record.month > 12 ||
      record.day_or_weekday < 1 || record.day_or_weekday > DaysInAnyYear(record.month)) {
    return "";
  }
  return WithOffset(Capitalised(WeekdayName(weekday)) +
                        (record.weekday_offset > 0 ? " on or after " : " on or before ") +
                        DateText(record.month, record.day_or_weekday),
                    record.offset_or_week);
}

// "Hebrew 14 Adar II +1", "Islamic 1 Shawwal".
FormMatch ParseCalendarDay(const std::vector<std::string>& words, std::string_view calendar,
                           const CalendarMonths& months, int rule_type, HolidayRecord* record,
                           std::string* error) {
  if (words[0] != calendar) {
    return FormMatch::kNotMine;
  }
  std::size_t end = 0;
  long day = 0;
  const bool offset = TakeOffset(words, &end, &record->offset_or_week);
  const int month = end > 2 ? MonthByName(months, Join(words, 2, end)) : 0;
  if (!offset || words.size() < 3 || words[1].front() == '+' || !ParseInt(words[1], 1, 30, &day) ||
      month == 0) {
    *error =
        Capitalised(calendar) + " dates read like \"" +
        (rule_type == RuleHebrewDate ? "Hebrew 14 Adar II" : "Islamic 1 Shawwal") +
        "\" or with days added, \"... +1\": a day 1 to 30, then the month: " + MonthList(months);
    return FormMatch::kError;
  }
  record->rule_type = static_cast<std::int16_t>(rule_type);
  record->month = static_cast<std::int16_t>(month);
  record->day_or_weekday = static_cast<std::int16_t>(day);
  return FormMatch::kRead;
}

std::string FormatCalendarDay(const HolidayRecord& record, std::string_view calendar,
                              const CalendarMonths& months) {
  const std::string month(CanonicalMonth(months, record.month));
  if (month.empty() || record.day_or_weekday < 1 || record.day_or_weekday > 30) {
    return "";
  }
  return WithOffset(
      Capitalised(calendar) + " " + std::to_string(record.day_or_weekday) + " " + month,
      record.offset_or_week);
}

FormMatch ParseHebrew(const std::vector<std::string>& words, HolidayRecord* record,
                      std::string* error) {
  return ParseCalendarDay(words, "hebrew", kHebrew, RuleHebrewDate, record, error);
}

std::string FormatHebrew(const HolidayRecord& record) {
  return FormatCalendarDay(record, "hebrew", kHebrew);
}

// The methods an Islamic date may name in parentheses after its month, by
// their number; the arithmetical calendar, method 0, goes without one.
std::string MethodList() {
  std::string list;
  for (int method = 1; method < kIslamicMethodCount; ++method) {
    list += method > 1 ? ", " : "";
    list += IslamicMethodName(method);
  }
  return list;
}

// The method named by the words "(umm al-qura)", or -1.
int MethodByName(std::string_view words) {
  if (words == "arithmetical") {
    return kIslamicArithmetical;
  }
  for (int method = 1; method < kIslamicMethodCount; ++method) {
    if (Lower(IslamicMethodName(method)) == words) {
      return method;
    }
  }
  return -1;
}

// "Islamic 1 Shawwal", "Islamic 1 Shawwal (Umm al-Qura)", "Islamic 10 Dhu
// al-Hijjah (Turkey) -1": the method stands after the month, before any
// days added.
FormMatch ParseIslamic(const std::vector<std::string>& words, HolidayRecord* record,
                       std::string* error) {
  if (words[0] != "islamic") {
    return FormMatch::kNotMine;
  }
  std::vector<std::string> date;
  std::size_t open = words.size();
  std::size_t close = words.size();
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (open == words.size() && words[i].front() == '(') {
      open = i;
    }
    if (open != words.size() && close == words.size() && words[i].back() == ')') {
      close = i;
    }
    if (open == words.size() || (close != words.size() && i > close)) {
      date.push_back(words[i]);
    }
  }
  int method = kIslamicArithmetical;
  if (open != words.size()) {
    std::string name = close == words.size() ? "" : Join(words, open, close + 1);
    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : "";
    method = MethodByName(name);
    // The method comes last but for the days added.
    const std::size_t after = words.size() - close - 1;
    if (method < 0 || after > 1 ||
        (after == 1 && words.back().front() != '+' && words.back().front() != '-')) {
      const bool unknown = method < 0 && close != words.size();
      *error = (unknown ? "\"(" + name + ")\" is no method: an" : std::string("an")) +
               " Islamic date names its method in parentheses after the month, like "
               "\"Islamic 1 Shawwal (Umm al-Qura)\" or \"Islamic 10 Dhu al-Hijjah (Turkey) "
               "-1\": " +
               MethodList() + ", or none for the arithmetical calendar";
      return FormMatch::kError;
    }
  }
  const FormMatch match =
      ParseCalendarDay(date, "islamic", kIslamic, RuleIslamicDate, record, error);
  if (match == FormMatch::kRead) {
    record->weekday_offset = static_cast<std::int16_t>(method);
  }
  return match;
}

std::string FormatIslamic(const HolidayRecord& record) {
  const int method = record.weekday_offset;
  if (method < 0 || method >= kIslamicMethodCount) {
    return "";
  }
  HolidayRecord date = record;
  date.offset_or_week = 0;
  std::string when = FormatCalendarDay(date, "islamic", kIslamic);
  if (when.empty()) {
    return "";
  }
  if (method != kIslamicArithmetical) {
    when += " (" + std::string(IslamicMethodName(method)) + ")";
  }
  return WithOffset(when, record.offset_or_week);
}

FormMatch ParseJulian(const std::vector<std::string>& words, HolidayRecord* record,
                      std::string* error) {
  if (words[0] != "julian") {
    return FormMatch::kNotMine;
  }
  std::size_t end = 0;
  if (!TakeOffset(words, &end, &record->offset_or_week) || end != 2 ||
      !ParseDate(words[1], &record->month, &record->day_or_weekday)) {
    *error = "a Julian date reads like \"Julian 12/25\" or \"Julian 1/1 +13\"";
    return FormMatch::kError;
  }
  record->rule_type = RuleJulianDate;
  return FormMatch::kRead;
}

std::string FormatJulian(const HolidayRecord& record) {
  if (record.month < 1 || record.month > 12 || record.day_or_weekday < 1 ||
      record.day_or_weekday > DaysInAnyYear(record.month)) {
    return "";
  }
  return WithOffset("Julian " + DateText(record.month, record.day_or_weekday),
                    record.offset_or_week);
}

FormMatch ParseOneYear(const std::vector<std::string>& words, HolidayRecord* record,
                       std::string* error) {
  if (!IsDateWithYear(words[0])) {
    return FormMatch::kNotMine;
  }
  std::size_t end = 0;
  if (!TakeOffset(words, &end, &record->offset_or_week) || end != 1 ||
      !ParseDateWithYear(words[0], record)) {
    *error =
        "a date of one year reads like \"5/15/2027\" or \"5/15/2027 +1\", a real date "
        "with the year in full, " +
        std::to_string(kFirstComputedYear) + " to " + std::to_string(kLastComputedYear);
    return FormMatch::kError;
  }
  record->rule_type = RuleOneYearDate;
  return FormMatch::kRead;
}

std::string FormatOneYear(const HolidayRecord& record) {
  const int year = record.weekday_offset;
  if (record.month < 1 || record.month > 12 || record.day_or_weekday < 1 ||
      record.day_or_weekday > DaysInAnyYear(record.month) || year < kFirstComputedYear ||
      year > kLastComputedYear ||
      (record.month == 2 && record.day_or_weekday == 29 && !IsGregorianLeapYear(year))) {
    return "";
  }
  return WithOffset(DateText(record.month, record.day_or_weekday) + "/" + std::to_string(year),
                    record.offset_or_week);
}

std::string WithoutCommas(const std::vector<std::string>& words, std::size_t from) {
  std::string joined;
  for (std::size_t i = from; i < words.size(); ++i) {
    for (const char ch : words[i]) {
      joined += ch == ',' ? ' ' : ch;
    }
    joined += ' ';
  }
  return Join(Words(joined), 0, Words(joined).size());
}

FormMatch ParseSubstitute(const std::vector<std::string>& words, HolidayRecord* record,
                          std::string* error) {
  if (words.size() < 2 || words[1] != "substitute") {
    return FormMatch::kNotMine;
  }
  const std::string phrase = WithoutCommas(words, 2);
  int code = 0;
  for (int c = 1; c <= kSubstituteCodes; ++c) {
    if (WithoutCommas(Words(Lower(kSubstitutePhrases[c])), 0) == phrase) {
      code = c;
    }
  }
  if (!ParseDate(words[0], &record->month, &record->day_or_weekday) || code == 0) {
    *error =
        "a substitute day reads like \"12/25 substitute Sunday to Monday\", the date then "
        "one of: ";
    for (int c = 1; c <= kSubstituteCodes; ++c) {
      *error += (c > 1 ? "; " : "") + std::string(kSubstitutePhrases[c]);
    }
    return FormMatch::kError;
  }
  record->rule_type = RuleSubstituteDay;
  record->weekday_offset = static_cast<std::int16_t>(code);
  return FormMatch::kRead;
}

std::string FormatSubstitute(const HolidayRecord& record) {
  const int code = record.weekday_offset;
  if (record.month < 1 || record.month > 12 || record.day_or_weekday < 1 ||
      record.day_or_weekday > DaysInAnyYear(record.month) || code < 1 || code > kSubstituteCodes) {
    return "";
  }
  return DateText(record.month, record.day_or_weekday) + " substitute " +
         std::string(kSubstitutePhrases[code]);
}

using ParseFn = FormMatch (*)(const std::vector<std::string>&, HolidayRecord*, std::string*);
using FormatFn = std::string (*)(const HolidayRecord&);

// Each rule type with its form: the words the form sets, its reader and its
// writer. The readers are tried in this order, each passing over what is not
// its own.
struct WorldForm {
  int rule_type;
  unsigned words;
  ParseFn parse;
  FormatFn format;
  std::string_view example;
};

constexpr unsigned kAllWords = kWordMonth | kWordDay | kWordOffset | kWordWeekdayOffset;
constexpr unsigned kDateWords = kWordMonth | kWordDay | kWordOffset;

constexpr WorldForm kWorldForms[] = {
    {RuleEasterDate, kWordMonth | kWordOffset, ParseEaster, FormatEaster,
     "Easter +1, Orthodox Easter -2"},
    {RuleWeekdayNearDate, kAllWords, ParseWeekdayNear, FormatWeekdayNear,
     "Tuesday on or after 11/2, Monday on or before 5/24"},
    {RuleHebrewDate, kDateWords, ParseHebrew, FormatHebrew, "Hebrew 14 Adar II"},
    {RuleIslamicDate, kAllWords, ParseIslamic, FormatIslamic, "Islamic 1 Shawwal (Umm al-Qura)"},
    {RuleJulianDate, kDateWords, ParseJulian, FormatJulian, "Julian 12/25"},
    {RuleOneYearDate, kAllWords, ParseOneYear, FormatOneYear, "5/15/2027"},
    {RuleSubstituteDay, kWordMonth | kWordDay | kWordWeekdayOffset, ParseSubstitute,
     FormatSubstitute, "12/25 substitute Sunday to Monday"},
    {RuleLunisolarDate, kAllWords, ParseLunisolar, FormatLunisolar, "Chinese 1/1, Korean 1/1 -1"},
    {RuleSolarTermDate, kWordMonth | kWordOffset | kWordWeekdayOffset, ParseSolarTerm,
     FormatSolarTerm, "solar term 5, Japanese March equinox"},
    {RulePersianDate, kDateWords, ParsePersian, FormatPersian, "Persian 1/1"},
    {RuleWeekdayMovedDate, kAllWords, ParseMovedDate, FormatMovedDate,
     "11/20 moved Tuesday -1, Wednesday -2, Thursday +4, Friday +3"},
};

const WorldForm* FormOf(int rule_type) {
  for (const WorldForm& form : kWorldForms) {
    if (form.rule_type == rule_type) {
      return &form;
    }
  }
  return nullptr;
}

}  // namespace

bool TakeOffset(const std::vector<std::string>& words, std::size_t* end, std::int16_t* offset) {
  *end = words.size();
  *offset = 0;
  if (words.empty()) {
    return true;
  }
  const std::string& last = words.back();
  if (last.front() != '+' && last.front() != '-') {
    return true;
  }
  if (!ParseOffset(last, offset)) {
    return false;
  }
  *end = words.size() - 1;
  return true;
}

std::string DateText(int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d", month, day);
  return text;
}

std::string WithOffset(const std::string& when, int offset) {
  return offset == 0 ? when : when + " " + Signed(offset);
}

FormMatch ParseWorldWhen(const std::vector<std::string>& words, RuleLine* rule,
                         std::string* error) {
  if (words.empty()) {
    return FormMatch::kNotMine;
  }
  for (const WorldForm& form : kWorldForms) {
    const FormMatch match = form.parse(words, &rule->record, error);
    if (match != FormMatch::kNotMine) {
      rule->kind = RuleKind::kWorldDate;
      return match;
    }
  }
  return FormMatch::kNotMine;
}

std::string WorldWhen(const HolidayRecord& record) {
  const WorldForm* form = FormOf(record.rule_type);
  return form == nullptr ? "" : form->format(record);
}

bool WorldFormSets(int rule_type, RuleWord word) {
  const WorldForm* form = FormOf(rule_type);
  return form != nullptr && (form->words & word) != 0;
}

std::string_view WorldFormExamples() {
  static const std::string examples = [] {
    std::string list;
    for (const WorldForm& form : kWorldForms) {
      list += list.empty() ? "" : ", ";
      list += form.example;
    }
    return list;
  }();
  return examples;
}

}  // namespace feston
