// The built-in command interpreter: DEL, COPY and PKUNZIP -en, done through
// the FileSystem interface, so it works on the real disk and on the fake.
// DEL takes the whole rest of its line as one name, so names with blanks
// can be deleted; COPY and PKUNZIP take words.
// No other program is ever started. Tested by tests/platform/builtin_shell_test.cc.
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

namespace feston {

/// The words of a command line: split at runs of blanks, each word cut at
/// its first NUL (a name ends there); words left empty are dropped.
std::vector<std::string> CommandWords(std::string_view command_line);

class BuiltinShell : public CommandShell {
 public:
  BuiltinShell(FileSystem& files, TextConsole& console) : files_(files), console_(console) {}

  /// Runs one command and shows what it has to say on the console. Its
  /// failures end the command, never the run.
  void RunCommand(std::string_view command_line) override;

 private:
  void Delete(const std::string& name);
  void Copy(const std::vector<std::string>& words);
  void Unzip(const std::vector<std::string>& words);
  void Say(std::string_view line);

  FileSystem& files_;
  TextConsole& console_;
};

}  // namespace feston
