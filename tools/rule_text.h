// The text layer of the rule file: blanks and words, the "|" between fields,
// quoted fields with their escapes, and numbers. Tested through
// tests/tools/rule_file_test.cc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace feston {

bool IsBlank(char ch);

/// ASCII letters in lower case; every other byte as it is.
std::string Lower(std::string_view text);

/// `text` without blanks at either end.
std::string_view Trim(std::string_view text);

/// The blank-separated words of `text`.
std::vector<std::string> Words(std::string_view text);

/// words[from] to words[to - 1] with single spaces between.
std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to);

/// Splits a line at the "|" that stand outside quoted fields. A field is
/// quoted when its first non-blank character is a double quote.
bool SplitFields(std::string_view line, std::vector<std::string_view>* fields, std::string* error);

/// Reads a name or screen file field into `width` bytes padded with spaces;
/// `what` names the field in the error.
bool ParseText(std::string_view raw, int width, std::string_view what, std::string* out,
               std::string* error);

/// A text field as the rule file writes it: bare when that reads back the
/// same, else quoted with escapes. Trailing spaces are left off either way,
/// since reading pads the field with spaces.
std::string FormatText(std::string_view field);

/// A decimal or 0x-hexadecimal number with an optional sign, within
/// `low` to `high`.
bool ParseInt(std::string_view text, long low, long high, long* value);

/// "+3", "-2", "+0".
std::string Signed(int value);

/// `word` with its first letter in capitals.
std::string Capitalised(std::string_view word);

}  // namespace feston
