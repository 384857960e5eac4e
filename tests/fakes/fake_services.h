// The fake shell, printer, clock and random source.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/builtin_shell.h"
#include "platform/screen_model.h"
#include "platform/services.h"

namespace feston {

/// Records each command line, then runs it with the real interpreter on the fakes.
class FakeShell : public CommandShell {
 public:
  FakeShell(FileSystem& files, TextConsole& console) : real_(files, console) {}
  void RunCommand(std::string_view command_line) override {
    commands_ran.emplace_back(command_line);
    if (before_each) {
      before_each(command_line);
    }
    real_.RunCommand(command_line);
  }
  std::vector<std::string> commands_ran;
  /// Called with each command before it runs, to look at the files then.
  std::function<void(std::string_view)> before_each;

 private:
  BuiltinShell real_;
};

/// Collects the printer stream; can fail its open or its writes.
class FakePrinter : public LinePrinter {
 public:
  void Open() override;
  void Close() override;

  std::string bytes;
  bool opened = false;
  bool closed = false;
  int open_failure = 0;   // raised by Open when not 0
  int write_failure = 0;  // raised by the first write past write_budget bytes
  std::size_t write_budget = 0;

 protected:
  void Send(std::string_view bytes) override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::string date = "12-25-1996") : date(std::move(date)) {}
  std::string SystemDate() override { return date; }
  std::string date;
};

/// Returns the listed values in turn, then `fallback`; counts draws and seeds.
class ScriptedRandom : public RandomSource {
 public:
  double RandomFraction() override {
    ++draws;
    if (values.empty()) {
      return fallback;
    }
    const double value = values.front();
    values.pop_front();
    return value;
  }
  void SeedRandom() override { ++seeds; }

  std::deque<double> values;
  double fallback = 0.0;
  int draws = 0;
  int seeds = 0;
};

}  // namespace feston
