// Reading a rule file from disk, with its "include FILE" lines and the
// "without \"NAME\"" lines that take an included holiday back out. Tested by
// tests/tools/rule_include_test.cc.
#include "rule_include.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host_file.h"
#include "rule_state.h"
#include "rule_text.h"
#include "rule_without.h"

namespace feston {

namespace {

struct Reading {
  const RuleFileReader& read;
  RuleFile& out;
  std::vector<std::string> open;  // the files being read, outermost first
  std::vector<StateLine> states;  // applied once every line is read
};

std::string Relative(const std::string& including, const std::string& target) {
  const std::filesystem::path path(target);
  if (path.is_absolute() || including.empty()) {
    return path.lexically_normal().string();
  }
  return (std::filesystem::path(including).parent_path() / path).lexically_normal().string();
}

// `label` names the file in messages: "" for the outermost, whose name the
// caller prints itself.
void ReadLines(std::string_view text, const std::string& path, const std::string& label,
               Reading& reading) {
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
    auto fail = [&](const std::string& message) {
      reading.out.errors.push_back({line_number, message, label});
    };
    const std::string target = IncludeTarget(line);
    if (!target.empty()) {
      if (!reading.read) {
        fail("include \"" + target + "\": includes are read only from a rule file on disk");
        continue;
      }
      const std::string included = Relative(path, target);
      bool loop = static_cast<int>(reading.open.size()) >= kIncludeDepth;
      for (const std::string& open : reading.open) {
        loop = loop || open == included;
      }
      if (loop) {
        fail("include \"" + target + "\" would read " + included +
             " inside itself (an include loop); a file can be included only once along a chain");
        continue;
      }
      std::string bytes;
      std::string error;
      if (!reading.read(included, &bytes, &error)) {
        fail("include \"" + target + "\": " + included + ": " + error);
        continue;
      }
      reading.open.push_back(included);
      ReadLines(bytes, included, included, reading);
      reading.open.pop_back();
      continue;
    }
    std::string error;
    if (IsStateLine(line)) {
      std::optional<StateLine> state = ParseStateLine(line, line_number, &error);
      if (state) {
        state->file = label;
        reading.states.push_back(*state);
      } else {
        fail(error);
      }
      continue;
    }
    std::string removed;
    const FormMatch without = ParseWithoutLine(line, &removed, &error);
    if (without == FormMatch::kError) {
      fail(error);
      continue;
    }
    if (without == FormMatch::kRead) {
      if (RemoveHoliday(&reading.out.lines, removed) == 0) {
        fail(std::string(Trim(line)) + ": no holiday line above it has that name");
      }
      continue;
    }
    std::optional<RuleLine> rule = ParseRuleLine(line, line_number, &error);
    if (rule) {
      rule->file = label;
      reading.out.lines.push_back(*rule);
    } else if (!error.empty()) {
      fail(error);
    }
  }
}

}  // namespace

std::string IncludeTarget(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  constexpr std::string_view kWord = "include";
  if (trimmed.size() <= kWord.size() || Lower(trimmed.substr(0, kWord.size())) != kWord ||
      !IsBlank(trimmed[kWord.size()]) || trimmed.find('|') != std::string_view::npos) {
    return "";
  }
  std::string_view target = Trim(trimmed.substr(kWord.size()));
  // A name may be written in double quotes, as the other fields may; the
  // quotes are not part of it.
  if (target.size() >= 2 && target.front() == '"' && target.back() == '"') {
    target = target.substr(1, target.size() - 2);
  }
  return std::string(target);
}

RuleFileReader DiskReader() {
  return [](const std::string& path, std::string* text, std::string* error) {
    const int failure = ReadHostFile(path, text);
    if (failure == EISDIR) {
      *error = "is a directory";
    } else if (failure == kUnreadable) {
      *error = "cannot be read";
    } else if (failure != 0) {
      *error = std::strerror(failure);
    }
    return failure == 0;
  };
}

RuleFile ParseRuleFile(std::string_view text, const std::string& path, const RuleFileReader& read) {
  RuleFile file;
  Reading reading{read, file, {}, {}};
  if (!path.empty()) {
    reading.open.push_back(std::filesystem::path(path).lexically_normal().string());
  }
  ReadLines(text, path, "", reading);
  // A state line may stand before or after the holidays it sets, in the
  // board's file or in a set it includes.
  ApplyStateLines(reading.states, &file);
  return file;
}

}  // namespace feston
