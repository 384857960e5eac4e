// The built-in command interpreter: DEL, COPY and PKUNZIP -en, done through the FileSystem
// interface, so it works on the real disk and on the fake. Tested by
// tests/platform/builtin_shell_test.cc.
#include "platform/builtin_shell.h"

#include <memory>

#include "base/failure.h"
#include "base/failure_table.h"
#include "base/text.h"
#include "platform/file_copy.h"
#include "platform/member_extract.h"

namespace feston {

namespace {

// What the interpreter says for a failure of the file layer.
std::string FailureWords(int code) {
  const FailureInfo* info = FindFailure(code);
  if (info != nullptr && info->shell_words != nullptr) {
    return info->shell_words;
  }
  return "Error " + std::to_string(code) + " in command";
}

// The rest of a command line after its first word, as one name: leading
// blanks skipped, cut at its first NUL (a name ends there), trailing blanks
// dropped. A name may hold blanks of its own.
std::string RestOfLine(std::string_view command_line) {
  std::size_t start = command_line.find_first_not_of(" \t");
  start = command_line.find_first_of(" \t", start == std::string_view::npos ? 0 : start);
  if (start == std::string_view::npos) {
    return "";
  }
  std::string_view rest = command_line.substr(start);
  rest = rest.substr(0, rest.find('\0'));
  const std::size_t first = rest.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return "";
  }
  const std::size_t last = rest.find_last_not_of(" \t");
  return std::string(rest.substr(first, last - first + 1));
}

}  // namespace

std::vector<std::string> CommandWords(std::string_view command_line) {
  std::vector<std::string> words;
  std::string word;
  bool cut = false;
  for (char ch : command_line) {
    if (ch == ' ' || ch == '\t') {
      if (!word.empty()) {
        words.push_back(word);
      }
      word.clear();
      cut = false;
    } else if (ch == '\0') {
      cut = true;
    } else if (!cut) {
      word += ch;
    }
  }
  if (!word.empty()) {
    words.push_back(word);
  }
  return words;
}

void BuiltinShell::Say(std::string_view line) {
  console_.PrintText(line, Ending::kNewLine);
}

void BuiltinShell::RunCommand(std::string_view command_line) {
  const std::vector<std::string> words = CommandWords(command_line);
  if (words.empty()) {
    return;
  }
  const std::string verb = UpperCase(words[0]);
  // The interpreter's failures are its own: a DEL or COPY that fails says so
  // in the interpreter's words and the run goes on, as a command line that
  // fails never stopped the program that ran it. This is the one place that
  // knows a command has ended, so it is where the failure must stop.
  try {
    if (verb == "DEL") {
      Delete(RestOfLine(command_line));
    } else if (verb == "COPY") {
      Copy(words);
    } else if (verb == "PKUNZIP") {
      Unzip(words);
    } else {
      Say("Bad command or file name");
    }
  } catch (const Failure& failure) {
    Say(FailureWords(failure.code()));
  }
}

void BuiltinShell::Delete(const std::string& name) {
  if (name.empty()) {
    Say("Required parameter missing");
    return;
  }
  if (!files_.Exists(name)) {
    Say("File not found");
    return;
  }
  files_.Remove(name);
}

void BuiltinShell::Copy(const std::vector<std::string>& words) {
  if (words.size() != 3) {
    Say(words.size() < 3 ? "Required parameter missing" : "Too many parameters");
    return;
  }
  if (!files_.Exists(words[1])) {
    Say("File not found - " + words[1]);
    Say("        0 file(s) copied");
    return;
  }
  CopyFile(files_, words[1], words[2]);
  Say("        1 file(s) copied");
}

void BuiltinShell::Unzip(const std::vector<std::string>& words) {
  // Option letters, like command words, are read in either case.
  if (words.size() != 5 || UpperCase(words[1]) != "-EN") {
    Say("PKUNZIP: usage: PKUNZIP -en archive member directory");
    return;
  }
  Say(ExtractMember(files_, words[2], words[3], words[4]).line);
}

}  // namespace feston
